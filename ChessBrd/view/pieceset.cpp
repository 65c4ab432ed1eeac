// Piece sets: the built-in set from the program's resources, the check of a
// set's layout, and the cutting of the twelve pictures into the image list.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

#include "ChessBrd/game/chessbrd.h"
#include "platform/imagelist.h"

namespace {

constexpr std::string_view kPieceLetters = "PNBRQKpnbrqk";

// The larger renderings of the built-in set, by how many times its size.
constexpr const char* kLargerBuiltInSets[] = {"SETORVALE40@2x", "SETORVALE40@3x"};

// The rendering whose cells come closest to `want` device pixels from
// above, or the largest there is: shrinking a picture keeps its edges
// smooth, enlarging one can only blur them.
const TBitmap* RenderingFor(int want, const TBitmap& set, const std::vector<TBitmap>& larger) {
  const TBitmap* best = &set;
  for (const TBitmap& candidate : larger) {
    const int cell = candidate.Height() / 4;
    const int bestCell = best->Height() / 4;
    const bool closerFromAbove = cell >= want && (bestCell < want || cell < bestCell);
    const bool largerBelow = bestCell < want && cell > bestCell;
    if (closerFromAbove || largerBelow) best = &candidate;
  }
  return best;
}

}  // namespace

void TChessBrd::LoadBuiltInPieceSet() {
  // The resource lives in a static library: registering it here makes the
  // linker keep it.
  Q_INIT_RESOURCE(board);
  std::strncpy(FResourceName, "SETORVALE40", sizeof FResourceName - 1);
  FBuiltInPieceSet->LoadFromResourceName(FResourceName);
}

void TChessBrd::LoadLargerBuiltInPieceSets() {
  FLargerBuiltInLoaded = true;
  for (const char* name : kLargerBuiltInSets) {
    TBitmap larger;
    if (larger.LoadFromResourceName(name)) StoreLargerPieceSet(FBuiltInPieceSet.get(), &larger);
  }
}

bool TChessBrd::IsValidPieceSet(const TBitmap* bitmap) {
  return bitmap && bitmap->Width() > 0 && bitmap->Height() > 0 &&
         bitmap->Width() * 2 == bitmap->Height() * 3;
}

const TBitmap& TChessBrd::PieceSetInUse() const {
  return IsValidPieceSet(FCustomPieceSet.get()) ? *FCustomPieceSet : *FBuiltInPieceSet;
}

// FPieceSize and the image list's size are the set's own cell, whatever the
// screen. On a screen with more device pixels per pixel the pictures are
// cut from the set's rendering that suits it (the set itself when it has
// none) and resampled smoothly to the device pixels of that cell.
void TChessBrd::BuildPieceImages() {
  const TBitmap& source = PieceSetInUse();
  const int s = source.Height() / 4;
  FPieceSize = s;
  const double ratio = devicePixelRatioF();
  const int want = qRound(s * ratio);
  const TBitmap* rendering = &source;
  if (want != s) {
    if (&source == FBuiltInPieceSet.get() && !FLargerBuiltInLoaded) LoadLargerBuiltInPieceSets();
    for (const TLargerPieceSets& entry : FLargerPieceSets) {
      if (entry.Set.Image() == source.Image()) {
        rendering = RenderingFor(want, source, entry.Larger);
        break;
      }
    }
  }
  const int c = rendering->Height() / 4;
  const bool exact = c == want;
  FPieceImages->Clear();
  FPieceImages->SetSize(s, s);
  FPieceImages->SetDevicePixelRatio(ratio);
  FPieceImagesRatio = ratio;
  TBitmap picture;
  TBitmap mask;
  for (int i = 0; i < 2; ++i) {
    for (int k = 0; k < 6; ++k) {
      picture.SetImage(rendering->Image().copy(k * c, 2 * i * c, c, c));
      mask.SetImage(rendering->Image().copy(k * c, (2 * i + 1) * c, c, c));
      FPieceImageIndex[i][k] =
          exact ? FPieceImages->Add(picture, mask) : FPieceImages->AddScaled(picture, mask);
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

void TChessBrd::AddLargerPieceSet(const TBitmap* pieceSet, const TBitmap* larger) {
  if (!StoreLargerPieceSet(pieceSet, larger)) return;
  if (FPainted && PieceSetInUse().Image() == pieceSet->Image()) {
    BuildPieceImages();
    Paint();
  }
}

bool TChessBrd::StoreLargerPieceSet(const TBitmap* pieceSet, const TBitmap* larger) {
  if (!IsValidPieceSet(pieceSet) || !IsValidPieceSet(larger) ||
      larger->Height() / 4 <= pieceSet->Height() / 4) {
    return false;
  }
  auto entry =
      std::find_if(FLargerPieceSets.begin(), FLargerPieceSets.end(),
                   [&](const TLargerPieceSets& e) { return e.Set.Image() == pieceSet->Image(); });
  if (entry == FLargerPieceSets.end()) {
    FLargerPieceSets.push_back({TBitmap(pieceSet->Image()), {}});
    entry = std::prev(FLargerPieceSets.end());
  }
  // Its cells are cut pixel for pixel: a ratio that Qt read from a file
  // name ("@2x") must not halve them.
  QImage image = larger->Image();
  image.setDevicePixelRatio(1.0);
  entry->Larger.emplace_back(std::move(image));
  return true;
}
