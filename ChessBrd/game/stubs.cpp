// TEMPORARY: placeholders so the library links while the game code is written.
// The engineer of the game code deletes this file.
#include "ChessBrd/game/chessbrd.h"

bool TChessBrd::MakeMove(Square, Square) { return false; }
void TChessBrd::GetMoveList(TStringList&) const {}
bool TChessBrd::GotoMove(int, bool) { return false; }
void TChessBrd::MoveBack() {}
void TChessBrd::MoveForward() {}
void TChessBrd::NewGame() {}
void TChessBrd::ResetGame() {}
void TChessBrd::PromotePawn(Square) {}
void TChessBrd::ShowPosition(const std::string&) {}
MoveInfo& TChessBrd::HistoryEntry(int m, bool w) { return FHistory[m][w ? 0 : 1]; }
const MoveInfo& TChessBrd::HistoryEntry(int m, bool w) const { return FHistory[m][w ? 0 : 1]; }
std::string TChessBrd::Position() const { return std::string(FBoard + 1, 64); }
void TChessBrd::SetPosition(const std::string&) {}
void TChessBrd::SetEnPassant(Square) {}
void TChessBrd::SetWhiteToMove(bool) {}
