// TForm1: the program's one window, a thin shell around the board. It
// creates the board, writes the user's choices into its properties, calls
// its operations for the buttons, shows its move list and answers its
// game-end events with a message and a new game. Its own computer opponent
// plays random legal moves.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "ChessBrd/game/chessbrd.h"
#include "ChessPrg/helpviewer.h"
#include "ChessPrg/movelist.h"
#include "ChessPrg/randomgen.h"
#include "ChessPrg/trace.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class BoardKeys;
class DisplayOptions;
class TEngineChoice;

class QPushButton;
class QSpinBox;
class TImage;
class TRadioGroup;
class TGameFiles;

class TForm1 : public QWidget {
 public:
  // programFolder: where "bg001.bmp", "bg002.bmp" and "chess.hlp" are looked
  // for, with a trailing separator; by default the program's own folder.
  explicit TForm1(QWidget* parent = nullptr, const QString& programFolder = QString());
  ~TForm1() override;

  // The client area's fixed size, in the window's own pixels.
  static QSize ClientSize() { return QSize(576, 438); }

  // Shows a modal information message with an OK button. The real program
  // shows a message box; tests replace it so that nothing waits for a click.
  std::function<void(const QString& text)> ShowMessage;

  // The window's board; owned by the window like its controls.
  TChessBrd* ChessBrd1 = nullptr;

  // ---- Controls -----------------------------------------------------------
  QLabel* Label7;
  TRadioGroup* RadioGroup1;
  QCheckBox* CheckBoxWhiteOnTop;
  QLabel* Label3;
  QCheckBox* CheckBoxCoords;
  QSpinBox* SpinEdit1;
  QCheckBox* CheckBoxLines;
  QLabel* Label1;
  TMoveList* ListBox1;
  TRadioGroup* RadioGroup2;
  QComboBox* ComboBox1;
  QLabel* Label2;
  QComboBox* ComboBox2;
  QLabel* Label4;
  QPushButton* ButtonBack;
  QPushButton* ButtonStop;
  QPushButton* ButtonForward;
  QPushButton* ButtonMove;
  QPushButton* Buttonnew;
  QPushButton* Button1;
  QLabel* Label5;
  TImage* ImageFr40;
  TImage* ImageCm36;

  THelpSystem& Help() { return FHelp; }
  // The keyboard's shortcuts and the entry for typed moves; the board's
  // display options.
  BoardKeys& Keys() { return *FKeys; }
  DisplayOptions& Options() { return *FOptions; }
  const TRandomGenerator& Random() const { return FRandom; }

  // ---- Handlers of the controls -------------------------------------------
  void ButtonBackClick();
  void ButtonStopClick();
  void ButtonForwardClick();
  void ButtonMoveClick();
  void ButtonnewClick();
  void Button1Click();
  void RadioGroup1Click();
  void RadioGroup2Click();
  void CheckBoxWhiteOnTopClick();
  void CheckBoxCoordsClick();
  void CheckBoxLinesClick();
  void ListBox1Click();
  void ComboBox1Change();
  void ComboBox2Change();
  void SpinEdit1Change();

  // ---- Handlers of the board's events -------------------------------------
  void ChessBrd1LegalMove(TObject* Sender, Square oldSq, Square newSq);
  void ChessBrd1Mate(TObject* Sender, Square oldSq, Square newSq);
  void ChessBrd1Draw(TObject* Sender);
  void ChessBrd1CalculateMove(TObject* Sender, Square& oldsq, Square& newsq);
  void ChessBrd1EngineFault(TObject* Sender, const TEngineFault& fault);

  void UpdateListBox();

  // Appends a line to the trace, when one is being written.
  void TraceLine(const QString& text) { FTrace.Line(text); }

  // ---- Beyond the specified window (form1_commands.cpp) ------------------
  // Saving, opening, copying and pasting games and positions; its actions
  // carry the window's shortcuts.
  TGameFiles* GameFiles = nullptr;
  // The UCI engines of "Motore:" after its two own entries, and their
  // dialog (Ctrl+E, or the move list's context menu).
  TEngineChoice* EngineChoice = nullptr;
  // The move list's context menu (right button) is built from these
  // sections, in order, with a separator between two; a feature adds its
  // own with one push_back.
  std::vector<std::function<void(QMenu&)>> ListMenuSections;
  // The menu as last shown, nullptr before.
  QMenu* ListMenu = nullptr;
  void ShowListMenu(const QPoint& globalPos);
  // Opens a PGN file, as the command line and a dropped file do.
  bool OpenGameFile(const QString& path);
  // Who plays a side, as a saved game names them: "Umano", or the engine.
  QString PlayerName(bool white) const;
  QString EngineName() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateControls();
  void SetTabOrder();
  void ConnectControls();
  void FormCreate();
  void CentreOnScreen();
  // What the window offers beyond its controls as first drawn: sharper
  // piece sets, the keyboard, display options, the move list's menu and
  // names for assistive technology (form1_extras.cpp).
  void CreateExtras();
  void TraceControls();
  void CreateGameCommands();
  void CreateEngineChoice();
  bool AnyLegalMoveForRandomEngine() const;

  QString FProgramFolder;
  THelpSystem FHelp;
  TRandomGenerator FRandom;
  TTrace FTrace;
  bool FShownOnce = false;
  BoardKeys* FKeys = nullptr;
  DisplayOptions* FOptions = nullptr;
};
