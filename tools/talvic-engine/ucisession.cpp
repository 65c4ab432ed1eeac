#include "tools/talvic-engine/ucisession.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <limits>
#include <sstream>

#include "tools/talvic-engine/bench.h"
#include "tools/talvic-engine/movetext.h"

using namespace engine;

namespace {

using TClock = std::chrono::steady_clock;

constexpr std::int32_t kMinDepth = 1;
constexpr std::int32_t kMaxDepth = 8;
constexpr int kMaxPerftDepth = 15;  // keeps the ply lists well inside the move stack
// Games without movestogo are assumed to need this many more moves.
constexpr std::int64_t kDefaultMovesToGo = 30;

std::vector<std::string> Split(std::string_view line) {
  std::istringstream in{std::string(line)};
  std::vector<std::string> tokens;
  for (std::string token; in >> token;) tokens.push_back(token);
  return tokens;
}

std::optional<std::int64_t> ParseNumber(const std::string& text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// Scores beyond +-9000 are mates: a side mated at ply p scores p - 10000.
std::string ScoreText(std::int32_t score) {
  if (score > 9000) return "mate " + std::to_string((10000 - score + 1) / 2);
  if (score < -9000) return "mate " + std::to_string(-(10000 + score) / 2);
  return "cp " + std::to_string(score);
}

std::int64_t MillisecondsSince(TClock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start).count();
}

}  // namespace

TUciSession::TUciSession(std::ostream& out) : FOut(out), FEngine(std::make_unique<TChessEngine>()) {
  FEngine->SetBoardRefs(FInputs.Refs());
}

TUciSession::~TUciSession() {
  StopSearch();
}

void TUciSession::Send(std::string_view line) {
  std::lock_guard lock(FOutMutex);
  FOut << line << '\n' << std::flush;
}

void TUciSession::Info(std::string_view text) {
  Send("info string " + std::string(text));
}

bool TUciSession::Execute(std::string_view line) {
  const std::vector<std::string> tokens = Split(line);
  if (tokens.empty()) return true;
  const std::string& command = tokens[0];
  if (command == "uci") {
    Uci();
  } else if (command == "isready") {
    Send("readyok");
  } else if (command == "setoption") {
    SetOption(tokens);
  } else if (command == "ucinewgame") {
    NewGame();
  } else if (command == "position") {
    Position(tokens);
  } else if (command == "go") {
    Go(tokens);
  } else if (command == "stop") {
    StopSearch();
  } else if (command == "quit") {
    StopSearch();
    return false;
  } else if (command == "bench") {
    Bench(tokens);
  } else if (command == "perft") {
    Perft(tokens);
  } else if (command == "debug" || command == "register" || command == "ponderhit") {
    // Accepted and without effect: there is no debug output, no registration
    // and no pondering.
  } else {
    Info("unknown command: " + command);
  }
  return true;
}

void TUciSession::Uci() {
  Send("id name Talvic Quadrilo");
  Send("id author the Talvic Quadrilo developers");
  Send("option name Depth type spin default 8 min 1 max 8");
  Send("uciok");
}

void TUciSession::SetOption(const std::vector<std::string>& tokens) {
  // setoption name <words> [value <words>]
  std::string name, value;
  std::string* field = nullptr;
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    if (tokens[i] == "name" && field == nullptr) {
      field = &name;
    } else if (tokens[i] == "value" && field == &name) {
      field = &value;
    } else if (field) {
      if (!field->empty()) *field += ' ';
      *field += tokens[i];
    }
  }
  if (name.empty()) return Info("setoption needs a name");
  if (Lower(name) != "depth") return Info("unknown option: " + name);
  const std::optional<std::int64_t> depth = ParseNumber(value);
  if (!depth) return Info("Depth needs a number from 1 to 8");
  FDepthOption = std::int32_t(std::clamp<std::int64_t>(*depth, kMinDepth, kMaxDepth));
}

void TUciSession::NewGame() {
  StopSearch();
  // A fresh engine, as just constructed: nothing of the last game's best
  // line orders the next search.
  FEngine = std::make_unique<TChessEngine>();
  FEngine->SetBoardRefs(FInputs.Refs());
}

void TUciSession::Position(const std::vector<std::string>& tokens) {
  std::size_t i = 1;
  TBoardSetup setup;
  if (i < tokens.size() && tokens[i] == "startpos") {
    setup = TBoardSetup::Initial();
    ++i;
  } else if (i < tokens.size() && tokens[i] == "fen") {
    std::vector<std::string> fields;
    for (++i; i < tokens.size() && tokens[i] != "moves"; ++i) fields.push_back(tokens[i]);
    TFenResult fen = ParseFen(fields);
    if (!fen.Setup) return Info("malformed FEN: " + fen.Error);
    setup = *fen.Setup;
  } else {
    return Info("position needs startpos or fen");
  }

  if (i < tokens.size() && tokens[i] != "moves") {
    Info("unexpected '" + tokens[i] + "' in position");
  } else if (i < tokens.size()) {
    for (++i; i < tokens.size(); ++i) {
      const std::string error = PlayMoveText(FPositionEngine, setup, tokens[i]);
      if (!error.empty()) {
        // The moves before it stand.
        Info(error);
        break;
      }
    }
  }
  FSetup = setup;
}

void TUciSession::Go(const std::vector<std::string>& tokens) {
  StopSearch();

  TGoLimits limits;
  limits.Depth = FDepthOption;
  // A clock that is not given stays unset; one given below zero (a flag
  // that has fallen) counts as empty.
  constexpr std::int64_t kUnset = std::numeric_limits<std::int64_t>::min();
  std::int64_t time[2] = {kUnset, kUnset}, increment[2] = {0, 0}, movesToGo = 0, moveTime = kUnset;
  std::vector<std::string> unsupported;
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    const std::string& key = tokens[i];
    std::int64_t* target = nullptr;
    std::int64_t depth = -1;
    if (key == "infinite") {
      limits.Infinite = true;
      continue;
    }
    if (key == "depth")
      target = &depth;
    else if (key == "wtime")
      target = &time[0];
    else if (key == "btime")
      target = &time[1];
    else if (key == "winc")
      target = &increment[0];
    else if (key == "binc")
      target = &increment[1];
    else if (key == "movestogo")
      target = &movesToGo;
    else if (key == "movetime")
      target = &moveTime;
    if (!target) {
      unsupported.push_back(key);
      continue;
    }
    const std::optional<std::int64_t> value =
        i + 1 < tokens.size() ? ParseNumber(tokens[++i]) : std::nullopt;
    if (!value) {
      Info("go " + key + " needs a number");
      continue;
    }
    *target = *value;
    if (target == &depth)
      limits.Depth = std::int32_t(std::clamp<std::int64_t>(depth, kMinDepth, kMaxDepth));
  }
  if (!unsupported.empty()) {
    std::string list;
    for (const std::string& word : unsupported) list += " " + word;
    Info("ignored go parameters:" + list);
  }

  const int side = FSetup.WhiteToMove ? 0 : 1;
  if (limits.Infinite) {
    limits.Depth = kMaxDepth;
  } else if (moveTime != kUnset) {
    limits.Timed = true;
    limits.ShareMs = moveTime;
  } else if (time[side] != kUnset) {
    limits.Timed = true;
    const std::int64_t left = std::max<std::int64_t>(time[side], 0);
    const std::int64_t togo = movesToGo > 0 ? movesToGo : kDefaultMovesToGo;
    // Keep a reserve for the transmission of the move, and never plan to use
    // the whole clock on one move.
    limits.ShareMs =
        std::min(left / togo + increment[side], left - std::min<std::int64_t>(50, left / 4));
  }
  if (limits.Timed) limits.ShareMs = std::max<std::int64_t>(limits.ShareMs, 1);

  FPositionEngine.Load(FSetup);
  if (FPositionEngine.LegalMoves().empty()) return Send("bestmove 0000");

  FInputs.Assign(FSetup);
  FInputs.SearchDepth = limits.Depth;
  FInputs.StopRequested = false;
  {
    std::lock_guard lock(FSignalMutex);
    FSearchDone = false;
    FStopCommand = false;
    FAnyDepth = false;
  }
  FWorker = std::thread([this, limits] { Search(limits); });
}

void TUciSession::Search(TGoLimits limits) {
  const TClock::time_point start = TClock::now();
  FLineLength = 0;
  FEngine->SetDepthHook([&](const TDepthReport& report) {
    FLineLength = std::clamp(report.LineLength, 0, TChessEngine::kMaxPly);
    std::copy(report.Line, report.Line + FLineLength, FLine.begin());
    {
      std::lock_guard lock(FSignalMutex);
      FAnyDepth = true;
    }
    FSignal.notify_all();
    const std::int64_t ms = MillisecondsSince(start);
    const std::uint64_t nps = report.Nodes * 1000 / std::uint64_t(std::max<std::int64_t>(ms, 1));
    std::ostringstream line;
    line << "info depth " << report.Depth << " score " << ScoreText(report.Score) << " nodes "
         << report.Nodes << " nps " << nps << " time " << ms << " pv";
    for (int i = 0; i < FLineLength; ++i) line << ' ' << MoveToText(FLine[i]);
    Send(line.str());
    // The next depth costs several times all the earlier ones together: do
    // not begin one that would only be cut off by the clock.
    if (limits.Timed && ms * 2 > limits.ShareMs) FInputs.StopRequested = true;
  });

  // The clock stops the search at the end of this move's share, but never
  // before the first depth has given a searched move.
  std::thread watchdog;
  if (limits.Timed) {
    watchdog = std::thread([this, start, limits] {
      std::unique_lock lock(FSignalMutex);
      FSignal.wait_until(lock, start + std::chrono::milliseconds(limits.ShareMs),
                         [this] { return FSearchDone; });
      FSignal.wait(lock, [this] { return FSearchDone || FAnyDepth; });
      if (!FSearchDone) FInputs.StopRequested = true;
    });
  }

  FEngine->ComputeMove();
  FEngine->SetDepthHook(nullptr);
  {
    std::lock_guard lock(FSignalMutex);
    FSearchDone = true;
  }
  FSignal.notify_all();
  if (watchdog.joinable()) watchdog.join();

  if (limits.Infinite) {
    // UCI: an infinite search answers only when told to stop.
    std::unique_lock lock(FSignalMutex);
    FSignal.wait(lock, [this] { return FStopCommand; });
  }

  std::uint32_t best = 0;
  if (FAnyDepth && FLineLength > 0) {
    best = FLine[0];
  } else {
    // Stopped before the first depth finished: any legal move beats none.
    // The stopped search has taken all its moves back, so the engine stands
    // at the root.
    FEngine->GenerateMoves();
    for (int i = FEngine->PlyStart(0); i < FEngine->PlyEnd(0); ++i) {
      if (FEngine->PlayMove(FEngine->MoveEntry(i).Move)) {
        FEngine->UnplayMove();
        best = FEngine->MoveEntry(i).Move;
        break;
      }
    }
  }
  Send("bestmove " + (best ? MoveToText(best) : std::string("0000")));
}

void TUciSession::WaitForSearch() {
  if (FWorker.joinable()) FWorker.join();
}

void TUciSession::StopSearch() {
  {
    std::lock_guard lock(FSignalMutex);
    FStopCommand = true;
    FInputs.StopRequested = true;
  }
  FSignal.notify_all();
  if (FWorker.joinable()) FWorker.join();
}

void TUciSession::Bench(const std::vector<std::string>& tokens) {
  int depth = kBenchDepth;
  if (tokens.size() > 1) {
    const std::optional<std::int64_t> value = ParseNumber(tokens[1]);
    if (!value || *value < kMinDepth || *value > kMaxDepth)
      return Info("bench depth must be 1 to 8");
    depth = int(*value);
  }
  const TBenchResult result = RunBench(depth);
  const auto positions = BenchPositions();
  for (std::size_t i = 0; i < result.Lines.size(); ++i) {
    const TBenchLine& line = result.Lines[i];
    Send("info string bench " + std::to_string(i + 1) + "/" + std::to_string(positions.size()) +
         " nodes " + std::to_string(line.Nodes) + " score " + ScoreText(line.Score) + " bestmove " +
         MoveToText(line.BestMove) + " fen " + std::string(positions[i]));
  }
  const std::uint64_t ms = std::uint64_t(result.Milliseconds);
  Send("Total time (ms) : " + std::to_string(ms));
  Send("Nodes searched  : " + std::to_string(result.Nodes));
  Send("Nodes/second    : " + std::to_string(result.Nodes * 1000 / std::max<std::uint64_t>(ms, 1)));
}

void TUciSession::Perft(const std::vector<std::string>& tokens) {
  const std::optional<std::int64_t> depth =
      tokens.size() > 1 ? ParseNumber(tokens[1]) : std::nullopt;
  if (!depth || *depth < 1 || *depth > kMaxPerftDepth)
    return Info("perft needs a depth from 1 to " + std::to_string(kMaxPerftDepth));
  FPositionEngine.Load(FSetup);
  const TClock::time_point start = TClock::now();
  const std::uint64_t total =
      FPositionEngine.Divide(int(*depth), [&](std::uint32_t move, std::uint64_t count) {
        Send(MoveToText(move) + ": " + std::to_string(count));
      });
  const double ms = std::chrono::duration<double, std::milli>(TClock::now() - start).count();
  Send("");
  Send("Nodes searched: " + std::to_string(total));
  Send("info string perft time " + std::to_string(std::int64_t(ms)) + " ms, " +
       std::to_string(std::uint64_t(double(total) * 1000.0 / std::max(ms, 0.001))) + " nodes/s");
}
