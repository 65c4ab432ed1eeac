/*
 * Replays a game on a private board and keeps its moves, promotions and positions in lists indexed
 * by half-move. Play is the one way a real move enters: ReplayTo brings the board to the wanted
 * position, MakeMove judges the move, and only then are the lists cut there and extended. Load
 * sets the start and feeds its moves through Play. FStates holds one entry more than FMoves, since
 * it also keeps the start.
 */
#include "tests/soak/shadowgame.h"

namespace soak {

BoardState BoardState::Of(const TChessBrd& board) {
  BoardState s;
  s.Placement = board.Position();
  s.WhiteToMove = board.WhiteToMove();
  s.Castling = board.CastlingAllowed();
  s.EnPassant = board.EnPassant();
  s.MoveNumber = board.CurrentMove();
  return s;
}

std::string BoardState::Describe() const {
  std::string text = "move " + std::to_string(MoveNumber) + (WhiteToMove ? " white" : " black") +
                     ", castling " + std::to_string(Castling.Bits) + ", en passant " +
                     (EnPassant == None ? std::string("-") : SquareName(EnPassant)) + "\n";
  for (int rank = 0; rank < 8; ++rank) {
    // Row 0 needs 8 characters and row 7 needs all 64; a row the placement cannot fill shows "?".
    const std::string row = Placement.size() >= std::size_t(8 * rank + 8)
                                ? Placement.substr(std::size_t(8 * rank), 8)
                                : std::string("?");
    text += "    |" + row + "|\n";
  }
  return text;
}

std::string SquareName(Square s) {
  if (s < A8 || s > H1) return "--";
  return {char('A' + TChessBrd::ColOf(s) - 1), char('0' + TChessBrd::RowOf(s))};
}

ShadowGame::ShadowGame() : FBoard(std::make_unique<TChessBrd>()) {
  // A board being designed never starts its engine, not even on its first
  // paint: this one only replays.
  FBoard->SetDesigning(true);
  FBoard->SetAnimateMoves(false);
  // The handlers only note the end. Play clears FEventEnd after its replay and copies it for an
  // accepted move, so an end met while replaying old moves is not reported.
  FBoard->OnMate = [this](TObject*, Square, Square) { FEventEnd = End::Mate; };
  FBoard->OnDraw = [this](TObject*) { FEventEnd = End::Draw; };
  Reset();
}

ShadowGame::~ShadowGame() = default;

void ShadowGame::Reset() {
  Load("", {});
}

bool ShadowGame::Load(const std::string& startFen,
                      const std::vector<std::pair<Square, Square>>& moves,
                      const std::vector<char>& promotions) {
  FStartFen = startFen;
  FMoves.clear();
  FPromotions.clear();
  if (startFen.empty()) {
    FBoard->NewGame();
  } else if (FBoard->SetFen(startFen)) {
    // A true result from SetFen means refusal: the game falls back to the initial position without
    // moves.
    FStartFen.clear();
    FBoard->NewGame();
    FFirst = 0;
    FBoardAt = 0;
    FStates.assign(1, BoardState::Of(*FBoard));
    return false;
  }
  FFirst = FBoard->WhiteToMove() ? 0 : 1;
  FBoardAt = FFirst;
  // With Black to move the start is stored twice, as entries 0 and 1, so After(1) is the position
  // before the first real move.
  FStates.assign(FFirst + 1, BoardState::Of(*FBoard));
  if (FFirst == 1) {
    FMoves.emplace_back(None, None);
    FPromotions.push_back('\0');
  }
  FLastEnd = End::None;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const char promotion = i < promotions.size() ? promotions[i] : '\0';
    if (!Play(FMoves.size(), moves[i].first, moves[i].second, promotion)) return false;
  }
  FLastEnd = End::None;
  return true;
}

std::vector<std::pair<Square, Square>> ShadowGame::MovesMade() const {
  return {FMoves.begin() + std::ptrdiff_t(FFirst), FMoves.end()};
}

std::vector<char> ShadowGame::PromotionsMade() const {
  return {FPromotions.begin() + std::ptrdiff_t(FFirst), FPromotions.end()};
}

void ShadowGame::ReplayTo(std::size_t halfMoves) {
  if (FBoardAt == halfMoves) return;
  if (FStartFen.empty()) {
    FBoard->NewGame();
  } else {
    FBoard->SetFen(FStartFen);
  }
  FBoardAt = FFirst;
  // Counting from FFirst keeps the None place-holder away from MakeMove.
  for (; FBoardAt < halfMoves; ++FBoardAt) {
    const auto [from, to] = FMoves[FBoardAt];
    FBoard->MakeMove(from, to, FPromotions[FBoardAt]);
  }
}

bool ShadowGame::Play(std::size_t at, Square from, Square to, char promotion) {
  if (at > FMoves.size() || at < FFirst) return false;
  ReplayTo(at);
  FEventEnd = End::None;
  if (!FBoard->MakeMove(from, to, promotion)) return false;
  // Playing at 3 in a game of 10 cuts to 3 moves and 4 states, then grows to 4 and 5.
  FMoves.resize(at);
  FPromotions.resize(at);
  FStates.resize(at + 1);
  FMoves.emplace_back(from, to);
  FPromotions.push_back(promotion);
  FStates.push_back(BoardState::Of(*FBoard));
  FBoardAt = at + 1;
  FLastEnd = FEventEnd;
  return true;
}

std::vector<std::string> ShadowGame::ListLines() const {
  std::vector<std::string> lines;
  lines.reserve(FMoves.size());
  for (std::size_t i = 0; i < FMoves.size(); ++i) {
    const bool white = i % 2 == 0;
    // With a first number of 12, entries 0 and 1 belong to move 12 and entry 2 opens move 13.
    std::string line = white ? std::to_string(i / 2 + std::size_t(FBoard->FirstMoveNumber())) + ". "
                             : std::string(14, ' ');
    line += FMoves[i].first == None
                ? std::string("...")
                : SquareName(FMoves[i].first) + "-" + SquareName(FMoves[i].second);
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace soak
