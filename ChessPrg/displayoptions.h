// The board's display options that the window offers beyond its own
// controls: the last move and a check highlighted, and a slow glide for
// the computer's moves. All are off until the person turns them on; each
// choice is remembered for the next run.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QSettings;
class TChessBrd;

class DisplayOptions : public QObject {
 public:
  // How long a whole glide takes with "Animazione lenta": long enough to
  // follow the piece with the eye, short enough not to wait for it.
  static constexpr int kSlowGlideMs = 333;

  DisplayOptions(TChessBrd& board, QObject* parent);

  QAction* HighlightLastMove;
  QAction* HighlightCheck;
  QAction* SlowGlide;

  void AppendTo(QMenu& menu) const;

  // Where the choices are kept: the program's settings file of the user.
  static QSettings Settings();

 private:
  QAction* Add(const QString& text, const QString& key, std::function<void(bool)> apply);
};
