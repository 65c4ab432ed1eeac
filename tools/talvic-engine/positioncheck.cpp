#include "tools/talvic-engine/positioncheck.h"

#include <algorithm>
#include <string_view>

#include "ChessBrd/engine/enginecodes.h"
#include "tools/talvic-engine/movetext.h"

namespace {

constexpr const char* kColourName[2] = {"White", "Black"};

struct TCounts {
  int Pieces[6] = {};  // by engine piece code
  int All = 0;
};

// The letters in the order of the engine's piece codes.
constexpr std::string_view kPieceLetters = "pnbrqk";

std::optional<std::string> WhyCountsUnreachable(const TCounts& c, int colour) {
  using namespace engine;
  const std::string who = kColourName[colour];
  if (c.Pieces[kKing] != 1)
    return who + (c.Pieces[kKing] == 0 ? " has no king"
                                       : " has " + std::to_string(c.Pieces[kKing]) + " kings");
  if (c.Pieces[kPawn] > 8) return who + " has " + std::to_string(c.Pieces[kPawn]) + " pawns";
  if (c.All > 16) return who + " has " + std::to_string(c.All) + " pieces";
  // Every piece beyond the first army's stands for a pawn that promoted.
  const int promoted = std::max(c.Pieces[kQueen] - 1, 0) + std::max(c.Pieces[kRook] - 2, 0) +
                       std::max(c.Pieces[kBishop] - 2, 0) + std::max(c.Pieces[kKnight] - 2, 0);
  if (promoted > 8 - c.Pieces[kPawn]) return who + " has more promoted pieces than missing pawns";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> WhyUnreachable(const TBoardSetup& setup, TPositionEngine& engine) {
  TCounts counts[2];
  auto at = [&](int index) { return setup.Cells[1 + index]; };
  for (int i = 0; i < 64; ++i) {
    const char c = at(i);
    const int colour = c >= 'A' && c <= 'Z' ? 0 : 1;
    const std::size_t piece = kPieceLetters.find(char(colour == 0 ? c - 'A' + 'a' : c));
    if (piece == std::string_view::npos) continue;
    ++counts[colour].Pieces[piece];
    ++counts[colour].All;
    if (piece == engine::kPawn && (i < 8 || i >= 56))
      return std::string("a pawn stands on ") + SquareName(i);
  }
  for (int colour = 0; colour < 2; ++colour)
    if (auto why = WhyCountsUnreachable(counts[colour], colour)) return why;

  // A right needs its king and rook still on their home squares.
  struct TRight {
    CanStillCastle Right;
    char Letter;
    int King, Rook;
    char KingLetter, RookLetter;
  };
  constexpr TRight kRights[] = {{WhiteKingSide, 'K', 60, 63, 'K', 'R'},
                                {WhiteQueenSide, 'Q', 60, 56, 'K', 'R'},
                                {BlackKingSide, 'k', 4, 7, 'k', 'r'},
                                {BlackQueenSide, 'q', 4, 0, 'k', 'r'}};
  for (const TRight& r : kRights)
    if (setup.CastlingAllowed.Contains(r.Right) &&
        (at(r.King) != r.KingLetter || at(r.Rook) != r.RookLetter))
      return std::string("castling right ") + r.Letter + " needs the king on " +
             SquareName(r.King) + " and a rook on " + SquareName(r.Rook);

  // The square a pawn of the side not to move has just passed: empty, with
  // that pawn in front of it and its start square behind it empty.
  if (setup.EnPassant != None) {
    const int ep = int(setup.EnPassant) - 1;
    const bool white = setup.WhiteToMove;
    const int pawn = white ? ep + 8 : ep - 8, start = white ? ep - 8 : ep + 8;
    const bool rank = white ? ep / 8 == 2 : ep / 8 == 5;
    if (!rank || at(ep) != ' ' || at(start) != ' ' || at(pawn) != (white ? 'p' : 'P'))
      return "no pawn has just passed the en passant square " + SquareName(ep);
  }

  engine.Load(setup);
  const int notToMove = setup.WhiteToMove ? engine::kBlack : engine::kWhite;
  if (engine.Engine().KingAttacked(notToMove))
    return std::string(kColourName[notToMove]) + " is in check with " + kColourName[1 - notToMove] +
           " to move";
  return std::nullopt;
}
