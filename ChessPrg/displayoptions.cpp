#include "ChessPrg/displayoptions.h"

#include <QAction>
#include <QMenu>
#include <QSettings>

#include "ChessBrd/game/chessbrd.h"

DisplayOptions::DisplayOptions(TChessBrd& board, QObject* parent) : QObject(parent) {
  TChessBrd* b = &board;
  HighlightLastMove = Add("Evidenzia l'ultima mossa", "display/highlightLastMove",
                          [b](bool on) { b->SetHighlightLastMove(on); });
  HighlightCheck = Add("Evidenzia lo scacco", "display/highlightCheck",
                       [b](bool on) { b->SetHighlightCheck(on); });
  SlowGlide = Add("Animazione lenta", "display/slowGlide",
                  [b](bool on) { b->SetGlideDuration(on ? kSlowGlideMs : 0); });
}

QSettings DisplayOptions::Settings() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, "talvic-quadrilo",
                   "talvic-quadrilo");
}

// Only an option remembered as on touches the board at start, so that with
// every option off the board starts exactly as it always does. The settings
// file is written only when the person changes an option.
QAction* DisplayOptions::Add(const QString& text, const QString& key,
                             std::function<void(bool)> apply) {
  auto* action = new QAction(text, this);
  action->setCheckable(true);
  action->setChecked(Settings().value(key, false).toBool());
  if (action->isChecked()) apply(true);
  connect(action, &QAction::toggled, this, [key, apply](bool on) {
    Settings().setValue(key, on);
    apply(on);
  });
  return action;
}

void DisplayOptions::AppendTo(QMenu& menu) const {
  menu.addAction(HighlightLastMove);
  menu.addAction(HighlightCheck);
  menu.addAction(SlowGlide);
}
