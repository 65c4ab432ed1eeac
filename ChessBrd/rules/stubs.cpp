// TEMPORARY: placeholders so the library links while the rules are written.
// The engineer of the rules deletes this file.
#include "ChessBrd/game/chessbrd.h"

// Columns and rows of real squares run from 1 to 8, so 0 names no place on the board.
int TChessBrd::ColOf(Square) { return 0; }
int TChessBrd::RowOf(Square) { return 0; }
Square TChessBrd::SquareOf(int, int) { return None; }
// The answer for an empty square, so no square counts as White's or Black's.
int TChessBrd::PieceColor(Square) const { return -1; }
// This and the piece tests below refuse every pair of squares, whatever the position holds.
bool TChessBrd::IsLegalMove(Square, Square) const { return false; }
bool TChessBrd::IsPawnMove(Square, Square) const { return false; }
bool TChessBrd::IsKnightMove(Square, Square) const { return false; }
bool TChessBrd::IsBishopMove(Square, Square) const { return false; }
bool TChessBrd::IsRookMove(Square, Square) const { return false; }
bool TChessBrd::IsQueenMove(Square, Square) const { return false; }
bool TChessBrd::IsKingMove(Square, Square) const { return false; }
bool TChessBrd::WhiteInCheckAfter(Square, Square) const { return false; }
bool TChessBrd::BlackInCheckAfter(Square, Square) const { return false; }
bool TChessBrd::AnyLegalMove() const { return false; }
bool TChessBrd::IsThreefold() const { return false; }
