// The window's commands for games and positions as text: save and open PGN
// files, copy the position as FEN or the game as PGN, paste either. Each is
// a QAction of the window with its shortcut, and the same actions make up
// the first section of the move list's context menu.
//
// A finished game is never lost: from the mate or draw message until the
// move list is next refreshed (it keeps showing the finished game until
// then), saving and copying take that game, with its result, though the
// board already holds a new one.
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

  // Called by the window's answers to mate and draw, and by every refresh of
  // the move list.
  void KeepFinishedGame();
  void ForgetFinishedGame() { FFinished.reset(); }
  bool HoldsFinishedGame() const { return FFinished.has_value(); }

 private:
  struct Game {
    notation::GameRecord record;
    std::string fen;  // of the position the game ends in
    notation::PgnRoster roster;
  };
  Game CurrentGame() const;
  notation::PgnRoster RosterFor(const notation::GameRecord& record) const;
  // A PGN text (UTF-8); `named` names where it came from in a message.
  bool LoadText(const std::string& text, const QString& named, TGameChooser::TSource source);
  bool LoadRecord(const notation::PgnGame& game);
  void Tell(const QString& text) const;

  TForm1& FWindow;
  std::optional<Game> FFinished;
  // The game last opened or pasted, whose tags a save keeps as long as the
  // board's game still begins with it.
  std::optional<notation::PgnGame> FOpened;
  QString FFolder;
};
