// Long runs of the board and its built-in engine without the window: whole
// games of the engine against itself and against a random mover, from
// random opening moves, through the board's own turn control, and games
// shuffled past the 256th move before the engine takes over. Every move is
// checked as it is made (the right side, the engine only for its own sides),
// every game end is checked against the engine's independent move generator
// and the game's own record, and the longest games are stepped through
// again. Seeded; TQ_SOAK_SEED replays a run and TQ_SOAK_GAMES sets its
// length.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ChessBrd/engine/chessengine.h"
#include "tests/soak/boardaccess.h"
#include "tests/soak/shadowgame.h"
#include "tests/soak/soakrun.h"
#include "tests/thread/eventloop.h"

namespace {

using Access = TChessBrdTestAccess;
using Move = std::pair<Square, Square>;

// Far beyond what one move of the engine takes in the slowest build; it
// only ends a wait when the engine has stopped moving.
constexpr int kMoveBoundMs = 60000;

// The engine's own move generator on a copy of the board's position: a
// second opinion on the rules, written apart from the board's.
class EngineRules {
 public:
  EngineRules() : FEngine(std::make_unique<TChessEngine>()) {
    FEngine->SetBoardRefs({FCells, &FWhiteToMove, &FEnPassant, &FCastling, &FDepth, &FStop});
  }

  void Load(const TChessBrd& board) {
    const std::string placement = board.Position();
    FCells[0] = '_';
    std::fill(FCells + 1, FCells + 65, ' ');
    std::copy(placement.begin(), placement.begin() + std::min<std::size_t>(64, placement.size()),
              FCells + 1);
    FCells[65] = '\0';
    FWhiteToMove = board.WhiteToMove();
    FEnPassant = board.EnPassant();
    FCastling = board.CastlingAllowed();
    FEngine->LoadPosition();
  }

  // The legal (from, to) pairs; a promotion counts once.
  std::vector<Move> LegalMoves() {
    FEngine->GenerateMoves();
    std::set<Move> moves;
    for (int i = FEngine->PlyStart(0); i < FEngine->PlyEnd(0); ++i) {
      const std::uint32_t m = FEngine->MoveEntry(i).Move;
      if (!FEngine->PlayMove(m)) continue;
      FEngine->UnplayMove();
      moves.emplace(Square((m & 0xFF) + 1), Square(((m >> 8) & 0xFF) + 1));
    }
    return {moves.begin(), moves.end()};
  }

  bool InCheck() const { return FEngine->KingAttacked(FEngine->SideToMove()); }

  // Whether, after m (legal in the loaded position), the other side has a
  // legal reply.
  bool HasReplyAfter(Move m) {
    FEngine->GenerateMoves();
    for (int i = FEngine->PlyStart(0); i < FEngine->PlyEnd(0); ++i) {
      const std::uint32_t move = FEngine->MoveEntry(i).Move;
      if (Square((move & 0xFF) + 1) != m.first || Square(((move >> 8) & 0xFF) + 1) != m.second)
        continue;
      if (!FEngine->PlayMove(move)) return false;
      FEngine->GenerateMoves();
      bool any = false;
      const int ply = FEngine->Ply();
      for (int j = FEngine->PlyStart(ply); j < FEngine->PlyEnd(ply) && !any; ++j) {
        if (FEngine->PlayMove(FEngine->MoveEntry(j).Move)) {
          FEngine->UnplayMove();
          any = true;
        }
      }
      FEngine->UnplayMove();
      return any;
    }
    return false;
  }

 private:
  std::unique_ptr<TChessEngine> FEngine;
  char FCells[66] = {};
  std::atomic<bool> FWhiteToMove{true};
  std::atomic<Square> FEnPassant{None};
  std::atomic<CastleSet> FCastling{CastleSet::All()};
  std::atomic<std::int32_t> FDepth{1};
  std::atomic<bool> FStop{false};
};

// A side can mate with any pawn, rook or queen, two bishops, bishop and
// knight, or three knights: the board's own sum, counted here afresh.
bool NoMatingMaterial(const std::string& placement) {
  int white = 0, black = 0;
  for (char c : placement) {
    int v = 0;
    switch (c | 0x20) {
      case 'p':
      case 'r':
      case 'q':
        v = 5;
        break;
      case 'b':
        v = 3;
        break;
      case 'n':
        v = 2;
        break;
      default:
        break;
    }
    if (c >= 'A' && c <= 'Z') white += v;
    if (c >= 'a' && c <= 'z') black += v;
  }
  return white < 5 && black < 5;
}

// The placement after a move, worked out on the text: the piece moves, a
// castling king takes its rook along, an en passant capture takes the pawn
// beside, a pawn on the last rank becomes a queen.
std::string PlacementAfter(const std::string& before, Square enPassant, Move m) {
  std::string p = before;
  const auto at = [&](Square s) -> char& { return p[std::size_t(s - 1)]; };
  const char piece = at(m.first);
  at(m.second) = piece;
  at(m.first) = ' ';
  if (piece == 'K' && m.first == E1 && m.second == G1) at(F1) = 'R', at(H1) = ' ';
  if (piece == 'K' && m.first == E1 && m.second == C1) at(D1) = 'R', at(A1) = ' ';
  if (piece == 'k' && m.first == E8 && m.second == G8) at(F8) = 'r', at(H8) = ' ';
  if (piece == 'k' && m.first == E8 && m.second == C8) at(D8) = 'r', at(A8) = ' ';
  if (piece == 'P' && m.second == enPassant) at(Square(m.second + 8)) = ' ';
  if (piece == 'p' && m.second == enPassant) at(Square(m.second - 8)) = ' ';
  if (piece == 'P' && TChessBrd::RowOf(m.second) == 8) at(m.second) = 'Q';
  if (piece == 'p' && TChessBrd::RowOf(m.second) == 1) at(m.second) = 'q';
  return p;
}

enum class Kind { EngineAgainstItself, EngineAgainstRandom, ShuffledPastTheTable };
enum class End { None, Mate, Stalemate, NoMaterial, Threefold, Capped, Stopped };

const char* KindName(Kind k) {
  switch (k) {
    case Kind::EngineAgainstItself:
      return "engine against itself";
    case Kind::EngineAgainstRandom:
      return "engine against a random mover";
    case Kind::ShuffledPastTheTable:
      return "shuffled past move 256, then the engine";
  }
  return "?";
}

struct Figures {
  int Games = 0;
  std::map<End, int> Ends;
  std::uint64_t HalfMoves = 0;
  std::uint64_t EngineMoves = 0;
  std::uint64_t CrossChecked = 0;
  int PastTheTable = 0;
  int LongestGame = 0;  // half-moves
};

class GameSoak {
 public:
  GameSoak(std::uint32_t seed, soak::ActionLog& log) : FRandom(seed), FLog(log) {
    FBoard.SetAnimateMoves(false);
    FBoard.OnLegalMove = [this](TObject*, Square from, Square to) { OnMove(from, to); };
    FBoard.OnMate = [this](TObject*, Square, Square) { FEnd = End::Mate; };
    FBoard.OnStaleMate = [this](TObject*, Square, Square) { FReasons.insert(End::Stalemate); };
    FBoard.OnNoMatingMaterial = [this](TObject*) { FReasons.insert(End::NoMaterial); };
    FBoard.OnThreefoldPosition = [this](TObject*) { FReasons.insert(End::Threefold); };
    FBoard.OnDraw = [this](TObject*) {
      if (FEnd == End::None) FEnd = *FReasons.begin();
    };
    // The last event of a move: the position is complete.
    FBoard.OnPaint = [this](TObject*) { Record(); };
    // The first paint hands the turn to the engine thread, as it does in
    // the window.
    FBoard.Paint();
  }

  ~GameSoak() {
    FBoard.SetComputerPlaysWhite(false);
    FBoard.SetComputerPlaysBlack(false);
  }

  void Play(Kind kind) {
    Start(kind);
    FLog.Add(std::string("game ") + std::to_string(FFigures.Games) + ": " + KindName(kind));
    const int opening = Below(9);
    for (int i = 0; i < opening && !Over(); ++i) RandomMove(false);
    if (kind == Kind::ShuffledPastTheTable) {
      // Every other one hands over past Black's 256th move, the others a
      // few moves before it, so that the engine's own moves cross it.
      const int until = FShuffled++ % 2 == 0 ? 257 + Below(3) : 250 + Below(6);
      while (FBoard.CurrentMove() < until && !Over() && !Faulted()) Shuffle();
    }
    // After a long shuffle most pieces stand on open lines, and the capture
    // search of a two-ply search there can run for a minute: those games
    // are played at one ply.
    FBoard.SetSearchDepth(kind == Kind::ShuffledPastTheTable ? 1 : 1 + Below(2));
    const bool engineBoth =
        kind == Kind::EngineAgainstItself || (kind == Kind::ShuffledPastTheTable && Chance(0.5));
    const bool engineWhite = engineBoth || Chance(0.5);
    FEngineWhite = engineWhite;
    FEngineBlack = engineBoth || !engineWhite;
    FLog.Add(std::string("  engine plays ") + (FEngineWhite && FEngineBlack ? "both sides"
                                               : FEngineWhite               ? "White"
                                                                            : "Black"));
    FBoard.SetComputerPlaysWhite(FEngineWhite);
    FBoard.SetComputerPlaysBlack(FEngineBlack);
    const std::size_t cap = FPositions.size() + 400;
    while (!Over() && !Faulted() && FPositions.size() < cap) {
      if (EngineToMove()) {
        WaitForTheEngine();
      } else {
        RandomMove(true);
      }
    }
    FBoard.SetComputerPlaysWhite(false);
    FBoard.SetComputerPlaysBlack(false);
    if (!Faulted()) Finish();
  }

  bool Faulted() const { return FFaulted; }
  const Figures& Totals() const { return FFigures; }

 private:
  int Below(int n) { return n <= 1 ? 0 : int(FRandom() % unsigned(n)); }
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(FRandom) < p; }

  void Fault(const std::string& what) {
    if (FFaulted) return;
    FFaulted = true;
    ADD_FAILURE() << what << "\n  half-move " << FPositions.size() - 1 << "\n"
                  << soak::BoardState::Of(FBoard).Describe() << FLog.Report();
  }

  void Start(Kind kind) {
    FKind = kind;
    FBoard.SetComputerPlaysWhite(false);
    FBoard.SetComputerPlaysBlack(false);
    FBoard.NewGame();
    FEngineWhite = FEngineBlack = false;
    FEnd = End::None;
    FReasons.clear();
    FMoves.clear();
    FPositions.assign(1, soak::BoardState::Of(FBoard));
    FSeen.clear();
    FSeen[FBoard.Position()] = 1;
    ++FFigures.Games;
  }

  bool Over() const { return FEnd != End::None; }

  bool EngineToMove() const { return FBoard.WhiteToMove() ? FEngineWhite : FEngineBlack; }

  void OnMove(Square from, Square to) {
    const TChessThread* thread = Access::Thread(FBoard);
    const bool byEngine = thread != nullptr && thread->Synchronizing();
    const bool white = !FBoard.WhiteToMove();
    const std::string what = std::string(byEngine ? "engine " : "mover ") + soak::SquareName(from) +
                             "-" + soak::SquareName(to);
    FLog.Add("  " + what);
    const soak::BoardState& before = FPositions.back();
    if (before.WhiteToMove != white) Fault(what + " was made for the side not to move");
    if (byEngine) {
      ++FFigures.EngineMoves;
      if (!(white ? FEngineWhite : FEngineBlack))
        Fault(what + ": the engine moved for the random mover's side");
    } else if (!FMoverMoving) {
      Fault(what + ": a move that neither the engine nor the mover made");
    }
    FMoves.emplace_back(from, to);
    FPending = true;
  }

  // What a move left behind, at its last event.
  void Record() {
    if (!FPending) return;
    FPending = false;
    const soak::BoardState now = soak::BoardState::Of(FBoard);
    const soak::BoardState& before = FPositions.back();
    const Move m = FMoves.back();
    if (now.Placement != PlacementAfter(before.Placement, before.EnPassant, m))
      Fault("the position after " + soak::SquareName(m.first) + "-" + soak::SquareName(m.second) +
            " is not the move applied to the one before:\n" + before.Describe());
    FPositions.push_back(now);
    ++FSeen[now.Placement];
    ++FFigures.HalfMoves;
    CheckNoEndMissed();
  }

  // Where the board has reported no end, the engine's generator agrees that
  // the game goes on; every fourth position the two sets of legal moves are
  // compared whole.
  void CheckNoEndMissed() {
    FRules.Load(FBoard);
    const std::vector<Move> legal = FRules.LegalMoves();
    if (FPositions.size() % 4 == 0 && FEnd != End::Threefold &&
        FSeen[FPositions.back().Placement] < 3) {
      ++FFigures.CrossChecked;
      std::vector<Move> board;
      for (int from = A8; from <= H1; ++from)
        for (int to = A8; to <= H1; ++to)
          if (FBoard.IsLegalMove(Square(from), Square(to)))
            board.emplace_back(Square(from), Square(to));
      if (board != legal)
        Fault("the board's rules and the engine's generator disagree on the legal moves: " +
              std::to_string(board.size()) + " against " + std::to_string(legal.size()));
    }
    if (FEnd != End::None) return;
    if (legal.empty()) Fault("no legal move is left, yet the board reported no mate or draw");
    if (NoMatingMaterial(FPositions.back().Placement))
      Fault("no mating material is left, yet the board reported no draw");
    if (FSeen[FPositions.back().Placement] >= 3)
      Fault("a third repetition, yet the board reported no draw");
  }

  // A random legal move, made as a person makes it (HumanMove) or straight
  // through MakeMove.
  void RandomMove(bool asPerson) {
    FRules.Load(FBoard);
    const std::vector<Move> legal = FRules.LegalMoves();
    if (legal.empty()) {
      Fault("asked to move in a position without a legal move");
      return;
    }
    Make(legal[std::size_t(Below(int(legal.size())))], asPerson);
  }

  void Make(Move m, bool asPerson) {
    FMoverMoving = true;
    const bool made =
        asPerson ? FBoard.HumanMove(m.first, m.second) : FBoard.MakeMove(m.first, m.second);
    FMoverMoving = false;
    if (!made)
      Fault("the board refused " + soak::SquareName(m.first) + "-" + soak::SquareName(m.second) +
            ", which the engine's generator calls legal");
  }

  // A move that leaves the game going and its placement unseen, quiet ones
  // first, so that the game lasts; failing that, one that at least does
  // not repeat a placement a third time.
  void Shuffle() {
    FRules.Load(FBoard);
    std::vector<Move> legal = FRules.LegalMoves();
    std::shuffle(legal.begin(), legal.end(), FRandom);
    const std::string placement = FBoard.Position();
    std::stable_partition(legal.begin(), legal.end(),
                          [&](Move m) { return placement[std::size_t(m.second - 1)] == ' '; });
    const Move* fallback = nullptr;
    for (const Move& m : legal) {
      const std::string after = PlacementAfter(placement, FBoard.EnPassant(), m);
      if (NoMatingMaterial(after)) continue;
      const int seen = FSeen.count(after) ? FSeen[after] : 0;
      if (seen >= 2) continue;
      if (seen == 0 && FRules.HasReplyAfter(m)) {
        Make(m, false);
        return;
      }
      if (fallback == nullptr) fallback = &m;
    }
    if (fallback != nullptr) {
      Make(*fallback, false);
    } else {
      RandomMove(false);
    }
  }

  void WaitForTheEngine() {
    const std::size_t before = FMoves.size();
    if (RunEventsUntil([&] { return FMoves.size() != before || Faulted(); }, kMoveBoundMs)) return;
    // With most pieces standing en prise after a long shuffle, even the
    // capture search of one ply can run to tens of millions of nodes, which
    // takes minutes under ThreadSanitizer. A search still under way is
    // stopped as a person would stop it, which must bring the thread to
    // rest, and the game ends there.
    if (FBoard.Thinking()) {
      FLog.Add("  the search ran past " + std::to_string(kMoveBoundMs / 1000) +
               " s and is stopped");
      FBoard.StopThinking();
      if (!Access::Thread(FBoard)->AtRest()) Fault("the engine did not come to rest when stopped");
      FEnd = End::Stopped;
      return;
    }
    Fault("the engine is to move and is not searching, yet it made no move in " +
          std::to_string(kMoveBoundMs / 1000) + " s");
  }

  // The game has ended: its end is the right one, its list is its moves,
  // and a long game shows every position again when stepped through.
  void Finish() {
    const int halfMoves = int(FPositions.size()) - 1;
    FFigures.LongestGame = std::max(FFigures.LongestGame, halfMoves);
    if (FPositions.back().MoveNumber > 256) ++FFigures.PastTheTable;
    const End end = FEnd == End::None ? End::Capped : FEnd;
    ++FFigures.Ends[end];
    FRules.Load(FBoard);
    const std::vector<Move> legal = FRules.LegalMoves();
    const std::string& last = FPositions.back().Placement;
    switch (end) {
      case End::Mate:
        if (!legal.empty() || !FRules.InCheck()) Fault("a mate reported where there is none");
        break;
      case End::Stalemate:
        if (!legal.empty() || FRules.InCheck()) Fault("a stalemate reported where there is none");
        break;
      case End::NoMaterial:
        if (!NoMatingMaterial(last)) Fault("no mating material reported where there is some");
        break;
      case End::Threefold:
        if (FSeen[last] < 3)
          Fault("a third repetition reported after " + std::to_string(FSeen[last]));
        break;
      case End::None:
      case End::Capped:
      case End::Stopped:
        break;
    }
    TStringList list;
    FBoard.GetMoveList(list);
    if (list.size() != FMoves.size()) {
      Fault("the move list has " + std::to_string(list.size()) + " lines for " +
            std::to_string(FMoves.size()) + " half-moves");
      return;
    }
    for (std::size_t i = 0; i < FMoves.size(); ++i) {
      const std::string move =
          soak::SquareName(FMoves[i].first) + "-" + soak::SquareName(FMoves[i].second);
      const std::string head = i % 2 == 0 ? std::to_string(i / 2 + 1) + ". " : std::string(14, ' ');
      if (list[i] != head + move) {
        Fault("line " + std::to_string(i) + " of the move list is \"" + list[i] + "\", not \"" +
              head + move + "\"");
        return;
      }
    }
    if (halfMoves > 2 * 250) StepThrough();
  }

  void StepThrough() {
    for (std::size_t i = 0; i < FPositions.size(); i += 1 + std::size_t(Below(24))) {
      const int move = int(i / 2) + 1;
      const bool white = i % 2 == 0;
      if (!FBoard.GotoMove(move, white) || soak::BoardState::Of(FBoard) != FPositions[i]) {
        Fault("half-move " + std::to_string(i) + " does not come back as it was played:\n" +
              FPositions[i].Describe());
        return;
      }
    }
    for (std::size_t i = 2 * 254; i < FPositions.size() && i < 2 * 259; ++i) {
      if (!FBoard.GotoMove(int(i / 2) + 1, i % 2 == 0) ||
          soak::BoardState::Of(FBoard) != FPositions[i]) {
        Fault("half-move " + std::to_string(i) +
              ", beside the table's first end, does not come back");
        return;
      }
    }
  }

  std::mt19937 FRandom;
  soak::ActionLog& FLog;
  TChessBrd FBoard;
  EngineRules FRules;
  Kind FKind = Kind::EngineAgainstItself;
  int FShuffled = 0;
  bool FEngineWhite = false;
  bool FEngineBlack = false;
  bool FMoverMoving = false;
  bool FPending = false;
  End FEnd = End::None;
  std::set<End> FReasons;
  std::vector<Move> FMoves;
  std::vector<soak::BoardState> FPositions;  // the start, then after each half-move
  std::map<std::string, int> FSeen;
  Figures FFigures;
  bool FFaulted = false;
};

TEST(GameSoak, LongGamesOfTheEngineEndRightAndStayWhole) {
  const std::uint32_t seed = soak::EnvSeed("TQ_SOAK_SEED");
  const std::uint64_t games = soak::EnvCount("TQ_SOAK_GAMES", TQ_SOAK_DEFAULT_GAMES);
  std::printf(
      "game soak: seed %u, %llu games (TQ_SOAK_SEED replays a seed, TQ_SOAK_GAMES "
      "sets the length)\n",
      seed, static_cast<unsigned long long>(games));
  std::fflush(stdout);
  soak::ActionLog log("game soak", seed);
  soak::Watchdog watchdog(log, int(soak::EnvCount("TQ_SOAK_HANG_SECONDS", 300)));
  GameSoak soak(seed, log);
  // Every fourth game passes the table's first 256 rows.
  static const Kind kinds[] = {Kind::EngineAgainstItself, Kind::EngineAgainstRandom,
                               Kind::ShuffledPastTheTable, Kind::EngineAgainstRandom};
  for (std::uint64_t i = 0; i < games && !soak.Faulted(); ++i) {
    soak.Play(kinds[i % 4]);
    watchdog.Beat();
  }
  const Figures& f = soak.Totals();
  std::printf(
      "game soak: %d games, %llu half-moves (%llu by the engine), longest %d; %d past "
      "move 256; ends: %d mates, %d stalemates, %d without mating material, %d "
      "repetitions, %d stopped at 400 half-moves, %d stopped in a long search; %llu positions "
      "cross-checked\n",
      f.Games, static_cast<unsigned long long>(f.HalfMoves),
      static_cast<unsigned long long>(f.EngineMoves), f.LongestGame, f.PastTheTable,
      f.Ends.count(End::Mate) ? f.Ends.at(End::Mate) : 0,
      f.Ends.count(End::Stalemate) ? f.Ends.at(End::Stalemate) : 0,
      f.Ends.count(End::NoMaterial) ? f.Ends.at(End::NoMaterial) : 0,
      f.Ends.count(End::Threefold) ? f.Ends.at(End::Threefold) : 0,
      f.Ends.count(End::Capped) ? f.Ends.at(End::Capped) : 0,
      f.Ends.count(End::Stopped) ? f.Ends.at(End::Stopped) : 0,
      static_cast<unsigned long long>(f.CrossChecked));
  if (games >= 4) {
    EXPECT_GT(f.PastTheTable, 0);
  }
}

}  // namespace
