/*
 * Stacks radio buttons whose group id is their position in the list, so the checked id serves as
 * the item index, and clicks and SetItemIndex report through one toggle signal.
 */
#include "ChessPrg/radiogroup.h"

TRadioGroup::TRadioGroup(QWidget* parent, const QStringList& items)
    : QGroupBox(parent), FButtons(this) {
  FButtons.setExclusive(true);
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    FButtons.addButton(button, i);
    FItems.push_back(button);
  }
  connect(&FButtons, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    // A change toggles the old button off and the new one on; only the second is reported.
    if (checked && OnClick) OnClick();
  });
  PlaceItems();
}

void TRadioGroup::SetItemIndex(int index) {
  if (index >= 0 && index < ItemCount()) Item(index)->setChecked(true);
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  PlaceItems();
}

// Each item gets an equal band of the inside of the frame, as the toolkit's
// radio group lays out its column.
void TRadioGroup::PlaceItems() {
  if (FItems.empty()) return;
  const int margin = 4;
  const int inner = height() - 2 * margin;
  const int band = inner / ItemCount();
  for (int i = 0; i < ItemCount(); ++i) {
    QRadioButton* button = Item(i);
    const int h = button->sizeHint().height();
    // Height 108 with two items gives bands of 50; buttons 20 high start at 19 and 69.
    button->setGeometry(8, margin + i * band + (band - h) / 2, width() - 16, h);
  }
}
