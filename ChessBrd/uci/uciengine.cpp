/*
 * Drives a UCI chess program as a child process and turns its line dialogue into search outcomes.
 * Start runs the handshake and must succeed before Search can work; SetPosition only stores the
 * game, which Search then sends. Replies arrive through NextLine, where a waiting read meets the
 * stop flag, the deadline and the output limits. Faults go to GiveUp, which records them, kills
 * the program and clears FReady, so a new Start is needed afterwards.
 */
#include "ChessBrd/uci/uciengine.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace {

// How long a stop may wait for the program to take the word "stop".
constexpr std::chrono::milliseconds kStopPatience{50};

bool StartsWithWord(std::string_view line, std::string_view word) {
  const std::vector<std::string_view> words = UciWords(line);
  return !words.empty() && words[0] == word;
}

// One list is the other one cut short: the same game, moved on or taken back.
bool SameGame(const TGamePosition& a, const TGamePosition& b) {
  // StartFen is compared as text, so an empty one and the initial position written out count as
  // different games. With equal starts, e2e4 e7e5 against e2e4 gives n = 1 and matches; e2e4
  // against d2d4 does not.
  if (a.StartFen != b.StartFen) return false;
  const std::size_t n = std::min(a.Moves.size(), b.Moves.size());
  return std::equal(a.Moves.begin(), a.Moves.begin() + std::ptrdiff_t(n), b.Moves.begin());
}

}  // namespace

const TUciOption* TEngineIdentity::Option(std::string_view name) const {
  for (const TUciOption& option : Options) {
    if (option.Name == name) return &option;
  }
  return nullptr;
}

bool TEngineIdentity::OffersEloLimit() const {
  const TUciOption* limit = Option("UCI_LimitStrength");
  const TUciOption* elo = Option("UCI_Elo");
  // WantedElo relies on Min <= Max, since std::clamp is undefined for a reversed range. Max > 0
  // turns away a spin whose bounds were missing and stayed 0.
  return limit != nullptr && limit->Type == "check" && elo != nullptr && elo->Type == "spin" &&
         elo->Min <= elo->Max && elo->Max > 0;
}

TUciEngine::TUciEngine(const TEngineSpec& spec, const std::atomic<bool>& stop)
    : FSpec(spec), FStop(stop) {
  // Non-blocking, so Stop cannot hang in its write; close-on-exec, so a program started later does
  // not inherit the descriptor.
  FWakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  FIdentity.Path = spec.Path;
}

TUciEngine::~TUciEngine() {
  Quit();
  if (FWakeFd >= 0) close(FWakeFd);
}

void TUciEngine::Stop() {
  // An eventfd adds this eight-byte number to its counter. The write only wakes the reader: unless
  // FStop was raised before it, NextLine finds the flag clear and goes on waiting.
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = write(FWakeFd, &one, sizeof one);
}

void TUciEngine::Quit() {
  if (FProcess.Running()) {
    // Fixed before the sends, so their time counts against QuitMs: with 500 ms and both writes
    // using up their 50 ms, Finish has 400 ms left.
    const auto deadline = TClock::now() + std::chrono::milliseconds(FSpec.Limits.QuitMs);
    // A program still thinking is told to stop first; most end at "quit"
    // alone, and one that does not is killed at the deadline.
    if (FAwaitingBestMove) Send("stop", kStopPatience);
    Send("quit", kStopPatience);
    FProcess.Finish(deadline);
  }
  FReady = false;
  FAwaitingBestMove = false;
}

bool TUciEngine::Send(std::string_view line, std::chrono::milliseconds patience) {
  std::string text(line);
  text += '\n';
  return FProcess.Write(text, TClock::now() + patience);
}

void TUciEngine::GiveUp(TEngineFault::TKind kind, std::string detail) {
  FFault.Kind = kind;
  FFault.Path = FSpec.Path;
  FFault.EngineName = !FSpec.Name.empty()       ? FSpec.Name
                      : !FIdentity.Name.empty() ? FIdentity.Name
                                                : FSpec.Path;
  FFault.Detail = std::move(detail);
  FFault.SystemError = 0;
  FProcess.Kill();
  FReady = false;
  FAwaitingBestMove = false;
}

TSearchOutcome TUciEngine::Failed() const {
  TSearchOutcome outcome;
  outcome.Status = TSearchOutcome::TStatus::Failed;
  outcome.Fault = FFault;
  return outcome;
}

TUciEngine::TWait TUciEngine::NextLine(std::string& line, TClock::time_point deadline,
                                       TPhase phase) {
  for (;;) {
    // Read again on each pass: after Woken the loop comes back here, and the raised flag becomes
    // Stopped. The deadline is absolute, so a wake-up does not extend the wait.
    if (FStop.load()) return TWait::Stopped;
    switch (FProcess.ReadLine(line, deadline, FWakeFd, FSpec.Limits.MaxLineBytes)) {
      case TChildProcess::TRead::Line:
        // The count is reset in Start and in each Search, so this limit also catches a program
        // that floods us with lines short enough for MaxLineBytes.
        if (FProcess.BytesRead() > FSpec.Limits.MaxSearchBytes) {
          GiveUp(TEngineFault::TKind::TooMuchOutput,
                 std::to_string(FProcess.BytesRead()) + " byte");
          return TWait::Failed;
        }
        return TWait::Line;
      case TChildProcess::TRead::Woken:
        continue;
      case TChildProcess::TRead::Timeout:
        GiveUp(phase == TPhase::Handshake ? TEngineFault::TKind::NoHandshake
                                          : TEngineFault::TKind::Hung);
        return TWait::Failed;
      case TChildProcess::TRead::Ended: {
        FProcess.Kill();
        const std::string how = FProcess.EndedHow();
        GiveUp(phase == TPhase::Handshake ? TEngineFault::TKind::NoHandshake
                                          : TEngineFault::TKind::Died,
               how);
        return TWait::Failed;
      }
      case TChildProcess::TRead::TooLong:
        GiveUp(TEngineFault::TKind::TooMuchOutput,
               "> " + std::to_string(FSpec.Limits.MaxLineBytes) + " byte");
        return TWait::Failed;
    }
  }
}

TUciEngine::TWait TUciEngine::WaitFor(std::string_view word, TClock::time_point deadline,
                                      TPhase phase) {
  std::string line;
  for (;;) {
    const TWait wait = NextLine(line, deadline, phase);
    if (wait != TWait::Line) return wait;
    if (StartsWithWord(line, word)) return TWait::Line;
  }
}

TUciEngine::TStart TUciEngine::Start() {
  if (FStop.load()) return TStart::Stopped;
  FReady = false;
  FAwaitingBestMove = false;
  FHaveGame = false;
  // 0 stands for no limit, the state of a fresh program; Synchronise sends strength options only
  // when the wanted value differs.
  FAppliedElo = 0;
  FIdentity = TEngineIdentity{};
  FIdentity.Path = FSpec.Path;
  if (const int error = FProcess.Start(FSpec.Path); error != 0) {
    GiveUp(TEngineFault::TKind::CannotStart);
    // Set after GiveUp, which resets SystemError to 0.
    FFault.SystemError = error;
    return TStart::Failed;
  }
  FProcess.ResetBytesRead();
  const auto deadline = TClock::now() + std::chrono::milliseconds(FSpec.Limits.HandshakeMs);
  if (!Send("uci")) {
    FProcess.Kill();
    GiveUp(TEngineFault::TKind::NoHandshake, FProcess.EndedHow());
    return TStart::Failed;
  }
  std::string line;
  for (;;) {
    const TWait wait = NextLine(line, deadline, TPhase::Handshake);
    if (wait == TWait::Failed) return TStart::Failed;
    // A failed wait has already been through GiveUp; a stopped one has not, so the program is
    // killed here without recording a fault.
    if (wait == TWait::Stopped) {
      FProcess.Kill();
      return TStart::Stopped;
    }
    if (StartsWithWord(line, "uciok")) break;
    if (std::optional<std::string> name = ParseIdLine(line, "name")) {
      FIdentity.Name = ShownText(*name, 80);
    } else if (std::optional<std::string> author = ParseIdLine(line, "author")) {
      FIdentity.Author = ShownText(*author, 120);
    } else if (std::optional<TUciOption> option = ParseOptionLine(line)) {
      FIdentity.Options.push_back(std::move(*option));
    }
  }
  // Has to follow "uciok", because WantedElo needs the options collected above. The wait for
  // "readyok" gets a HandshakeMs of its own.
  switch (Synchronise()) {
    case TWait::Line:
      break;
    case TWait::Stopped:
      FProcess.Kill();
      return TStart::Stopped;
    case TWait::Failed:
      return TStart::Failed;
  }
  FReady = true;
  return TStart::Ready;
}

int TUciEngine::WantedElo() const {
  // 0 means no limit, either because none is asked for or because the program does not offer one.
  // Otherwise the result is above 0: with a range of 1300 to 2800, a wish of 1000 becomes 1300 and
  // 3000 becomes 2800.
  if (FSpec.Elo <= 0 || !FIdentity.OffersEloLimit()) return 0;
  const TUciOption& elo = *FIdentity.Option("UCI_Elo");
  return std::clamp(FSpec.Elo, elo.Min, elo.Max);
}

// Sends the strength options that differ from those in effect, then
// "isready", and waits for "readyok".
TUciEngine::TWait TUciEngine::Synchronise() {
  // Search calls this too, so an Elo changed through Configure shows up here as a difference from
  // FAppliedElo.
  const int elo = WantedElo();
  if (elo != FAppliedElo) {
    if (elo > 0) {
      Send("setoption name UCI_LimitStrength value true");
      Send("setoption name UCI_Elo value " + std::to_string(elo));
    } else {
      Send("setoption name UCI_LimitStrength value false");
    }
    FAppliedElo = elo;
  }
  Send("isready");
  return WaitFor("readyok", TClock::now() + std::chrono::milliseconds(FSpec.Limits.HandshakeMs),
                 TPhase::Handshake);
}

void TUciEngine::SetPosition(const TGamePosition& position) {
  FGame = position;
}

TSearchOutcome TUciEngine::Search(const TMoveLimits& limits) {
  TSearchOutcome stopped;
  stopped.Status = TSearchOutcome::TStatus::Stopped;
  if (!FReady) {
    GiveUp(TEngineFault::TKind::NoHandshake);
    return Failed();
  }
  if (FStop.load()) return stopped;
  FProcess.ResetBytesRead();
  const auto grace = std::chrono::milliseconds(FSpec.Limits.GraceMs);

  if (FAwaitingBestMove) {
    // The answer to a search that was stopped: read and dropped.
    switch (WaitFor("bestmove", TClock::now() + grace, TPhase::Search)) {
      // FAwaitingBestMove stays set, so the next Search takes up the same wait again.
      case TWait::Stopped:
        return stopped;
      case TWait::Failed:
        return Failed();
      case TWait::Line:
        FAwaitingBestMove = false;
        break;
    }
  }

  // A move made or taken back does not count as a new game. "ucinewgame" has no reply of its own,
  // so Synchronise follows it and "readyok" shows that the program is ready to go on.
  const bool newGame = !FHaveGame || !SameGame(FGame, FLastGame);
  if (newGame) Send("ucinewgame");
  if (newGame || WantedElo() != FAppliedElo) {
    switch (Synchronise()) {
      case TWait::Stopped:
        return stopped;
      case TWait::Failed:
        return Failed();
      case TWait::Line:
        break;
    }
  }
  // Noted only once the program has answered; a stop during Synchronise leaves the old values for
  // the next Search to compare with.
  FLastGame = FGame;
  FHaveGame = true;

  const int moveTime = std::max(1, limits.MoveTimeMs);
  if (!Send(UciPositionCommand(FGame)) || !Send("go movetime " + std::to_string(moveTime))) {
    FProcess.Kill();
    GiveUp(TEngineFault::TKind::Died, FProcess.EndedHow());
    return Failed();
  }
  const auto sent = TClock::now();
  // The program may use all of moveTime before the grace begins: 1000 ms with a GraceMs of 500
  // puts the deadline 1500 ms after "go".
  const auto deadline = sent + std::chrono::milliseconds(moveTime) + grace;
  std::string line;
  for (;;) {
    switch (NextLine(line, deadline, TPhase::Search)) {
      case TWait::Stopped:
        // Only a program that has stopped reading keeps the pipe full; the
        // stop must not wait for it.
        Send("stop", kStopPatience);
        FAwaitingBestMove = true;
        return stopped;
      case TWait::Failed:
        return Failed();
      case TWait::Line:
        break;
    }
    if (!StartsWithWord(line, "bestmove")) continue;
    const TBestMove best = ParseBestMove(line);
    if (best.Kind == TBestMove::TKind::Malformed) {
      GiveUp(TEngineFault::TKind::BadReply, ShownText(line));
      return Failed();
    }
    // Also recorded when the answer is that there is no move.
    FLastThinkingUs =
        std::chrono::duration_cast<std::chrono::microseconds>(TClock::now() - sent).count();
    TSearchOutcome outcome;
    outcome.Status = best.Kind == TBestMove::TKind::Move ? TSearchOutcome::TStatus::Move
                                                         : TSearchOutcome::TStatus::NoMove;
    outcome.Move = best.Move;
    return outcome;
  }
}
