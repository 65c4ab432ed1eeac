// Piece sets: the built-in set from the program's resources, the check of a
// set's layout, and the cutting of the twelve pictures into the image list.
#include <cstring>
#include <string_view>

#include "ChessBrd/game/chessbrd.h"
#include "platform/imagelist.h"

namespace {

constexpr std::string_view kPieceLetters = "PNBRQKpnbrqk";

}  // namespace

void TChessBrd::LoadBuiltInPieceSet() {
  // The resource lives in a static library: registering it here makes the
  // linker keep it.
  Q_INIT_RESOURCE(board);
  std::strncpy(FResourceName, "SETORVALE40", sizeof FResourceName - 1);
  FBuiltInPieceSet->LoadFromResourceName(FResourceName);
}

bool TChessBrd::IsValidPieceSet(const TBitmap* bitmap) {
  return bitmap && bitmap->Width() > 0 && bitmap->Height() > 0 &&
         bitmap->Width() * 2 == bitmap->Height() * 3;
}

void TChessBrd::BuildPieceImages() {
  const TBitmap& source =
      IsValidPieceSet(FCustomPieceSet.get()) ? *FCustomPieceSet : *FBuiltInPieceSet;
  const int s = source.Height() / 4;
  FPieceSize = s;
  FPieceImages->Clear();
  FPieceImages->SetSize(s, s);
  TBitmap picture;
  TBitmap mask;
  for (int i = 0; i < 2; ++i) {
    for (int k = 0; k < 6; ++k) {
      picture.SetImage(source.Image().copy(k * s, 2 * i * s, s, s));
      mask.SetImage(source.Image().copy(k * s, (2 * i + 1) * s, s, s));
      FPieceImageIndex[i][k] = FPieceImages->Add(picture, mask);
    }
  }
}

int TChessBrd::PieceImageIndex(char letter) const {
  const std::size_t p = kPieceLetters.find(letter);
  if (p == std::string_view::npos) return -1;
  return FPieceImageIndex[p / 6][p % 6];
}

void TChessBrd::SetCustomPieceSet(const TBitmap* value) {
  if (value && !IsValidPieceSet(value)) return;
  FCustomPieceSet->Assign(value);
  BuildPieceImages();
  Paint();
}
