// The board as assistive technology sees it: its name, the position shown
// in words (its description) and the half-move that led there (its value),
// with an event for each move and each step through the game. Nothing is
// worded or sent while no assistive technology listens.
#include <QAccessible>
#include <QAccessibleWidget>
#include <array>
#include <string_view>
#include <vector>

#include "ChessBrd/game/chessbrd.h"
#include "ChessBrd/notation/san.h"

namespace {

struct PieceWords {
  char letter;  // the white piece's
  const char* one;
  const char* many;
};

// In the order a position is read out: the king first, the pawns last.
constexpr std::array<PieceWords, 6> kPieces = {{{'K', "Re", "Re"},
                                                {'Q', "Donna", "Donne"},
                                                {'R', "Torre", "Torri"},
                                                {'B', "Alfiere", "Alfieri"},
                                                {'N', "Cavallo", "Cavalli"},
                                                {'P', "Pedone", "Pedoni"}}};

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

const PieceWords* WordsOf(char letter) {
  for (const PieceWords& p : kPieces)
    if (p.letter == Upper(letter)) return &p;
  return nullptr;
}

std::string SquareWord(Square s) {
  return {char('a' + TChessBrd::ColOf(s) - 1), char('0' + TChessBrd::RowOf(s))};
}

// "a1", "a1 e h1", "a2, b2 e c2".
std::string ListOf(const std::vector<Square>& squares) {
  std::string text;
  for (std::size_t i = 0; i < squares.size(); ++i) {
    if (i > 0) text += i + 1 == squares.size() ? " e " : ", ";
    text += SquareWord(squares[i]);
  }
  return text;
}

// One side's pieces, read from White's first rank upwards, a to h.
std::string SideInWords(const char* board, bool white) {
  std::string text;
  for (const PieceWords& p : kPieces) {
    const char letter = white ? p.letter : char(p.letter - 'A' + 'a');
    std::vector<Square> squares;
    for (int row = 1; row <= 8; ++row)
      for (int col = 1; col <= 8; ++col)
        if (board[TChessBrd::SquareOf(col, row)] == letter)
          squares.push_back(TChessBrd::SquareOf(col, row));
    if (squares.empty()) continue;
    if (!text.empty()) text += ", ";
    text += std::string(squares.size() == 1 ? p.one : p.many) + " " + ListOf(squares);
  }
  return text.empty() ? "nessun pezzo" : text;
}

class BoardAccessible : public QAccessibleWidget {
 public:
  explicit BoardAccessible(TChessBrd* board)
      : QAccessibleWidget(board, QAccessible::Canvas), FBoard(board) {}

  QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Name:
        return FBoard->accessibleName().isEmpty() ? QStringLiteral("Scacchiera")
                                                  : FBoard->accessibleName();
      case QAccessible::Description:
        return QString::fromStdString(FBoard->SpokenPosition());
      case QAccessible::Value:
        return QString::fromStdString(FBoard->SpokenLastMove());
      case QAccessible::Help:
        // How to play on it, which the program around the board knows.
        return FBoard->accessibleDescription();
      default:
        return QAccessibleWidget::text(t);
    }
  }

 private:
  TChessBrd* FBoard;
};

QAccessibleInterface* BoardInterface(const QString&, QObject* object) {
  // The board's class has no meta-object of its own; its type tells it.
  if (auto* board = dynamic_cast<TChessBrd*>(object)) return new BoardAccessible(board);
  return nullptr;
}

}  // namespace

void TChessBrd::InstallAccessibility() {
  static const bool installed = (QAccessible::installFactory(&BoardInterface), true);
  (void)installed;
}

std::string TChessBrd::SpokenPosition() const {
  const bool white = FWhiteToMove;
  std::string text = "Bianco: " + SideInWords(FBoard, true) +
                     "; Nero: " + SideInWords(FBoard, false) + "; muove il " +
                     (white ? "Bianco" : "Nero");
  if (KingInCheck() != None) text += ", che è sotto scacco";
  return text;
}

// The move in SAN, then in words: "Bianco: Nf3 (Cavallo da g1 a f3)".
std::string TChessBrd::SpokenLastMove() const {
  const MoveInfo* entry = LastMoveEntry();
  if (entry == nullptr) return "Nessuna mossa";
  const Square from = entry->FromSq;
  const Square to = entry->ToSq;
  const char moved = entry->Placement[from - 1];
  const char taken = entry->Placement[to - 1];
  const bool white = moved >= 'A' && moved <= 'Z';
  const bool king = Upper(moved) == 'K';
  const bool pawn = Upper(moved) == 'P';
  const char now = FBoard[to];
  const bool promoted = pawn && Upper(now) != 'P' && WordsOf(now) != nullptr;

  std::string words;
  if (king && ColOf(from) == 5 && (ColOf(to) == 7 || ColOf(to) == 3) && RowOf(from) == RowOf(to)) {
    words = ColOf(to) == 7 ? "arrocco corto" : "arrocco lungo";
  } else {
    const PieceWords* piece = WordsOf(moved);
    words = std::string(piece ? piece->one : "pezzo") + " da " + SquareWord(from);
    // A pawn that changes its file takes, en passant onto an empty square.
    const bool captures = (taken != ' ' && taken != '\0') || (pawn && ColOf(from) != ColOf(to));
    words += (captures ? " prende in " : " a ") + SquareWord(to);
    if (promoted) words += std::string(" e diventa ") + WordsOf(now)->one;
  }
  const rules::Move move{from, to, promoted ? char(now | 0x20) : char(0)};
  const std::string san = notation::WriteSan(
      PositionOf(entry->Placement, white, entry->Castling, entry->EnPassantSq), move);
  if (!san.empty() && san.back() == '#') {
    words += ", scacco matto";
  } else if (KingInCheck() != None) {
    words += ", scacco";
  }
  return std::string(white ? "Bianco: " : "Nero: ") + san + " (" + words + ")";
}

void TChessBrd::ReportPositionShown() {
  if (FReplaying || !QAccessible::isActive()) return;
  QAccessibleValueChangeEvent move(this, QString::fromStdString(SpokenLastMove()));
  QAccessible::updateAccessibility(&move);
  QAccessibleEvent position(this, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&position);
}
