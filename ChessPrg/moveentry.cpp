#include "ChessPrg/moveentry.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The line over the board's lower border, inside the squares' width, and
// the verdict below it, in the strip between the board and the buttons: no
// square is hidden while a move is typed, and the longest verdict ("È
// ambigua: più pezzi possono fare questa mossa") is read whole.
constexpr QRect kPlace(24, 345, 320, 37);

}  // namespace

MoveEntry::MoveEntry(QWidget* window, TChessBrd& board)
    : QFrame(window), FBoard(board), FLine(new QLineEdit(this)), FStatus(new QLabel(this)) {
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  setGeometry(kPlace);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 1, 2, 1);
  layout->setSpacing(0);
  FLine->setMaxLength(16);
  FLine->setFixedWidth(90);
  layout->addWidget(FLine, 0, Qt::AlignLeft);
  layout->addWidget(FStatus, 1);
  FLine->setAccessibleName("Mossa da giocare");
  FLine->setAccessibleDescription(
      "Scrivi la mossa con le case di partenza e di arrivo, per esempio e2e4, e premi Invio; "
      "Esc chiude");
  FStatus->setAccessibleName("Esito della mossa scritta");
  FLine->installEventFilter(this);
  connect(FLine, &QLineEdit::textChanged, this, [this] { ShowVerdict(); });
  connect(FLine, &QLineEdit::returnPressed, this, [this] { Play(); });
  hide();
}

void MoveEntry::Open(const QString& text) {
  if (!isVisible()) FFocusBefore = QApplication::focusWidget();
  FLine->setText(text);
  ShowVerdict();
  show();
  raise();
  FLine->setFocus(Qt::OtherFocusReason);
  FLine->end(false);
}

void MoveEntry::Close() {
  if (!isVisible()) return;
  const QPointer<QWidget> back = FFocusBefore;
  hide();
  if (back && back->isVisible()) back->setFocus(Qt::OtherFocusReason);
}

// The move is reported while it is still being made (a castling rook, a
// promotion or an en passant capture still to come, the history not yet
// written), so the text is read once the move is over.
void MoveEntry::PositionChanged() {
  if (!isVisible()) return;
  QTimer::singleShot(0, this, [this] {
    if (isVisible()) ShowVerdict();
  });
}

void MoveEntry::ShowVerdict() {
  const TypedMove move = ReadTypedMove(FBoard, FLine->text().toStdString());
  QString text = QString::fromStdString(DescribeVerdict(move));
  if (move.verdict == TypedMove::Verdict::Legal && FBoard.Thinking())
    text = "Il computer sta pensando";
  FStatus->setText(text);
  const bool legal = move.verdict == TypedMove::Verdict::Legal && !FBoard.Thinking();
  const bool wrong =
      move.verdict == TypedMove::Verdict::Illegal || move.verdict == TypedMove::Verdict::Unreadable;
  QColor colour = QApplication::palette().color(QPalette::WindowText);
  if (legal) colour = QColor(0, 110, 0);
  if (wrong) colour = QColor(170, 0, 0);
  QPalette palette = FStatus->palette();
  palette.setColor(QPalette::WindowText, colour);
  FStatus->setPalette(palette);
}

// As a drop: refused while the engine thinks or another move is under way;
// the board's own move pipeline does the rest.
void MoveEntry::Play() {
  ShowVerdict();
  const TypedMove move = ReadTypedMove(FBoard, FLine->text().toStdString());
  if (move.verdict != TypedMove::Verdict::Legal || FBoard.Thinking() || FBoard.Busy()) {
    return;
  }
  Close();
  FBoard.HumanMove(move.from, move.to, move.promotion);
}

// Esc belongs to the entry while it is open: it closes it instead of
// stopping the computer.
bool MoveEntry::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FLine) {
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      event->accept();
      return true;
    }
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      Close();
      return true;
    }
    // A click elsewhere ends the typing, and the focus stays where the
    // click put it. The line's own right-button menu takes the focus only
    // while it is open, and gives it back.
    if (event->type() == QEvent::FocusOut && isVisible() &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
      hide();
  }
  return QFrame::eventFilter(watched, event);
}
