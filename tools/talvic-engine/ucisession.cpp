/*
 * Splits each command line into words and dispatches on the first, with all output passing through
 * one locked Send that the search's worker thread uses too. A position command stores a setup in
 * FSetup, and go combines that setup with the options and its own limits into a request for
 * FSearch. Commands that change the position, reset the game or start heavy work first stop the
 * running search and wait for it, so its bestmove comes out before their own output.
 * FPositionEngine is scratch shared by position, go and perft, so go and perft load FSetup into it
 * before use.
 */
#include "tools/talvic-engine/ucisession.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <sstream>

#include "tools/talvic-engine/bench.h"
#include "tools/talvic-engine/golimits.h"
#include "tools/talvic-engine/movetext.h"
#include "tools/talvic-engine/positioncheck.h"
#include "tools/talvic-engine/ucitext.h"

using namespace engine;

namespace {

using TClock = std::chrono::steady_clock;

constexpr std::int32_t kMinDepth = 1;
constexpr std::int32_t kMaxDepthOption = 8;  // the board's own range for the Depth option
constexpr int kMaxPerftDepth = 15;           // keeps the ply lists well inside the move stack
constexpr std::int64_t kMaxMoveOverhead = 5000;

std::string Lower(std::string text) {
  // The lambda takes an unsigned char because tolower is undefined for the negative values that a
  // signed char gives for bytes above 127.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return text;
}

// The bench keeps no lines to prove a mate by; its positions are ordinary
// ones, where the score alone tells.
std::string ScoreText(std::int32_t score) {
  const std::optional<int> mate = MateMoves(score);
  return mate ? "mate " + std::to_string(*mate) : "cp " + std::to_string(score);
}

}  // namespace

// The callback runs Send from the worker thread, so FOut and FOutMutex must outlive FSearch: they
// are declared before it and therefore destroyed after it.
TUciSession::TUciSession(std::ostream& out)
    : FOut(out), FSearch([this](const std::string& line) { Send(line); }) {}

// Ends the search while every member is still alive, since its last lines pass through Send. The
// stream given to the constructor is held by reference and must still exist here.
TUciSession::~TUciSession() {
  StopSearch();
}

// The lock covers text, newline and flush together, so lines from the two threads cannot mix. The
// flush matters because a GUI reading a pipe would otherwise wait for a full buffer.
void TUciSession::Send(std::string_view line) {
  std::lock_guard lock(FOutMutex);
  FOut << line << '\n' << std::flush;
}

// Everything said about the input goes through here, and may echo it.
void TUciSession::Info(std::string_view text) {
  // A control byte in echoed input becomes '?', so the echo stays on one line.
  Send("info string " + Printable(text, 200));
}

bool TUciSession::Execute(std::string_view line) {
  const std::vector<std::string> tokens = SplitWords(line);
  if (tokens.empty()) return true;
  const std::string& command = tokens[0];
  if (command == "uci") {
    Uci();
  } else if (command == "isready") {
    Send("readyok");
  } else if (command == "setoption") {
    // No search is stopped for this: Go works the options into its request, so a change made
    // during a search counts from the next go.
    SetOption(tokens);
  } else if (command == "ucinewgame") {
    StopSearch();
    FSearch.NewGame();
  } else if (command == "position") {
    // A GUI stops a search before it sets a position; one that does not
    // still gets the search's answer first.
    StopSearch();
    Position(tokens);
  } else if (command == "go") {
    StopSearch();
    Go(tokens);
  } else if (command == "stop") {
    FSearch.Stop();
  } else if (command == "ponderhit") {
    FSearch.PonderHit();
  } else if (command == "quit") {
    StopSearch();
    return false;
  } else if (command == "d") {
    // Show reads only FSetup, which a search does not write, so a running search goes on and its
    // lines may fall between the rows.
    Show();
  } else if (command == "bench") {
    StopSearch();
    Bench(tokens);
  } else if (command == "perft") {
    StopSearch();
    Perft(tokens);
  } else if (command == "debug" || command == "register") {
    // Accepted and without effect: there is no debug output and no
    // registration.
  } else {
    Info("unknown command: " + command);
  }
  return true;
}

void TUciSession::Uci() {
  Send("id name Talvic Quadrilo");
  Send("id author the Talvic Quadrilo developers");
  // The defaults and the Depth range are written out by hand and must be kept equal to the
  // members' initial values, kMinDepth and kMaxDepthOption.
  Send("option name Depth type spin default 8 min 1 max 8");
  Send("option name Ponder type check default false");
  Send("option name Move Overhead type spin default 50 min 0 max " +
       std::to_string(kMaxMoveOverhead));
  Send("uciok");
}

void TUciSession::SetOption(const std::vector<std::string>& tokens) {
  // setoption name <words> [value <words>]
  std::string name, value;
  // Points to the string that the next words join, or is null before "name", when words are
  // dropped. For "name Move Overhead value 100" it collects "Move Overhead", then "100"; a second
  // "name" or "value" is ordinary text.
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
  const std::string option = Lower(name);
  if (option == "depth") {
    // A number out of range is clamped, not refused: 0 becomes 1 and 99 becomes 8. The clamp is
    // done in 64 bits, before the cast could cut the number. Text that is no number leaves the
    // option as it was.
    const std::optional<std::int64_t> depth = ParseSaturated(value);
    if (!depth) return Info("Depth needs a number from 1 to 8");
    FDepthOption = std::int32_t(std::clamp<std::int64_t>(*depth, kMinDepth, kMaxDepthOption));
  } else if (option == "ponder") {
    const std::string v = Lower(value);
    if (v != "true" && v != "false") return Info("Ponder needs true or false");
    FPonderOption = v == "true";
  } else if (option == "move overhead") {
    const std::optional<std::int64_t> ms = ParseSaturated(value);
    if (!ms) return Info("Move Overhead needs a number of milliseconds");
    FMoveOverhead = std::clamp<std::int64_t>(*ms, 0, kMaxMoveOverhead);
  } else {
    Info("unknown option: " + name);
  }
}

// Builds the position in a local setup and stores it only at the end, so a refused FEN leaves the
// previous position in place.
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
    if (const auto why = WhyUnreachable(*fen.Setup, FPositionEngine))
      return Info("position refused: " + *why);
    setup = *fen.Setup;
  } else {
    return Info("position needs startpos or fen");
  }

  // Reached only after startpos, since the FEN loop takes every word up to "moves". The starting
  // position is still stored, without any moves.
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
  // Taken before parsing and move generation, so the time they use falls after the moment handed
  // to the search.
  const TClock::time_point received = TClock::now();
  const TGoParse parse = ParseGo(tokens);
  const TGoRequest& go = parse.Request;
  std::string problems = parse.Problems;
  auto note = [&](const std::string& text) { problems += (problems.empty() ? "" : "; ") + text; };

  FPositionEngine.Load(FSetup);
  const std::vector<std::uint32_t> legal = FPositionEngine.LegalMoves();

  TSearchRun::TRequest request;
  request.Setup = FSetup;
  request.Received = received;
  request.Infinite = go.Infinite;
  request.Ponder = go.Ponder;
  request.ShowPonder = FPonderOption;
  TSearchLimits& limits = request.Limits;
  // The Depth option is the depth of a plain go; any other limit searches
  // as deep as it lets the engine.
  limits.Depth = go.HasLimits() ? TChessEngine::kMaxDepth : FDepthOption;
  // An explicit depth replaces the one chosen above and is bounded by kMaxDepth, not by the Depth
  // option.
  if (go.Depth)
    limits.Depth =
        std::int32_t(std::clamp<std::int64_t>(*go.Depth, kMinDepth, TChessEngine::kMaxDepth));
  // Raised to at least 1 before the cast, because a negative count would turn into a huge unsigned
  // one.
  if (go.Nodes) limits.Nodes = std::uint64_t(std::max<std::int64_t>(*go.Nodes, 1));
  if (go.Mate)
    limits.Mate = std::int32_t(std::clamp<std::int64_t>(*go.Mate, 1, TChessEngine::kMaxDepth));
  std::string unknown;
  // Words that match no legal move are gathered into one note. A repeated move is entered once,
  // and the count is tested before the write so that RootMoves cannot overflow.
  for (const std::string& text : go.SearchMoves) {
    const std::optional<std::uint32_t> move = FPositionEngine.FindMove(text);
    if (!move) {
      unknown += " " + text;
    } else if (limits.RootMoveCount < TSearchLimits::kMaxRootMoves &&
               std::find(limits.RootMoves, limits.RootMoves + limits.RootMoveCount, *move) ==
                   limits.RootMoves + limits.RootMoveCount) {
      limits.RootMoves[limits.RootMoveCount++] = *move;
    }
  }
  if (!unknown.empty()) note("searchmoves: not legal here:" + unknown);

  const int side = FSetup.WhiteToMove ? 0 : 1;
  // movetime wins over a clock, and infinite ignores both. With 60000 ms left, a 1000 ms
  // increment, no movestogo and an overhead of 50, the share is 59950 / 20 + 1000 = 3997 ms and
  // the limit three times that, 11991 ms.
  if (!go.Infinite) {
    if (go.MoveTime)
      request.Time = PlanMoveTime(*go.MoveTime, FMoveOverhead);
    else if (go.Time[side])
      request.Time =
          PlanClock(*go.Time[side], go.Increment[side], go.MovesToGo.value_or(0), FMoveOverhead);
  }

  if (!problems.empty()) Info(problems);
  // Mate or stalemate: the GUI still waits for an answer, so the null move is sent at once and no
  // search starts.
  if (legal.empty()) return Send("bestmove 0000");
  FSearch.Start(request);
}

// The current position, for a person at the terminal.
void TUciSession::Show() {
  for (int rank = 0; rank < 8; ++rank) {
    std::string row;
    for (int file = 0; file < 8; ++file) {
      // Cells is indexed from 1: the first row printed uses 1 to 8, the last 57 to 64.
      const char c = FSetup.Cells[1 + rank * 8 + file];
      row += c == ' ' ? '.' : c;
      if (file < 7) row += ' ';
    }
    Send(row);
  }
  Send("Fen: " + ToFen(FSetup));
}

void TUciSession::WaitForSearch() {
  FSearch.Wait();
}

void TUciSession::StopSearch() {
  // Stop must come first, or Wait would last until the search ended by itself. Callers do not
  // check whether a search is running.
  FSearch.Stop();
  FSearch.Wait();
}

void TUciSession::Bench(const std::vector<std::string>& tokens) {
  int depth = kBenchDepth;
  if (tokens.size() > 1) {
    const std::optional<std::int64_t> value = ParseSaturated(tokens[1]);
    // Unlike the Depth option, a depth out of range is refused here, not clamped.
    if (!value || *value < kMinDepth || *value > kMaxDepthOption)
      return Info("bench depth must be 1 to 8");
    depth = int(*value);
  }
  const TBenchResult result = RunBench(depth);
  const auto positions = BenchPositions();
  // Lines and positions are paired by index, so both must keep the same order.
  for (std::size_t i = 0; i < result.Lines.size(); ++i) {
    const TBenchLine& line = result.Lines[i];
    Send("info string bench " + std::to_string(i + 1) + "/" + std::to_string(positions.size()) +
         " nodes " + std::to_string(line.Nodes) + " score " + ScoreText(line.Score) + " bestmove " +
         MoveToText(line.BestMove) + " fen " + std::string(positions[i]));
  }
  const std::uint64_t ms = std::uint64_t(result.Milliseconds);
  Send("Total time (ms) : " + std::to_string(ms));
  Send("Nodes searched  : " + std::to_string(result.Nodes));
  // A run shorter than a millisecond counts as 1 ms here, which avoids a division by zero.
  Send("Nodes/second    : " + std::to_string(result.Nodes * 1000 / std::max<std::uint64_t>(ms, 1)));
}

void TUciSession::Perft(const std::vector<std::string>& tokens) {
  const std::optional<std::int64_t> depth =
      tokens.size() > 1 ? ParseSaturated(tokens[1]) : std::nullopt;
  if (!depth || *depth < 1 || *depth > kMaxPerftDepth)
    return Info("perft needs a depth from 1 to " + std::to_string(kMaxPerftDepth));
  FPositionEngine.Load(FSetup);
  const TClock::time_point start = TClock::now();
  // The callback sends its lines while the clock runs, so the measured time includes that output.
  const std::uint64_t total =
      FPositionEngine.Divide(int(*depth), [&](std::uint32_t move, std::uint64_t count) {
        Send(MoveToText(move) + ": " + std::to_string(count));
      });
  const double ms = std::chrono::duration<double, std::milli>(TClock::now() - start).count();
  Send("");
  Send("Nodes searched: " + std::to_string(total));
  // The time is printed in whole milliseconds but the rate uses the fraction: 1000 nodes in 0.5 ms
  // print as 0 ms and 2000000 nodes/s.
  Send("info string perft time " + std::to_string(std::int64_t(ms)) + " ms, " +
       std::to_string(std::uint64_t(double(total) * 1000.0 / std::max(ms, 0.001))) + " nodes/s");
}
