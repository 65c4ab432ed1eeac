// The window's commands for games and positions as text: save and open PGN
// files, copy the position as FEN or the game as PGN, paste either. Each is
// a QAction of the window with its shortcut, and the same actions make up
// the first section of the move list's context menu.
//
// A finished game is never lost: from the mate or draw message until the
// move list is next refreshed (it keeps showing the finished game until
// then), saving and copying take that game, with its result, though the
// board already holds a new one.
//
// Nor is a game opened or pasted: while the board's game is that game,
// saving and copying write its tags, its result, its comments, its NAGs and
// its variations. Played on past its end it keeps its tags and takes the
// board's result. A move that replaces some of its moves makes a new game,
// written as one played here, which keeps only the comments, NAGs and
// variations of the moves before that one: the variations of the move
// replaced were other moves in its place, and go with it.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "ChessBrd/notation/pgn.h"
#include "ChessPrg/gamechooser.h"

class QAction;
class QMenu;
class TForm1;

class TGameFiles : public QObject {
 public:
  explicit TGameFiles(TForm1& window);

  // ---- Hooks: the real program asks the person; tests answer at once ----
  // The file to save to, starting from a suggested path; empty to cancel.
  std::function<QString(const QString& suggested)> AskSaveFileName;
  // The file to open, starting in a folder; empty to cancel.
  std::function<QString(const QString& folder)> AskOpenFileName;
  // The index of the game to open among several, -1 to cancel.
  std::function<int(const std::vector<notation::PgnGameInfo>& games, TGameChooser::TSource source)>
      ChooseGame;
  // A game or position has been loaded and the move list shows it; called
  // before the computer is asked to go on with it.
  std::function<void()> OnLoaded;

  QAction* SaveAction;
  QAction* OpenAction;
  QAction* CopyFenAction;
  QAction* CopyPgnAction;
  QAction* PasteAction;
  // Adds the five commands to a menu (the move list's context menu).
  void AddMenuSection(QMenu& menu) const;

  void SaveGame();
  void OpenGame();
  void CopyFen();
  void CopyPgn();
  void Paste();
  // Opens a PGN file: its only game, or the one chosen among several. Any
  // fault is said in one message and leaves the board as it was.
  bool OpenFile(const QString& path);
  bool SaveFile(const QString& path);
  // The game as its PGN text, the finished one while it is kept.
  QString PgnText() const;

  // Called by the window's answers to mate and draw, before the new game;
  // the loaded game, if the finished one was it, is forgotten.
  void KeepFinishedGame();
  // Called by every refresh of the move list.
  void ForgetFinishedGame() { FFinished.reset(); }
  bool HoldsFinishedGame() const { return FFinished.has_value(); }
  // Called by "Nuovo": what was loaded has no part in the new game.
  void ForgetLoadedGame() { FOpened.reset(); }

 private:
  struct Game {
    notation::PgnGame pgn;
    std::string fen;  // of the position the game ends in
  };
  Game CurrentGame() const;
  // The board's game as it is written: the loaded one while it lasts.
  notation::PgnGame PgnGameFor(const notation::GameRecord& record) const;
  // Tags for a game played here: its players are who plays each side now.
  notation::PgnGame GamePlayedHere(const notation::GameRecord& record) const;
  // A PGN text (UTF-8); `named` names where it came from in a message.
  bool LoadText(const std::string& text, const QString& named, TGameChooser::TSource source);
  // `keep`: the game's tags, result and notes are kept for saving it again.
  bool LoadRecord(const notation::PgnGame& game, bool keep);
  void Tell(const QString& text) const;

  TForm1& FWindow;
  std::optional<Game> FFinished;
  // The game last opened or pasted, as it was read, until a new game or a
  // position takes its place.
  std::optional<notation::PgnGame> FOpened;
  QString FFolder;
};
