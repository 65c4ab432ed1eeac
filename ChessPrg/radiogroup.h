// A group of radio buttons without a title that reports a change of the
// chosen item, like the toolkit's radio group: one tab stop, items stacked
// evenly from top to bottom.
#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QStringList>
#include <functional>
#include <vector>

class TRadioGroup : public QGroupBox {
 public:
  TRadioGroup(QWidget* parent, const QStringList& items);

  // -1 when no item is chosen.
  int ItemIndex() const { return FButtons.checkedId(); }
  void SetItemIndex(int index);
  QRadioButton* Item(int index) const { return FItems.at(std::size_t(index)); }
  int ItemCount() const { return int(FItems.size()); }

  // Fired whenever another item becomes the chosen one, by the user or by
  // SetItemIndex.
  std::function<void()> OnClick;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceItems();

  QButtonGroup FButtons;
  std::vector<QRadioButton*> FItems;
};
