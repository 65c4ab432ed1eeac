// The commands for games and positions as text, driven as a person drives
// them: shortcuts on a shown window whatever control has the focus, the
// move list's context menu, the chooser, a dropped file, the command line's
// file; every bad input with its message.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTimer>
#include <QTableWidget>
#include <QTest>
#include <QUrl>

#include "ChessBrd/notation/pgn.h"
#include "ChessPrg/gamechooser.h"
#include "ChessPrg/gamefiles.h"
#include "ChessPrg/typedmove.h"
#include "tests/window/windowfixture.h"

namespace {

const char* const kThreeGames =
    "[Event \"Torneo\"]\n[White \"Rossi\"]\n[Black \"Bianchi\"]\n[Result \"1-0\"]\n"
    "[Date \"2024.03.01\"]\n\n1. e4 e5 2. Qh5 Nc6 3. Bc4 Nf6 4. Qxf7# 1-0\n\n"
    "[Event \"Torneo\"]\n[White \"Verdi\"]\n[Black \"Neri\"]\n[Result \"*\"]\n\n"
    "1. d4 {la partita di donna} d5 2. c4 (2. Nf3) e6 *\n\n"
    "[Event \"Lampo\"]\n[White \"Gialli\"]\n[Black \"Blu\"]\n[Result \"0-1\"]\n\n"
    "1. f3 e5 2. g4 Qh4# 0-1\n";

class GameFilesTest : public WindowTest {
 protected:
  // A shown, active window whose dialogs answer at once.
  void OpenShown() {
    Open();
    BothHuman();
    Files().AskSaveFileName = [this](const QString& suggested) {
      Suggested = suggested;
      return SaveAnswer;
    };
    Files().AskOpenFileName = [this](const QString&) { return OpenAnswer; };
    Files().ChooseGame = [this](const std::vector<notation::PgnGameInfo>& games,
                                TGameChooser::TSource) {
      Offered = games;
      return ChooseAnswer;
    };
    Window->show();
    QApplication::setActiveWindow(Window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
  }
  TGameFiles& Files() { return *Window->GameFiles; }
  QString Write(const QString& name, const QByteArray& bytes) {
    QFile file(Folder() + name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return Folder() + name;
  }
  static QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Presses keys where the focus is, as the keyboard does.
  static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  }
  static QString Clipboard() { return QGuiApplication::clipboard()->text(); }
  QPoint Centre(Square s) const {
    const int size = Window->ChessBrd1->SizeOfSquare();
    const int border = Window->ChessBrd1->SizeOfBorder();
    return QPoint(border + (TChessBrd::ColOf(s) - 1) * size + size / 2,
                  border + (8 - TChessBrd::RowOf(s)) * size + size / 2);
  }
  static void SetClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }

  QString SaveAnswer, OpenAnswer, Suggested;
  int ChooseAnswer = -1;
  std::vector<notation::PgnGameInfo> Offered;
};

TEST_F(GameFilesTest, CopyShortcutsWorkWhateverControlHasTheFocus) {
  OpenShown();
  Play({{E2, E4}, {E7, E5}});
  const QString fen = QString::fromStdString(Board().Fen());
  for (QWidget* w : std::initializer_list<QWidget*>{
           Window->ButtonBack, Window->ButtonForward, Window->Buttonnew, Window->ListBox1,
           Window->RadioGroup1->Item(0), Window->CheckBoxWhiteOnTop, Window->ComboBox1,
           Window->CheckBoxLines, Window->ButtonStop, Window->ComboBox2, Window->ButtonMove,
           Window->Button1}) {
    w->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), w) << w->objectName().toStdString();
    SetClipboard("vuoto");
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), fen) << w->objectName().toStdString();
    SetClipboard("vuoto");
    Press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(Clipboard().endsWith("1. e4 e5 *\n")) << w->objectName().toStdString();
  }
  // With a line chosen in the list too.
  Window->ListBox1->setFocus();
  Window->ListBox1->setCurrentRow(1);
  SetClipboard("vuoto");
  Press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Clipboard(), fen);
  // The spin edit's own text editing keeps its copy and paste.
  Window->SpinEdit1->setFocus();
  Window->SpinEdit1->selectAll();
  SetClipboard("vuoto");
  Press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Clipboard(), "3");
  // The list kept its lines: its own copy did not run, nor a click.
  EXPECT_EQ(ListLines().size(), 2);
  EXPECT_EQ(QString::fromStdString(Board().Fen()), fen);
}

TEST_F(GameFilesTest, CtrlSSavesTheGameAsPgnUnderANameFromTheDate) {
  OpenShown();
  Play({{E2, E4}, {C7, C5}, {G1, F3}});
  SaveAnswer = Folder() + "mia";  // no extension: .pgn is added
  Window->ListBox1->setFocus();
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(
      QRegularExpression("/partita-\\d{4}-\\d\\d-\\d\\d-\\d{4}\\.pgn$").match(Suggested).hasMatch())
      << Suggested.toStdString();
  const QByteArray saved = Read(Folder() + "mia.pgn");
  const std::vector<notation::PgnReading> games = notation::ReadPgn(saved.toStdString());
  ASSERT_EQ(games.size(), 1u);
  ASSERT_TRUE(games[0].ok());
  EXPECT_EQ(games[0].game.record, Board().Game());
  EXPECT_EQ(games[0].game.Tag("White"), "Umano");
  EXPECT_EQ(games[0].game.Tag("Black"), "Umano");
  EXPECT_EQ(games[0].game.Tag("Result"), "*");
  EXPECT_TRUE(Messages.isEmpty());
  // No temporary file stays behind.
  EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList{"mia.pgn"});

  // The players are who plays each side; the engines by their names.
  Window->RadioGroup1->Item(1)->click();
  EXPECT_NE(Files().PgnText().indexOf("[Black \"Olvek\"]"), -1);
  Window->ComboBox2->setCurrentIndex(1);
  EXPECT_NE(Files().PgnText().indexOf("[Black \"Casuale\"]"), -1);
  EXPECT_NE(Files().PgnText().indexOf("[White \"Umano\"]"), -1);

  // A place that cannot be written is said, and nothing is written.
  SaveAnswer = Folder() + "manca/partita.pgn";
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Messages, QStringList{QString::fromUtf8("Impossibile salvare la partita in «") +
                                  QDir::toNativeSeparators(SaveAnswer) +
                                  QString::fromUtf8("»: il file non si può scrivere.")});
  // Cancelling the dialog does nothing.
  Messages.clear();
  SaveAnswer.clear();
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(Messages.isEmpty());
}

// The real save dialog, answered as a person answers it: a name typed
// without ".pgn" is saved with it, so it is that file whose overwriting the
// dialog has the person confirm.
TEST_F(GameFilesTest, TheSaveDialogAsksBeforeANameWithoutExtensionOverwritesItsFile) {
  Open();
  BothHuman();
  Window->show();
  QApplication::setActiveWindow(Window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
  Play({{E2, E4}});
  const QByteArray kept = "[Event \"Da tenere\"]\n\n1. c4 *\n";
  const QString path = Write("mia.pgn", kept);

  QStringList questions;
  bool replace = false;
  bool typed = false;
  QTimer person;
  QObject::connect(&person, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      questions << box->text();
      box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      if (typed) {
        // Still open after "No": the person gives up.
        dialog->reject();
        return;
      }
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      if (name == nullptr) return;
      typed = true;
      name->setText(Folder() + "mia");
      // Queued: the question runs its own event loop, which must find this
      // timer free to answer it.
      QMetaObject::invokeMethod(
          name, [name] { QTest::keyClick(name, Qt::Key_Return); }, Qt::QueuedConnection);
    }
  });
  person.start(20);
  // The window is active again once the dialog has gone.
  const auto save = [&] {
    QApplication::setActiveWindow(Window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    QTest::keyClick(Window.get(), Qt::Key_S, Qt::ControlModifier);
  };
  save();
  EXPECT_EQ(questions.size(), 1);
  EXPECT_NE(questions.value(0).indexOf("mia.pgn"), -1) << questions.value(0).toStdString();
  EXPECT_EQ(Read(path).toStdString(), kept.toStdString());
  EXPECT_FALSE(QFile::exists(Folder() + "mia"));

  // Confirmed, the file is replaced by the game.
  questions.clear();
  typed = false;
  replace = true;
  save();
  person.stop();
  EXPECT_EQ(questions.size(), 1);
  EXPECT_TRUE(Read(path).endsWith("1. e4 *\n")) << Read(path).toStdString();
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
}

TEST_F(GameFilesTest, CtrlOWithSeveralGamesOffersTheChooserAndLoadsTheChosen) {
  OpenShown();
  OpenAnswer = Write("tre.pgn", kThreeGames);
  ChooseAnswer = 1;
  Window->ButtonBack->setFocus();
  Press(Qt::Key_O, Qt::ControlModifier);
  ASSERT_EQ(Offered.size(), 3u);
  EXPECT_EQ(Offered[0].white, "Rossi");
  EXPECT_EQ(Offered[0].black, "Bianchi");
  EXPECT_EQ(Offered[0].result, "1-0");
  EXPECT_EQ(Offered[0].date, "2024.03.01");
  EXPECT_EQ(Offered[2].event, "Lampo");
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
  EXPECT_EQ(ListLines(), (QStringList{"1. D2-D4", QString(14, ' ') + "D7-D5", "2. C2-C4",
                                      QString(14, ' ') + "E7-E6"}));
  EXPECT_EQ(Board().Fen(), "rnbqkbnr/ppp2ppp/4p3/3p4/2PP4/8/PP2PPPP/RNBQKBNR w KQkq - 0 3");
  // Saving it again keeps its own players.
  EXPECT_NE(Files().PgnText().indexOf("[White \"Verdi\"]"), -1);

  // A cancelled choice leaves the board as it was.
  ChooseAnswer = -1;
  Press(Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(ListLines().size(), 4);
  EXPECT_EQ(Board().Fen(), "rnbqkbnr/ppp2ppp/4p3/3p4/2PP4/8/PP2PPPP/RNBQKBNR w KQkq - 0 3");
}

TEST_F(GameFilesTest, ALoadedGameIsNavigatedAsAGamePlayedByHand) {
  OpenShown();
  ASSERT_TRUE(Window->OpenGameFile(Write("uno.pgn", "1. e4 e5 2. Nf3 Nc6 3. Bb5 *\n")));
  ASSERT_EQ(ListLines().size(), 5);
  const std::string last = Board().Fen();
  Window->ButtonBack->click();
  EXPECT_EQ(Board().Fen(), "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  Window->ButtonForward->click();
  EXPECT_EQ(Board().Fen(), last);
  Window->ListBox1->setCurrentRow(0);
  Window->ListBox1Click();
  EXPECT_EQ(Board().Fen(), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
  // A move from there replaces the rest, as by hand.
  ASSERT_TRUE(Board().HumanMove(C7, C5));
  EXPECT_EQ(ListLines(), (QStringList{"1. E2-E4", QString(14, ' ') + "C7-C5"}));
}

TEST_F(GameFilesTest, TheComputerAnswersALoadedGameWhenItIsToMove) {
  OpenShown();
  Window->RadioGroup1->Item(1)->click();  // the built-in engine plays Black
  ASSERT_TRUE(Window->OpenGameFile(Write("uno.pgn", "1. e4 e5 2. Nf3 *\n")));
  EXPECT_TRUE(QTest::qWaitFor([&] { return ListLines().size() == 4; }, 10000));
  EXPECT_TRUE(Board().WhiteToMove());

  // The random engine answers at once, as after any move.
  Window->ComboBox2->setCurrentIndex(1);
  ASSERT_TRUE(Window->OpenGameFile(Write("due.pgn", "1. d4 d5 2. c4 *\n")));
  EXPECT_EQ(ListLines().size(), 4);
  EXPECT_TRUE(Board().WhiteToMove());
}

TEST_F(GameFilesTest, AGameThatEndsInMateLoadsWithoutTheMessageOrANewGame) {
  OpenShown();
  ChooseAnswer = 0;
  ASSERT_TRUE(Window->OpenGameFile(Write("tre.pgn", kThreeGames)));
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_EQ(ListLines().size(), 7);
  EXPECT_EQ(Board().Fen(), "r1bqkb1r/pppp1Qpp/2n2n2/4p3/2B1P3/8/PPPP1PPP/RNB1K1NR b KQkq - 0 4");
  EXPECT_NE(Files().PgnText().indexOf("4. Qxf7# 1-0"), -1);
}

// The game read from a text, for comparing with what the window writes.
notation::PgnGame ReadOne(const std::string& text) {
  const std::vector<notation::PgnReading> games = notation::ReadPgn(text);
  EXPECT_EQ(games.size(), 1u) << text;
  EXPECT_TRUE(!games.empty() && games[0].ok()) << text;
  return games.empty() ? notation::PgnGame{} : games[0].game;
}

// Opened and saved again, or copied, unchanged: stepping through the game
// and clicking its lines change nothing of what goes out.
TEST_F(GameFilesTest, AGameOpenedIsSavedAndCopiedWithItsTagsResultAndNotes) {
  OpenShown();
  const struct {
    const char* name;
    const char* text;
    const char* result;
    std::size_t notes;  // half-moves with something said after them
  } cases[] = {
      {"Mate",
       "[Event \"Torneo di prova\"]\n[Site \"Roma\"]\n[Date \"2024.05.01\"]\n[Round \"3\"]\n"
       "[White \"Rossi, Mario\"]\n[Black \"Bianchi, Luca\"]\n[Result \"1-0\"]\n[ECO \"C20\"]\n"
       "[WhiteElo \"2250\"]\n\n1. e4 {buona} e5 2. Qh5 Nc6 3. Bc4 Nf6?? 4. Qxf7# 1-0\n",
       "1-0", 2},
      {"Resigned",
       "[Black \"Bianchi, Luca\"]\n[TimeControl \"40/7200\"]\n[White \"Rossi, Mario\"]\n"
       "[Annotator \"Verdi\"]\n[Event \"Torneo\"]\n[Result \"1-0\"]\n\n"
       "{Una lezione} 1. d4 d5 2. c4 $1 e6 3. Nc3 Nf6 ; la difesa\n4. Bg5 $14 1-0\n",
       "1-0", 4},
      {"WhiteResigned",
       "[Event \"Lampo\"]\n[BlackElo \"1980\"]\n\n1. f4 e5 2. fxe5 d6 {il gambetto From} 0-1\n",
       "0-1", 1},
      {"AgreedDraw", "[Result \"1/2-1/2\"]\n[Round \"7.2\"]\n\n1. e4 e5 2. Nf3 Nf6 $10 1/2-1/2\n",
       "1/2-1/2", 1},
      {"GoesOn",
       "[Date \"2023.??.??\"]\n[Event \"Studio\"]\n[Opening \"Italiana\"]\n\n"
       "1. e4 e5 (1... c5 {siciliana}) 2. Nf3 Nc6 3. Bc4 {la partita italiana} *\n",
       "*", 2},
      {"Analysed",
       "[Event \"Analisi\"]\n[Annotator \"Verdi\"]\n\n"
       "1. e4 (1. d4 d5) e5 2. Nf3 (2. Bc4 Nf6 (2... Bc5 3. Qg4) 3. d3) {la pi\xC3\xB9 comune}\n"
       "(2. f4 {il gambetto,\n di re}) Nc6 (2... d6 ; Philidor\n3. d4) 3. Bb5 *\n",
       "*", 3},
      {"SetUp",
       "[Event \"Finale\"]\n[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/4P3/4K3 w - - 0 40\"]\n\n"
       "40. Kd2 {opposizione} Kd7 41. Kd3 1/2-1/2\n",
       "1/2-1/2", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const notation::PgnGame opened = ReadOne(c.text);
    ASSERT_TRUE(Window->OpenGameFile(Write(QString(c.name) + ".pgn", c.text)));
    // Through the game and back to its end, by keys and by the list.
    Press(Qt::Key_Left, Qt::NoModifier);
    Press(Qt::Key_Home, Qt::NoModifier);
    Window->ListBox1->setCurrentRow(0);
    Window->ListBox1Click();
    Press(Qt::Key_End, Qt::NoModifier);
    SaveAnswer = Folder() + c.name + "-salvata.pgn";
    Press(Qt::Key_S, Qt::ControlModifier);
    SetClipboard("vuoto");
    Press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QByteArray saved = Read(SaveAnswer);
    EXPECT_EQ(Clipboard().toStdString(), saved.toStdString());
    const notation::PgnGame back = ReadOne(saved.toStdString());
    EXPECT_EQ(back.record, opened.record);
    EXPECT_EQ(back.result, c.result);
    EXPECT_EQ(opened.result, c.result);
    EXPECT_EQ(back.notes, opened.notes) << saved.toStdString();
    std::size_t noted = 0;
    for (const notation::PgnNote& note : back.notes) noted += !note.Empty();
    EXPECT_EQ(noted, c.notes);
    for (const notation::PgnTag& tag : opened.tags)
      EXPECT_EQ(back.Tag(tag.name), tag.value) << tag.name << "\n" << saved.toStdString();
    // Saved again as it was opened, it comes out the same.
    ASSERT_TRUE(Window->OpenGameFile(SaveAnswer));
    ASSERT_TRUE(Files().SaveFile(Folder() + c.name + "-ancora.pgn"));
    EXPECT_EQ(Read(Folder() + c.name + "-ancora.pgn").toStdString(), saved.toStdString());
  }
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
}

// A game that ended without a mate (a resignation, a draw agreed) is not
// played on by the computer when it is its move: opened and saved, it
// stays the game it was. "Muovi" plays on.
TEST_F(GameFilesTest, TheComputerDoesNotPlayOnAGameThatEndedByResignation) {
  OpenShown();
  Window->RadioGroup1->Item(1)->click();  // the built-in engine plays Black
  const std::string text =
      "[White \"Rossi\"]\n[Black \"Bianchi\"]\n[Result \"1-0\"]\n\n"
      "1. d4 d5 2. c4 e6 3. Nc3 Nf6 4. Bg5 1-0\n";
  ASSERT_TRUE(Window->OpenGameFile(Write("abbandono.pgn", QByteArray::fromStdString(text))));
  QTest::qWait(300);
  EXPECT_FALSE(Board().Thinking());
  EXPECT_EQ(ListLines().size(), 7);
  const notation::PgnGame back = ReadOne(Files().PgnText().toStdString());
  EXPECT_EQ(back.record, ReadOne(text).record);
  EXPECT_EQ(back.result, "1-0");
  EXPECT_EQ(back.Tag("Black"), "Bianchi");
  Window->ButtonMove->click();
  EXPECT_TRUE(QTest::qWaitFor([&] { return ListLines().size() == 8; }, 10000));
  // Played on, the game goes on: the board says how it stands.
  EXPECT_EQ(ReadOne(Files().PgnText().toStdString()).result, "*");
}

// Played on past its end, the game opened keeps its tags and its notes and
// takes the board's result; a move that replaces some of its moves makes a
// game played here, which keeps the notes of the moves before that one.
TEST_F(GameFilesTest, AMoveThatReplacesLoadedMovesMakesANewGame) {
  OpenShown();
  const std::string text =
      "[Event \"Torneo\"]\n[Site \"Roma\"]\n[White \"Rossi, Mario\"]\n[Black \"Bianchi, Luca\"]\n"
      "[Result \"1-0\"]\n[ECO \"C60\"]\n[WhiteElo \"2250\"]\n\n"
      "{Annotata} 1. e4 {buona} e5 2. Nf3 Nc6 $1 {solido} 3. Bb5 1-0\n";
  const notation::PgnGame opened = ReadOne(text);
  ASSERT_EQ(opened.notes.size(), 5u);
  ASSERT_TRUE(Window->OpenGameFile(Write("spagnola.pgn", QByteArray::fromStdString(text))));
  const auto copied = [&] {
    SetClipboard("vuoto");
    Press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    return ReadOne(Clipboard().toStdString());
  };

  ASSERT_TRUE(Board().HumanMove(A7, A6));
  notation::PgnGame game = copied();
  EXPECT_EQ(game.record.moves.size(), 6u);
  EXPECT_EQ(game.result, "*");
  EXPECT_EQ(game.notes, opened.notes);
  for (const notation::PgnTag& tag : opened.tags) {
    if (tag.name != "Result") {
      EXPECT_EQ(game.Tag(tag.name), tag.value) << tag.name;
    }
  }

  // From the position after 2. Nf3, another answer than 2... Nc6.
  Window->ListBox1->setCurrentRow(2);
  Window->ListBox1Click();
  ASSERT_TRUE(Board().HumanMove(D7, D6));
  game = copied();
  EXPECT_EQ(game.record.moves.size(), 4u);
  EXPECT_EQ(game.result, "*");
  EXPECT_EQ(game.Tag("White"), "Umano");
  EXPECT_EQ(game.Tag("Black"), "Umano");
  EXPECT_EQ(game.Tag("Event"), "Partita a Talvic Quadrilo");
  EXPECT_EQ(game.Tag("Site"), "?");
  EXPECT_EQ(game.Tag("ECO"), "");
  EXPECT_EQ(game.Tag("WhiteElo"), "");
  EXPECT_EQ(game.notes,
            std::vector<notation::PgnNote>(opened.notes.begin(), opened.notes.begin() + 2));

  // Back on the loaded moves by hand, it is the loaded game again.
  Window->ListBox1->setCurrentRow(2);
  Window->ListBox1Click();
  Play({{B8, C6}, {F1, B5}});
  game = copied();
  EXPECT_EQ(game.record, opened.record);
  EXPECT_EQ(game.result, "1-0");
  EXPECT_EQ(game.Tag("ECO"), "C60");
  EXPECT_EQ(game.notes, opened.notes);
}

// The variations go with the rest of a move's notes: a move that replaces
// a loaded one takes away the variations in its place and after it, and
// those of the moves before stay.
TEST_F(GameFilesTest, AMoveThatReplacesLoadedMovesKeepsTheVariationsBeforeIt) {
  OpenShown();
  const std::string text =
      "[Event \"Analisi\"]\n\n1. e4 e5 (1... c5 2. Nf3) 2. Nf3 (2. Bc4 {alfiere}) Nc6 "
      "(2... d6 3. d4) 3. Bb5 (3. Bc4) *\n";
  const notation::PgnGame opened = ReadOne(text);
  ASSERT_EQ(opened.notes.size(), 6u);
  ASSERT_TRUE(Window->OpenGameFile(Write("analisi.pgn", QByteArray::fromStdString(text))));
  // From the position after 2. Nf3, another answer than 2... Nc6.
  Window->ListBox1->setCurrentRow(2);
  Window->ListBox1Click();
  ASSERT_TRUE(Board().HumanMove(G8, F6));
  SetClipboard("vuoto");
  Press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  const std::string copied = Clipboard().toStdString();
  EXPECT_EQ(ReadOne(copied).notes,
            (std::vector<notation::PgnNote>{
                {}, {}, {{}, {}, {{"1... c5 2. Nf3"}}}, {{}, {}, {{"2. Bc4 {alfiere}"}}}}))
      << copied;
  EXPECT_NE(copied.find("2. Nf3 (2. Bc4 {alfiere}) 2... Nf6 *"), std::string::npos) << copied;
}

// "Nuovo", the game after a mate, a position pasted and another game opened
// each leave nothing of the game opened before.
TEST_F(GameFilesTest, ANewGameOrPositionForgetsTheGameOpened) {
  OpenShown();
  const QString annotated = Write("annotata.pgn",
                                  "[Event \"Torneo\"]\n[White \"Rossi\"]\n[ECO \"B00\"]\n\n"
                                  "1. e4 {buona} e5 1-0\n");
  const QString bare = Write("nuda.pgn", "[Event \"Studio\"]\n[White \"Rossi\"]\n\n1/2-1/2\n");
  const auto copied = [&] {
    SetClipboard("vuoto");
    Press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    return ReadOne(Clipboard().toStdString());
  };
  const auto playedHere = [](const notation::PgnGame& game) {
    EXPECT_EQ(game.Tag("White"), "Umano");
    EXPECT_EQ(game.Tag("Event"), "Partita a Talvic Quadrilo");
    EXPECT_EQ(game.Tag("ECO"), "");
    EXPECT_EQ(game.result, "*");
    EXPECT_TRUE(game.notes.empty());
  };

  // "Nuovo", then the same first move as the game opened.
  ASSERT_TRUE(Window->OpenGameFile(annotated));
  Window->Buttonnew->click();
  Play({{E2, E4}});
  playedHere(copied());
  // A game of tags alone is the empty game, until Ctrl+N.
  ASSERT_TRUE(Window->OpenGameFile(bare));
  EXPECT_EQ(copied().Tag("White"), "Rossi");
  EXPECT_EQ(copied().result, "1/2-1/2");
  Press(Qt::Key_N, Qt::ControlModifier);
  playedHere(copied());

  // A position pasted.
  ASSERT_TRUE(Window->OpenGameFile(bare));
  SetClipboard(QString::fromStdString(std::string(notation::kInitialFen)));
  Press(Qt::Key_V, Qt::ControlModifier);
  playedHere(copied());

  // Another game opened, with no tags of its own.
  ASSERT_TRUE(Window->OpenGameFile(annotated));
  ASSERT_TRUE(Window->OpenGameFile(Write("mosse.pgn", "1. e4 e6 *\n")));
  playedHere(copied());

  // Played on to a mate: the finished game is the one opened, the next the
  // window's own.
  ASSERT_TRUE(Window->OpenGameFile(Write("matto.pgn", "[White \"Rossi\"]\n\n1. f3 e5 2. g4 *\n")));
  Play({{D8, H4}});
  ASSERT_EQ(Messages, QStringList{"Scacco matto!"});
  notation::PgnGame finished = copied();
  EXPECT_EQ(finished.Tag("White"), "Rossi");
  EXPECT_EQ(finished.result, "0-1");
  Play({{F2, F3}});
  playedHere(copied());
}

// A game that ends with the third repetition of a position looks as if it
// went on, but the board takes no move from there: the window says so once,
// the entry names the reason, the computer is not asked, and a step back
// plays on.
TEST_F(GameFilesTest, AGameThatEndsInAThirdRepetitionSaysThatNoMoveIsLeft) {
  OpenShown();
  ASSERT_TRUE(Window->OpenGameFile(
      Write("patta.pgn", "1. Nf3 Nf6 2. Ng1 Ng8 3. Nf3 Nf6 4. Ng1 Ng8 1/2-1/2\n")));
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_TRUE(Messages[0].startsWith(
      QString::fromUtf8("La partita finisce con la terza ripetizione della posizione")))
      << Messages[0].toStdString();
  EXPECT_EQ(ListLines().size(), 8);
  EXPECT_FALSE(Board().HumanMove(E2, E4));
  for (const char* typed : {"e4", "e2e4", "Nf3"})
    EXPECT_EQ(DescribeVerdict(ReadTypedMove(Board(), typed)),
              "Terza ripetizione: la partita è patta")
        << typed;
  // The computer chosen for White, to move: it is not set thinking.
  Window->RadioGroup2->SetItemIndex(1);
  QTest::qWait(200);
  EXPECT_FALSE(Board().Thinking());
  EXPECT_EQ(ListLines().size(), 8);
  Window->RadioGroup2->SetItemIndex(0);

  Press(Qt::Key_Left, Qt::NoModifier);
  EXPECT_EQ(DescribeVerdict(ReadTypedMove(Board(), "e5")), "Mossa permessa: premi Invio");
  EXPECT_TRUE(Board().HumanMove(E7, E5));
  EXPECT_EQ(Messages.size(), 1);

  // Two repetitions only: no message.
  Messages.clear();
  ASSERT_TRUE(Window->OpenGameFile(Write("due.pgn", "1. Nf3 Nf6 2. Ng1 Ng8 *\n")));
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
}

// From the mate message until the next move the list shows the finished
// game, and saving or copying takes it, with its result.
TEST_F(GameFilesTest, AFinishedGameIsSavedAndCopiedUntilTheNextMove) {
  OpenShown();
  Play({{F2, F3}, {E7, E5}, {G2, G4}, {D8, H4}});
  ASSERT_EQ(Messages, QStringList{"Scacco matto!"});
  ASSERT_EQ(ListLines().size(), 4);
  Press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Clipboard(), "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3");
  Press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(Clipboard().contains("[Result \"0-1\"]"));
  EXPECT_TRUE(Clipboard().endsWith("1. f3 e5 2. g4 Qh4# 0-1\n")) << Clipboard().toStdString();
  SaveAnswer = Folder() + "matto.pgn";
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(Read(SaveAnswer).endsWith("1. f3 e5 2. g4 Qh4# 0-1\n"));
  // The next move begins the new game, and that is what is copied now.
  Play({{D2, D4}});
  Press(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(Clipboard().endsWith("1. d4 *\n")) << Clipboard().toStdString();
}

TEST_F(GameFilesTest, CtrlVPastesAPositionOrAGame) {
  OpenShown();
  SetClipboard("  r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3\n");
  Window->ListBox1->setFocus();
  Press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
  EXPECT_EQ(Board().Fen(), "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  EXPECT_TRUE(ListLines().isEmpty());
  ASSERT_TRUE(Board().HumanMove(F1, B5));
  EXPECT_EQ(ListLines(), QStringList{"3. F1-B5"});

  SetClipboard("1. e4 c5 2. Nf3 d6");
  Press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(ListLines().size(), 4);
  EXPECT_EQ(Board().Fen(), "rnbqkbnr/pp2pppp/3p4/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 0 3");
}

TEST_F(GameFilesTest, BadInputIsSaidOnceAndLeavesTheGameAsItWas) {
  OpenShown();
  Play({{E2, E4}, {E7, E5}});
  const std::string fen = Board().Fen();
  const QString missing = Folder() + "non-esiste.pgn";
  const QString binary = Write("binario.pgn", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  const QString empty = Write("vuoto.pgn", "");
  const QString illegal =
      Write("illegale.pgn", "[White \"Rossi\"]\n[Black \"Bianchi\"]\n\n1. e4 e5\n2. Nf3 Nf9 *\n");
  const QString badFen = Write("fen.pgn", "[FEN \"8/8/8/8/8/8/8/8 w - - 0 1\"]\n\n*\n");
  const QString folder = Folder();
  const struct {
    QString path;
    QString message;
  } files[] = {
      {missing, QString::fromUtf8("Impossibile aprire «%1»: il file non esiste.")
                    .arg(QDir::toNativeSeparators(missing))},
      {folder, QString::fromUtf8("Impossibile aprire «%1»: il file non si può leggere.")
                   .arg(QDir::toNativeSeparators(folder))},
      {binary, QString::fromUtf8("Il file «%1» non è un file di testo: non contiene partite PGN.")
                   .arg(QDir::toNativeSeparators(binary))},
      {empty, QString::fromUtf8("Il file «%1» non contiene partite PGN.")
                  .arg(QDir::toNativeSeparators(empty))},
      {illegal,
       QString::fromUtf8(
           "Partita 1 (Rossi \u2013 Bianchi), riga 5, mossa «2... Nf9»: non è una mossa.")},
      {badFen, QString::fromUtf8("Partita 1, riga 1, tag FEN: FEN non valida: campo «disposizione "
                                 "dei pezzi» («8/8/8/8/8/8/8/8»): serve esattamente un re bianco "
                                 "e un re nero.")},
  };
  for (const auto& c : files) {
    Messages.clear();
    EXPECT_FALSE(Window->OpenGameFile(c.path));
    EXPECT_EQ(Messages, QStringList{c.message});
    EXPECT_EQ(Board().Fen(), fen);
    EXPECT_EQ(ListLines().size(), 2);
  }
  const struct {
    QString text;
    QString message;
  } pastes[] = {
      {"", QString::fromUtf8("Gli appunti non contengono una posizione FEN né una partita PGN.")},
      {"8/8/8/8/8/8/8/8 w - - 0 1",
       QString::fromUtf8("FEN non valida: campo «disposizione dei pezzi» («8/8/8/8/8/8/8/8»): "
                         "serve esattamente un re bianco e un re nero")},
      {"{ solo un commento }",
       QString::fromUtf8("Il testo degli appunti non contiene partite PGN.")},
      {"Buongiorno a tutti",
       QString::fromUtf8("Partita 1, riga 1, mossa «1. Buongiorno»: non è una mossa.")},
  };
  for (const auto& c : pastes) {
    Messages.clear();
    SetClipboard(c.text);
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Messages, QStringList{c.message});
    EXPECT_EQ(Board().Fen(), fen);
    EXPECT_EQ(ListLines().size(), 2);
  }
}

// A piece held with the mouse stays the person's move: the commands that
// would load another game under it (the drop then played in that game), or
// take the mouse away with a dialog (the drop lost, the piece left on the
// pointer), do nothing, as the other keys do. Copying changes nothing and
// still works.
TEST_F(GameFilesTest, WhileAPieceIsHeldOpenSaveAndPasteDoNothing) {
  OpenShown();
  const std::string before = Board().Position();
  int asked = 0;
  Files().AskOpenFileName = [&](const QString&) {
    ++asked;
    return Write("altra.pgn", "1. d4 d5 *\n");
  };
  Files().AskSaveFileName = [&](const QString&) {
    ++asked;
    return Folder() + "tenuta.pgn";
  };
  // On e2, where the pawn is held, this position has a queen that could
  // go to e4 as well.
  const QString queenOnE2 = "rnbqkbnr/pppppppp/8/8/8/8/PPPPQPPP/RNB1KBNR w KQkq - 0 1";
  QTest::mousePress(&Board(), Qt::LeftButton, Qt::NoModifier, Centre(E2));
  QTest::mouseMove(&Board(), Centre(E3));
  ASSERT_TRUE(Board().Dragging());
  SetClipboard(queenOnE2);
  Press(Qt::Key_V, Qt::ControlModifier);
  Press(Qt::Key_O, Qt::ControlModifier);
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Board().Position(), before);
  EXPECT_TRUE(Board().Dragging());
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(QFile::exists(Folder() + "tenuta.pgn"));
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
  Press(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Clipboard().toStdString(), Board().Fen());

  QTest::mouseRelease(&Board(), Qt::LeftButton, Qt::NoModifier, Centre(E4));
  EXPECT_EQ(ListLines(), QStringList{"1. E2-E4"});
  EXPECT_EQ(Board().Position()[E4 - 1], 'P');
  // Once the piece is down the commands work again.
  SetClipboard(queenOnE2);
  Press(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(QString::fromStdString(Board().Fen()), queenOnE2);
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(QFile::exists(Folder() + "tenuta.pgn"));
}

TEST_F(GameFilesTest, ADroppedPgnFileOpens) {
  OpenShown();
  const QString path = Write("lasciata.pgn", "1. c4 e5 *\n");
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(Folder() + "altro.txt"), QUrl::fromLocalFile(path)});
  const QPoint at(200, 200);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Window.get(), &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Window.get(), &drop);
  EXPECT_EQ(ListLines(), (QStringList{"1. C2-C4", QString(14, ' ') + "E7-E5"}));
  // Other files are not taken.
  QMimeData text;
  text.setUrls({QUrl::fromLocalFile(Folder() + "altro.txt")});
  QDragEnterEvent other(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  other.ignore();
  QApplication::sendEvent(Window.get(), &other);
  EXPECT_FALSE(other.isAccepted());
}

TEST_F(GameFilesTest, TheMoveListsContextMenuHoldsTheCommandsAndTakesMoreSections) {
  OpenShown();
  Play({{D2, D4}});
  bool extraRan = false;
  auto* extra = new QAction("Altro", Window.get());
  QObject::connect(extra, &QAction::triggered, [&] { extraRan = true; });
  Window->ListMenuSections.push_back([extra](QMenu& menu) { menu.addAction(extra); });

  QWidget* viewport = Window->ListBox1->viewport();
  QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, QPoint(40, 40));
  // A press of the right button raises the context menu on release or press,
  // as the platform has it.
  QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(40, 40),
                              viewport->mapToGlobal(QPoint(40, 40)));
  QApplication::sendEvent(viewport, &menuEvent);
  ASSERT_NE(Window->ListMenu, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Window->ListMenu->isVisible(); }, 2000));
  QStringList texts;
  for (const QAction* a : Window->ListMenu->actions())
    texts << (a->isSeparator() ? QString("--") : a->text() + " " + a->shortcut().toString());
  EXPECT_EQ(texts, (QStringList{QString::fromUtf8("Salva partita\u2026 Ctrl+S"),
                                QString::fromUtf8("Apri partita\u2026 Ctrl+O"),
                                "Copia posizione (FEN) Ctrl+C", "Copia partita (PGN) Ctrl+Shift+C",
                                "Incolla posizione o partita Ctrl+V", "--",
                                QString::fromUtf8("Motori e forza\u2026 Ctrl+E"), "--",
                                "Evidenzia l'ultima mossa ", "Evidenzia lo scacco ",
                                "Animazione lenta ", "--",
                                QString::fromUtf8("Scrivi una mossa\u2026 Ctrl+M"),
                                "Inizio della partita Home", "Fine della partita End",
                                "Gira la scacchiera Ctrl+F", "--", "Altro "}));
  SetClipboard("vuoto");
  QAction* copy = Window->ListMenu->actions().at(2);
  QTest::mouseClick(Window->ListMenu, Qt::LeftButton, Qt::NoModifier,
                    Window->ListMenu->actionGeometry(copy).center());
  EXPECT_EQ(Clipboard(), QString::fromStdString(Board().Fen()));
  EXPECT_FALSE(extraRan);
}

// The real chooser says where its games come from: the file opened, or the
// text pasted.
TEST_F(GameFilesTest, TheChoosersHeadingNamesTheFileOrTheClipboard) {
  Open();
  BothHuman();
  Window->show();
  QApplication::setActiveWindow(Window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
  const QString path = Write("tre.pgn", kThreeGames);
  Files().AskOpenFileName = [&](const QString&) { return path; };
  QString heading;
  QTimer person;
  QObject::connect(&person, &QTimer::timeout, [&] {
    auto* chooser = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (chooser == nullptr) return;
    if (const auto* label = chooser->findChild<QLabel*>()) heading = label->text();
    chooser->reject();
  });
  person.start(20);
  const auto press = [&](Qt::KeyboardModifiers modifiers, Qt::Key key) {
    heading.clear();
    QApplication::setActiveWindow(Window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
    QTest::keyClick(Window.get(), key, modifiers);
  };
  SetClipboard(kThreeGames);
  press(Qt::ControlModifier, Qt::Key_V);
  EXPECT_EQ(heading, QString("Gli appunti contengono 3 partite:"));
  press(Qt::ControlModifier, Qt::Key_O);
  EXPECT_EQ(heading, QString("Il file contiene 3 partite:"));
  person.stop();
  // Both were cancelled.
  EXPECT_TRUE(ListLines().isEmpty());
  EXPECT_TRUE(Messages.isEmpty()) << Messages.join("\n").toStdString();
}

TEST_F(GameFilesTest, TheChooserListsTheGamesAndOpensTheOneChosen) {
  OpenShown();
  const std::vector<notation::PgnGameInfo> games = notation::IndexPgn(kThreeGames);
  TGameChooser chooser(Window.get(), games, TGameChooser::TSource::File);
  chooser.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
  QTableWidget* table = chooser.Table();
  ASSERT_EQ(table->rowCount(), 3);
  QStringList header, second;
  for (int c = 0; c < table->columnCount(); ++c) {
    header << table->horizontalHeaderItem(c)->text();
    second << table->item(1, c)->text();
  }
  EXPECT_EQ(header, (QStringList{"Bianco", "Nero", "Risultato", "Data", "Evento"}));
  EXPECT_EQ(second, (QStringList{"Verdi", "Neri", "*", "", "Torneo"}));
  EXPECT_EQ(chooser.ChosenIndex(), 0);
  // The keyboard: down one line, Enter.
  table->setFocus();
  QTest::keyClick(table, Qt::Key_Down);
  QTest::keyClick(table, Qt::Key_Return);
  EXPECT_EQ(chooser.result(), QDialog::Accepted);
  EXPECT_EQ(chooser.ChosenIndex(), 1);
  // The mouse: a double click on a line.
  chooser.show();
  const QRect cell = table->visualItemRect(table->item(2, 0));
  QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
  EXPECT_EQ(chooser.result(), QDialog::Accepted);
  EXPECT_EQ(chooser.ChosenIndex(), 2);
}

}  // namespace
