// The dialog of the engines: each UCI engine listed with its time per move
// and, where the engine offers one, its Elo limit, and "Aggiungi motore…"
// to add a program by its path. Every change takes effect at once and is
// remembered.
#pragma once

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;
class QFileDialog;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class TEngineChoice;

class TEngineDialog : public QDialog {
 public:
  TEngineDialog(TEngineChoice& choice, QWidget* parent);

  // Shows the engines as they are listed now.
  void Refresh();
  // Shows the strength of the engine of that index in the list.
  void Select(int index);

  QListWidget* EngineList;
  QDoubleSpinBox* MoveTime;  // seconds
  QCheckBox* LimitStrength;
  QSpinBox* Elo;
  QLabel* Note;
  QPushButton* AddButton;
  QPushButton* CloseButton;

 private:
  void ShowEngine();
  void StrengthEdited();
  void ChooseProgram();

  TEngineChoice& FChoice;
  // The engine whose strength the controls show, -1 for none.
  int FShown = -1;
  bool FFilling = false;
};
