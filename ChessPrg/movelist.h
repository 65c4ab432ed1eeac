// The move list box: a list widget that tells a line chosen from the
// keyboard apart from the current line Qt sets by itself (on focus-in it
// makes the first line current without selecting it), and that lets only
// the left button choose a line.
#pragma once

#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <functional>

class TMoveList : public QListWidget {
 public:
  using QListWidget::QListWidget;

  // A key pressed inside the list moved its current line (the arrows, page
  // keys, Home, End).
  std::function<void()> OnKeyboardChoice;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const int before = currentRow();
    QListWidget::keyPressEvent(event);
    if (currentRow() != before && currentRow() >= 0 && OnKeyboardChoice) OnKeyboardChoice();
  }
  // Qt would make the line under any button current, yet only a left click
  // shows its position: the highlight would leave the board's position. The
  // right button opens the list's menu, whose commands act on the game, not
  // on a line; the menu's request comes apart from the press.
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) QListWidget::mousePressEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) QListWidget::mouseReleaseEvent(event);
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) QListWidget::mouseDoubleClickEvent(event);
  }
};
