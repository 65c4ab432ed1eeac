// The real window shown on Qt's offscreen platform, driven by a person's
// input through Qt Test, with everything the soak needs to judge it: who
// made each move (seen through the board's events, chained before the
// window's own handlers), the game replayed beside it, a model of when the
// computer may and must move, and the invariants checked after every action.
#pragma once

#include <QtCore/qnamespace.h>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ChessPrg/form1.h"
#include "tests/soak/shadowgame.h"
#include "tests/soak/soakrun.h"

class QWidget;

namespace soak {

enum class Mover { Person, BuiltIn, Custom };

// Whether the built-in engine may deliver a move: it runs pass after pass;
// it has been stopped and must stay silent; or the custom engine has been
// chosen while it was in a pass, which may still end with its move.
enum class BuiltInState { Running, Stopped, Draining };

struct SoakFigures {
  std::uint64_t Actions = 0;
  std::uint64_t PersonMoves = 0;
  std::uint64_t BuiltInMoves = 0;
  std::uint64_t CustomMoves = 0;
  std::uint64_t ExternalMoves = 0;
  std::uint64_t TypedMoves = 0;
  std::uint64_t GamesLoaded = 0;
  std::uint64_t OtherMessages = 0;
  std::uint64_t OptionsToggled = 0;
  std::uint64_t Shortcuts = 0;
  std::uint64_t GamesEnded = 0;
  std::uint64_t Mates = 0;
  std::uint64_t BoxesShown = 0;
  std::uint64_t Reopened = 0;
  std::uint64_t PixelChecks = 0;
  std::size_t LongestGame = 0;
};

class WindowSoak {
 public:
  WindowSoak(std::uint32_t seed, ActionLog& log);
  ~WindowSoak();
  WindowSoak(const WindowSoak&) = delete;
  WindowSoak& operator=(const WindowSoak&) = delete;

  // ---- The window ---------------------------------------------------------
  // Creates and shows a window and chains the soak's hooks before its own.
  void Open();
  // Closes it as a person closes the program's window: the window and its
  // board go at once, whatever the engine is doing.
  void Close();
  void CountReopen() { ++FFigures.Reopened; }
  TForm1& Window() { return *FWindow; }
  TChessBrd& Board() { return *FWindow->ChessBrd1; }
  std::mt19937& Random() { return FRandom; }
  int Below(int n) { return n <= 1 ? 0 : int(FRandom() % unsigned(n)); }
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(FRandom) < p; }

  // ---- A person's input ---------------------------------------------------
  // The centre of a square on the board as it is drawn, in the board's
  // coordinates, give or take a few pixels.
  QPoint SquarePoint(Square s);
  // A left click at the middle of a control. The mouse leaving the board
  // on its way there, and the button's repaint, may already let the custom
  // engine move: whatever has to be read as the button's handler sees the
  // board is read by atRelease, called just before the handler. Returns
  // whether the button reported the click (a press that a game-end message
  // box interrupted is lost, as it is for a person).
  bool Click(QWidget* w, const std::function<void()>& atRelease = {});
  void Key(QWidget* w, int key);
  // The board's mouse, as Qt Test delivers it: a drag is a press, moves and
  // a release; Qt Test keeps track of the buttons held.
  void Press(Qt::MouseButton button, QPoint p);
  void MoveMouse(QPoint p);
  void Release(Qt::MouseButton button, QPoint p);
  // The event loop runs meanwhile, as it does while a person thinks.
  void Pause(int ms);
  // Every (from, to) the rules allow now.
  std::vector<std::pair<Square, Square>> LegalMoves() const;

  // Runs one action of the table and settles what it told the model.
  void RunAction(void (*action)(WindowSoak&));

  // ---- What an action tells the model --------------------------------------
  // The action ended in a StopThinking: stop button, navigation, new game.
  void StopsTheComputer();
  // The "Muovi" button: ComputerMove.
  void AsksTheComputer();
  // A radio group chose another player for a side: stop, then ComputerMove.
  void ChangesASide();
  // The engine drop-down chose the other engine.
  void ChoosesEngine();
  // The buttons that refresh the move list (back, forward, new).
  void RefreshesTheList() { FListStale = false; }
  // The action asks the board to show the position after this many
  // half-moves; it is shown if the game has it.
  void Navigates(long halfMoves) { FNavigation = halfMoves; }
  // "Nuovo": the game starts again.
  void StartsNewGame();
  // A drag whose outcome the soak can tell beforehand: nothing else can move
  // until it is over. Returns whether that holds now.
  bool QuietForDrag() const;
  // After a quiet drag: the person's move made by it, if any.
  std::optional<std::pair<Square, Square>> LastDropMove() const { return FDropMove; }
  void ForgetDrop() { FDropMove.reset(); }
  std::uint64_t PersonMoves() const { return FFigures.PersonMoves; }

  // A copy (clipboard) or save (file) of the game or of the position: what
  // loading it again must give.
  struct Copied {
    std::string Text;
    bool Pgn = true;
    std::string StartFen;
    std::vector<std::pair<Square, Square>> Moves;
    std::vector<char> Promotions;
    bool Finished = false;
    BoardState Shown;  // a FEN's position
  };
  Copied WhatACopyTakes(bool pgn) const;
  // The game with the position after `shown` half-moves.
  Copied GameAsShown(std::size_t shown) const;
  // Runs load (a paste, an open, a drop) and, when it reports that the
  // command ran, settles what the game loaded tells the model: the board
  // must hold exactly the copied game, shown at its end; a game still going
  // on goes on.
  void Loads(const Copied& copied, const std::function<bool()>& load);
  // A typed move is about to be entered: the move the entry will make.
  void Types(std::pair<Square, Square> move);
  // The entry has played it, as after a drop's release, or refused it (the
  // engine thread began to think just before Enter): then nothing changed.
  void TypingDone(bool played);
  // The path the save and open dialogs are answered with.
  QString GameFilePath() const;
  // What a copy or save of the game would give, kept by the last save.
  std::optional<Copied> Saved;
  // The first half-move the game can show, and its last.
  std::size_t FirstHalfMove() const { return FGame.First(); }
  std::size_t LastHalfMove() const { return FGame.Size(); }
  // A message other than a game's end is expected (bad input pasted): it is
  // counted, and its absence is a fault.
  void ExpectsRefusal() { FRefusals = 0; }
  std::uint64_t Refusals() const { return FRefusals; }
  void CountOption() { ++FFigures.OptionsToggled; }
  void CountShortcut() { ++FFigures.Shortcuts; }
  void Log(const std::string& line) { FLog.Add(line); }

  // Lets the event loop run until the computer has moved, when the model
  // says it must; a computer that does not is a fault.
  void WaitForTheComputer();

  // ---- Checks ---------------------------------------------------------------
  // After every action: the window answers, then every invariant.
  void AfterAction();
  void Fault(const std::string& what);
  bool Faulted() const { return FFaulted; }
  // A game-end message box is up, or has just been answered and its event
  // loop has not yet returned: what a person does now waits until it has.
  bool InMessageBox() const { return FInMessageBox; }
  std::string State() const;
  const SoakFigures& Figures() const { return FFigures; }

 private:
  void InstallHooks();
  void ResetModel();
  void OnMove(Square from, Square to);
  void OnMessage(const QString& text);
  void OnPromotion(Square from, Square to, char piece);
  void OnDrop(int x, int y);
  void SettleLoad(const Copied& copied);
  void AnswerMessageBox(int attempt);
  Mover Classify(Square from, Square to);
  bool ComputerToMove() const;
  bool ComputerMustMove() const;
  void ApplyNavigation();
  void CheckPosition();
  void CheckLists();
  void CheckControls();
  void CheckPixels();
  std::string Lines(const std::vector<std::string>& lines) const;

  std::mt19937 FRandom;
  ActionLog& FLog;
  std::unique_ptr<TForm1> FWindow;
  std::unique_ptr<TChessBrd> FPainter;  // draws the shown position afresh
  ShadowGame FGame;
  std::size_t FShown = 0;

  // Who may move now.
  BuiltInState FBuiltIn = BuiltInState::Running;
  bool FHalted = true;  // the custom engine stays silent until a person moves
  std::optional<std::pair<Square, Square>> FCustomAsked;
  bool FDropUnderWay = false;
  bool FTypedUnderWay = false;
  // The model before a typed move, for an entry that refuses it after all.
  BuiltInState FBuiltInBeforeTyping = BuiltInState::Running;
  bool FHaltedBeforeTyping = true;
  std::optional<std::pair<Square, Square>> FTyped;
  bool FLoading = false;
  // The copy that the load under way gives, settled when the window says
  // it has loaded it.
  std::optional<Copied> FPendingLoad;
  bool FLoadSettled = false;
  std::uint64_t FRefusals = 0;
  // The game that the finished-game message kept, shown at its end.
  Copied FFinished;
  // The drop's HumanMove has reached its ComputerMove: it has let the
  // custom engine speak and asked it.
  bool FDropAsked = false;
  Qt::MouseButton FReleasing = Qt::NoButton;
  Qt::MouseButtons FButtonsHeld;
  std::optional<std::pair<Square, Square>> FDropMove;
  std::optional<long> FNavigation;
  // The last move, for "never twice in a row for one side": cleared when
  // the game jumps (navigation, new game).
  std::optional<std::pair<Mover, bool>> FLastMove;
  std::uint64_t FComputerMoves = 0;

  // After a game-end message the list keeps the finished game until the
  // next refresh.
  bool FListStale = false;
  std::vector<std::string> FFinishedList;
  // Set by a move that ended a game, cleared by its message.
  bool FEndUnannounced = false;

  bool FInMessageBox = false;
  QStringList FMessages;
  bool FFaulted = false;
  SoakFigures FFigures;
};

}  // namespace soak
