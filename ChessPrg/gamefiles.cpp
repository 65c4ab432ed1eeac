// The window's commands for games and positions as text.
#include "ChessPrg/gamefiles.h"

#include <QAction>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QSaveFile>
#include <algorithm>

#include "ChessBrd/notation/text.h"
#include "ChessPrg/form1.h"
#include "ChessPrg/gamechooser.h"

namespace {

// A file larger than this is no game collection a person opens by hand.
constexpr qint64 kLargestFile = 256ll * 1024 * 1024;

const char* const kFilter = "Partite PGN (*.pgn);;Tutti i file (*)";

QString Quoted(const QString& text) {
  return QString::fromUtf8("\u00ab") + text + QString::fromUtf8("\u00bb");
}

QAction* MakeAction(TForm1& window, const QString& text, const QKeySequence& keys) {
  auto* action = new QAction(text, &window);
  action->setShortcut(keys);
  action->setShortcutContext(Qt::WindowShortcut);
  window.addAction(action);
  return action;
}

// A FEN is one line of four to six fields whose first holds the ranks.
bool LooksLikeFen(const QString& text) {
  const QString line = text.trimmed();
  if (line.contains('\n') || line.contains('[') || line.count('/') != 7) return false;
  const qsizetype fields = line.split(' ', Qt::SkipEmptyParts).size();
  return fields >= 4 && fields <= 6;
}

}  // namespace

TGameFiles::TGameFiles(TForm1& window) : QObject(&window), FWindow(window) {
  FFolder = QDir::homePath();
  // The dialog adds ".pgn" to a name typed without it, so that its question
  // before overwriting a file is about the file that will be written.
  AskSaveFileName = [this](const QString& suggested) {
    QFileDialog dialog(&FWindow, "Salva partita", suggested, kFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix("pgn");
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };
  AskOpenFileName = [this](const QString& folder) {
    return QFileDialog::getOpenFileName(&FWindow, "Apri partita", folder, kFilter);
  };
  ChooseGame = [this](const std::vector<notation::PgnGameInfo>& games,
                      TGameChooser::TSource source) {
    TGameChooser chooser(&FWindow, games, source);
    return chooser.exec() == QDialog::Accepted ? chooser.ChosenIndex() : -1;
  };

  SaveAction = MakeAction(window, QString::fromUtf8("Salva partita\u2026"), QKeySequence::Save);
  OpenAction = MakeAction(window, QString::fromUtf8("Apri partita\u2026"), QKeySequence::Open);
  CopyFenAction = MakeAction(window, "Copia posizione (FEN)", QKeySequence::Copy);
  CopyPgnAction = MakeAction(window, "Copia partita (PGN)", QKeySequence("Ctrl+Shift+C"));
  PasteAction = MakeAction(window, "Incolla posizione o partita", QKeySequence::Paste);
  connect(SaveAction, &QAction::triggered, this, [this] { SaveGame(); });
  connect(OpenAction, &QAction::triggered, this, [this] { OpenGame(); });
  connect(CopyFenAction, &QAction::triggered, this, [this] { CopyFen(); });
  connect(CopyPgnAction, &QAction::triggered, this, [this] { CopyPgn(); });
  connect(PasteAction, &QAction::triggered, this, [this] { Paste(); });
}

void TGameFiles::AddMenuSection(QMenu& menu) const {
  for (QAction* action : {SaveAction, OpenAction, CopyFenAction, CopyPgnAction, PasteAction})
    menu.addAction(action);
}

void TGameFiles::Tell(const QString& text) const {
  FWindow.ShowMessage(text);
}

// ---- The game going out ---------------------------------------------------

notation::PgnGame TGameFiles::GamePlayedHere(const notation::GameRecord& record) const {
  notation::PgnRoster roster;
  roster.event = "Partita a Talvic Quadrilo";
  roster.date = QDate::currentDate().toString("yyyy.MM.dd").toStdString();
  roster.round.assign(1, '-');
  roster.white = FWindow.PlayerName(true).toStdString();
  roster.black = FWindow.PlayerName(false).toStdString();
  notation::PgnGame game;
  game.tags = roster.Tags();
  game.record = record;
  return game;
}

notation::PgnGame TGameFiles::PgnGameFor(const notation::GameRecord& record) const {
  if (!FOpened || FOpened->record.startFen != record.startFen) return GamePlayedHere(record);
  const std::vector<rules::Move>& loaded = FOpened->record.moves;
  const std::size_t common =
      std::mismatch(loaded.begin(), loaded.end(), record.moves.begin(), record.moves.end()).first -
      loaded.begin();
  if (common == loaded.size()) {
    // The loaded game, perhaps played on: a bare list of moves names no one,
    // so its players are who plays here, as they always were.
    notation::PgnGame game = FOpened->tags.empty() ? GamePlayedHere(record) : *FOpened;
    game.record = record;
    game.notes = FOpened->notes;
    // Moves played after its end undo how it ended; the board says how it
    // stands now.
    game.result = record.moves.size() == loaded.size() ? FOpened->result : "*";
    return game;
  }
  // A move replaced the loaded ones from there on: the tags told of a game
  // that never had these moves (its players, their ratings, the day and the
  // place, the opening), so the new game has the tags of one played here.
  // What was said about the moves before still holds.
  notation::PgnGame game = GamePlayedHere(record);
  game.notes.assign(
      FOpened->notes.begin(),
      FOpened->notes.begin() + std::ptrdiff_t(std::min(common + 1, FOpened->notes.size())));
  return game;
}

TGameFiles::Game TGameFiles::CurrentGame() const {
  if (FFinished) return *FFinished;
  const TChessBrd& board = *FWindow.ChessBrd1;
  Game game;
  game.pgn = PgnGameFor(board.Game());
  game.fen = board.Fen();
  return game;
}

void TGameFiles::KeepFinishedGame() {
  FFinished.reset();
  FFinished = CurrentGame();
  // The new game that follows has no part in what was loaded.
  FOpened.reset();
}

QString TGameFiles::PgnText() const {
  const Game game = CurrentGame();
  const notation::PgnWriting written = notation::WritePgn(game.pgn);
  if (!written.ok()) return {};
  return QString::fromStdString(written.text);
}

void TGameFiles::CopyFen() {
  QGuiApplication::clipboard()->setText(QString::fromStdString(CurrentGame().fen));
}

void TGameFiles::CopyPgn() {
  const QString text = PgnText();
  if (text.isEmpty()) {
    Tell("La partita non si può scrivere in PGN.");
    return;
  }
  QGuiApplication::clipboard()->setText(text);
}

// While the board is busy the commands that load a game or open a dialog
// do nothing, as the other keys: a game loaded would change the board under
// the held piece, whose drop would then play on in that game, and a dialog
// would take the mouse, and the drop with it, leaving the piece on the
// pointer.
void TGameFiles::SaveGame() {
  if (FWindow.ChessBrd1->Busy()) return;
  const QString suggested = QDir(FFolder).filePath(
      "partita-" + QDateTime::currentDateTime().toString("yyyy-MM-dd-HHmm") + ".pgn");
  QString path = AskSaveFileName(suggested);
  if (path.isEmpty()) return;
  if (QFileInfo(path).suffix().isEmpty()) path += ".pgn";
  SaveFile(path);
}

// The text goes to a temporary file beside the target, which replaces the
// target only once it is complete.
bool TGameFiles::SaveFile(const QString& path) {
  const QString text = PgnText();
  if (text.isEmpty()) {
    Tell("La partita non si può scrivere in PGN.");
    return false;
  }
  QSaveFile file(path);
  const QByteArray bytes = text.toUtf8();
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    Tell("Impossibile salvare la partita in " + Quoted(QDir::toNativeSeparators(path)) +
         ": il file non si può scrivere.");
    return false;
  }
  FFolder = QFileInfo(path).absolutePath();
  return true;
}

// ---- Games coming in --------------------------------------------------------

void TGameFiles::OpenGame() {
  if (FWindow.ChessBrd1->Busy()) return;
  const QString path = AskOpenFileName(FFolder);
  if (!path.isEmpty()) OpenFile(path);
}

bool TGameFiles::OpenFile(const QString& path) {
  const QString shown = Quoted(QDir::toNativeSeparators(path));
  const QFileInfo info(path);
  if (!info.exists()) {
    Tell("Impossibile aprire " + shown + ": il file non esiste.");
    return false;
  }
  if (info.size() > kLargestFile) {
    Tell("Impossibile aprire " + shown + ": il file è troppo grande (più di 256 MB).");
    return false;
  }
  QFile file(path);
  if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
    Tell("Impossibile aprire " + shown + ": il file non si può leggere.");
    return false;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    Tell("Impossibile aprire " + shown + ": il file non si può leggere.");
    return false;
  }
  if (bytes.contains('\0')) {
    Tell("Il file " + shown + " non è un file di testo: non contiene partite PGN.");
    return false;
  }
  FFolder = info.absolutePath();
  return LoadText(notation::TextToUtf8(std::string_view(bytes.constData(), bytes.size())),
                  "Il file " + shown, TGameChooser::TSource::File);
}

void TGameFiles::Paste() {
  if (FWindow.ChessBrd1->Busy()) return;
  const QString text = QGuiApplication::clipboard()->text();
  if (text.trimmed().isEmpty()) {
    Tell("Gli appunti non contengono una posizione FEN né una partita PGN.");
    return;
  }
  if (LooksLikeFen(text)) {
    notation::PgnGame game;
    game.record.startFen = text.trimmed().toStdString();
    LoadRecord(game, false);
    return;
  }
  LoadText(text.toStdString(), "Il testo degli appunti", TGameChooser::TSource::Clipboard);
}

bool TGameFiles::LoadText(const std::string& text, const QString& named,
                          TGameChooser::TSource source) {
  const std::vector<notation::PgnGameInfo> games = notation::IndexPgn(text);
  if (games.empty()) {
    Tell(named + " non contiene partite PGN.");
    return false;
  }
  int chosen = 0;
  if (games.size() > 1) {
    chosen = ChooseGame(games, source);
    if (chosen < 0 || chosen >= int(games.size())) return false;
  }
  const notation::PgnReading reading = notation::ReadPgnGame(text, games[std::size_t(chosen)]);
  if (!reading.ok()) {
    Tell(QString::fromStdString(reading.error->Message()));
    return false;
  }
  return LoadRecord(reading.game, true);
}

// The board replays the game with the window's answers to its events held
// back: a game that ends in mate must not bring the message and a new game.
// Then the list shows the game, and a game that goes on goes on as after
// any move; one whose text says it ended (a resignation, a draw agreed)
// waits for a move, so that a game opened and saved again comes out as it
// went in.
bool TGameFiles::LoadRecord(const notation::PgnGame& game, bool keep) {
  TChessBrd& board = *FWindow.ChessBrd1;
  const TMoveEvent legal = std::exchange(board.OnLegalMove, nullptr);
  const TMoveEvent mate = std::exchange(board.OnMate, nullptr);
  const TNotifyEvent draw = std::exchange(board.OnDraw, nullptr);
  const std::optional<std::string> refused = board.LoadGame(game.record);
  board.OnLegalMove = legal;
  board.OnMate = mate;
  board.OnDraw = draw;
  if (refused) {
    Tell(QString::fromStdString(*refused));
    return false;
  }
  // A bare position has nothing of its own to keep.
  if (keep) {
    FOpened = game;
  } else {
    FOpened.reset();
  }
  FWindow.UpdateListBox();
  if (OnLoaded) OnLoaded();
  // A played game ends at its third repetition with a message and a new
  // game; a loaded one stays on the board, where it would take no move and
  // say nothing of why. (The computer is not asked there either.)
  if (board.ThreefoldReached())
    Tell(QString::fromUtf8(
        "La partita finisce con la terza ripetizione della posizione: è patta, e da qui nessuna "
        "mossa è permessa. Si può tornare indietro e giocare un'altra mossa."));
  if (game.result == "*" && notation::ResultOf(game.record) == "*") board.ContinueGame();
  return true;
}
