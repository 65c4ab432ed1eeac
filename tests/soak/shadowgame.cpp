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
  FBoard->OnMate = [this](TObject*, Square, Square) { FEventEnd = End::Mate; };
  FBoard->OnDraw = [this](TObject*) { FEventEnd = End::Draw; };
  Reset();
}

ShadowGame::~ShadowGame() = default;

void ShadowGame::Reset() {
  FMoves.clear();
  FBoard->NewGame();
  FBoardAt = 0;
  FStates.assign(1, BoardState::Of(*FBoard));
  FLastEnd = End::None;
}

void ShadowGame::ReplayTo(std::size_t halfMoves) {
  if (FBoardAt == halfMoves) return;
  FBoard->NewGame();
  FBoardAt = 0;
  for (; FBoardAt < halfMoves; ++FBoardAt) {
    const auto [from, to] = FMoves[FBoardAt];
    FBoard->MakeMove(from, to);
  }
}

bool ShadowGame::Play(std::size_t at, Square from, Square to) {
  if (at > FMoves.size()) return false;
  ReplayTo(at);
  FEventEnd = End::None;
  if (!FBoard->MakeMove(from, to)) return false;
  FMoves.resize(at);
  FStates.resize(at + 1);
  FMoves.emplace_back(from, to);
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
    std::string line = white ? std::to_string(i / 2 + 1) + ". " : std::string(14, ' ');
    line += SquareName(FMoves[i].first) + "-" + SquareName(FMoves[i].second);
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace soak
