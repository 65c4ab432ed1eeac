#include "tools/talvic-engine/searchrun.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "tools/talvic-engine/movetext.h"

using namespace engine;

namespace {

constexpr std::int32_t kMate = 10000;

std::int64_t Ticks(TSearchRun::TClock::time_point t) {
  return t.time_since_epoch().count();
}

// Counted from microseconds, so that a search of less than a millisecond
// shows its true rate, and in floating point, so that no count overflows.
std::uint64_t NodesPerSecond(std::uint64_t nodes, std::chrono::microseconds elapsed) {
  return std::uint64_t(double(nodes) * 1e6 / double(std::max<std::int64_t>(elapsed.count(), 1)));
}

TSearchRun::TClock::time_point FromTicks(std::int64_t ticks) {
  return TSearchRun::TClock::time_point(TSearchRun::TClock::duration(ticks));
}

}  // namespace

std::optional<int> MateMoves(std::int32_t score) {
  const std::int32_t distance = kMate - std::abs(score);
  if (distance < 1 || distance >= TChessEngine::kMaxPly) return std::nullopt;
  return score > 0 ? (distance + 1) / 2 : -(distance / 2);
}

TSearchRun::TSearchRun(TSend send)
    : FSend(std::move(send)), FEngine(std::make_unique<TChessEngine>()) {
  FEngine->SetBoardRefs(FInputs.Refs());
}

TSearchRun::~TSearchRun() {
  Stop();
  Wait();
}

void TSearchRun::NewGame() {
  FEngine = std::make_unique<TChessEngine>();
  FEngine->SetBoardRefs(FInputs.Refs());
}

void TSearchRun::Start(const TRequest& request) {
  FRequest = request;
  FInputs.Assign(request.Setup);
  FInputs.StopRequested = false;
  {
    std::lock_guard lock(FMutex);
    FStopAsked = false;
    FPonderHit = false;
  }
  FStopFlag = false;
  FPonderHitFlag = false;
  FDepthDone = false;
  FWorker = std::thread([this] { Run(); });
}

void TSearchRun::Stop() {
  FStopAt = Ticks(TClock::now());
  {
    std::lock_guard lock(FMutex);
    FStopAsked = true;
  }
  FStopFlag = true;
  FWake.notify_all();
  // A finished depth has a move to give; before that, the search's own
  // hooks decide (see OnDepth and OnPoll).
  if (FDepthDone) FInputs.StopRequested = true;
}

void TSearchRun::PonderHit() {
  FPonderHitAt = Ticks(TClock::now());
  {
    std::lock_guard lock(FMutex);
    FPonderHit = true;
  }
  FPonderHitFlag = true;
  FWake.notify_all();
}

void TSearchRun::Wait() {
  if (FWorker.joinable()) FWorker.join();
}

void TSearchRun::Say(const std::string& line) {
  FLastOutput = TClock::now();
  FSend(line);
}

bool TSearchRun::ClockRunning() const {
  return FRequest.Time.Timed && (!FRequest.Ponder || FPonderHitFlag);
}

double TSearchRun::ElapsedMs(TClock::time_point now) const {
  return std::chrono::duration<double, std::milli>(now - FRequest.Received).count();
}

double TSearchRun::PlanElapsedMs(TClock::time_point now) const {
  const TClock::time_point origin = FRequest.Ponder ? FromTicks(FPonderHitAt) : FRequest.Received;
  return std::chrono::duration<double, std::milli>(now - origin).count();
}

void TSearchRun::Run() {
  FTimes = TDepthTimes();
  FLine.clear();
  FExact = false;
  FLastOutput = TClock::now();
  FEngine->SetDepthHook([this](const TDepthReport& report) { OnDepth(report); });
  FEngine->SetRootMoveHook([this](const TRootMoveReport& report) { OnRootMove(report); });
  FEngine->SetPollHook([this](std::uint64_t nodes) { OnPoll(nodes); });
  FEngine->ComputeMove(FRequest.Limits);
  FEngine->SetDepthHook(nullptr);
  FEngine->SetRootMoveHook(nullptr);
  FEngine->SetPollHook(nullptr);

  if (FRequest.Infinite || FRequest.Ponder) {
    // An infinite search answers only when told to stop; a pondering one
    // also once its move has been played.
    std::unique_lock lock(FMutex);
    FWake.wait(lock, [this] { return FStopAsked || (!FRequest.Infinite && FPonderHit); });
  }

  std::uint32_t best = FLine.empty() ? 0 : FLine.front();
  if (best == 0) {
    const TRootProgress& progress = FEngine->RootProgress();
    best = progress.Searched > 0 ? progress.BestMove : StaticChoice();
  }
  std::string answer = "bestmove " + (best ? MoveToText(best) : std::string("0000"));
  if (FRequest.ShowPonder && best && best == (FLine.empty() ? 0 : FLine.front()) &&
      FLine.size() > 1)
    answer += " ponder " + MoveToText(FLine[1]);
  Say(answer);
}

void TSearchRun::OnDepth(const TDepthReport& report) {
  const TClock::time_point now = TClock::now();
  const double ms = ElapsedMs(now);
  FTimes.Finished(report.Nodes, ms);

  const bool exact = report.Bound == TBound::Exact && report.LineLength > 0;
  std::vector<std::uint32_t> line;
  if (exact)
    line.assign(report.Line, report.Line + report.LineLength);
  else if (report.Move)
    line.push_back(report.Move);
  // A depth that the root window cut off keeps the line of the last exact
  // depth; only without one does its move stand in.
  if (exact || (!FExact && !line.empty())) {
    FLine = line;
    FExact = exact;
  }

  std::ostringstream info;
  info << "info depth " << report.Depth << " score ";
  if (report.Bound == TBound::Lower)
    info << "cp " << report.Score << " lowerbound";
  else if (report.Bound == TBound::Upper)
    info << "cp " << report.Score << " upperbound";
  else
    info << ScoreText(report.Score, line);
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(now - FRequest.Received);
  info << " nodes " << report.Nodes << " nps " << NodesPerSecond(report.Nodes, us) << " time "
       << std::int64_t(ms) << " pv";
  for (const std::uint32_t move : line) info << ' ' << MoveToText(move);
  Say(info.str());

  FDepthDone = true;
  if (FStopFlag) FInputs.StopRequested = true;
  if (ClockRunning() && !FTimes.NextDepthFits(FRequest.Time, PlanElapsedMs(now)))
    FInputs.StopRequested = true;
}

void TSearchRun::OnRootMove(const TRootMoveReport& report) {
  if (ElapsedMs(TClock::now()) < double(kInfoInterval.count())) return;
  Say("info depth " + std::to_string(report.Depth) + " currmove " + MoveToText(report.Move) +
      " currmovenumber " + std::to_string(report.Number));
}

void TSearchRun::OnPoll(std::uint64_t nodes) {
  const TClock::time_point now = TClock::now();
  if (ClockRunning()) {
    const std::int64_t limit = FDepthDone ? FRequest.Time.LimitMs : FRequest.Time.FirstDepthLimitMs;
    if (limit > 0 && PlanElapsedMs(now) >= double(limit)) FInputs.StopRequested = true;
  }
  if (FStopFlag && (FDepthDone || now >= FromTicks(FStopAt) + kStopGrace))
    FInputs.StopRequested = true;
  if (now - FLastOutput >= kInfoInterval) {
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(now - FRequest.Received);
    Say("info nodes " + std::to_string(nodes) + " nps " +
        std::to_string(NodesPerSecond(nodes, us)) + " time " + std::to_string(us.count() / 1000));
  }
}

// A score is shown as a mate only when it is one: its line ends in mate
// after as many plies as the score says. Material beyond the window's reach
// can score as high without any mate.
std::string TSearchRun::ScoreText(std::int32_t score, const std::vector<std::uint32_t>& line) {
  const std::optional<int> mate = MateMoves(score);
  if (mate && std::int32_t(line.size()) == kMate - std::abs(score) && IsMateLine(line))
    return "mate " + std::to_string(*mate);
  return "cp " + std::to_string(score);
}

bool TSearchRun::IsMateLine(const std::vector<std::uint32_t>& line) {
  FChecker.Load(FRequest.Setup);
  TChessEngine& e = FChecker.Engine();
  for (const std::uint32_t move : line) {
    const std::vector<std::uint32_t> legal = FChecker.LegalMoves();
    if (std::find(legal.begin(), legal.end(), move) == legal.end()) return false;
    e.PlayMove(move);
  }
  return e.KingAttacked(e.SideToMove()) && FChecker.LegalMoves().empty();
}

// The last resort of a first depth cut off before any root move finished:
// each legal move scored one ply deep by the evaluation alone.
std::uint32_t TSearchRun::StaticChoice() {
  FChecker.Load(FRequest.Setup);
  TChessEngine& e = FChecker.Engine();
  e.BuildPieceSquare();
  std::uint32_t best = 0;
  std::int32_t bestScore = 0;
  for (const std::uint32_t move : FChecker.LegalMoves()) {
    e.PlayMove(move);
    const std::int32_t score = -e.Evaluate();
    e.UnplayMove();
    if (best == 0 || score > bestScore) {
      best = move;
      bestScore = score;
    }
  }
  return best;
}
