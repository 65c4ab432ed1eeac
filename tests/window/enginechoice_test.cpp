// The window's UCI engines: listed after the two own entries of "Motore:"
// under their "id name", chosen for the computer with their remembered
// strength, set in their dialog, added by path, and their faults told in
// Italian while the built-in engine plays on. The engines are the test
// engine of tests/uci; no child process is left after any test.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>
#include <QTranslator>
#include <filesystem>

#include "ChessPrg/enginechoice.h"
#include "ChessPrg/enginedialog.h"
#include "platform/toolkittexts.h"
#include "tests/thread/eventloop.h"
#include "tests/uci/children.h"
#include "tests/uci/fakeengines.h"
#include "tests/window/windowfixture.h"

namespace {

// Each test opens the window itself, after SetUp has cleared the settings, and may close and open
// it again to see what was remembered. Discover, Entries and WaitForMoves use Window and so need
// Open first.
class EngineWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Strengths and added programs outlive the window in these settings; without the clearing one
    // test would see another's.
    QSettings("talvic-quadrilo", "talvic-quadrilo").clear();
  }
  void TearDown() override {
    // The window goes first, since its engines must end with it; the list of child processes then
    // has to be empty at once, with no events run in between.
    Window.reset();
    EXPECT_EQ(ChildProcesses(), std::vector<pid_t>{});
  }
  // Lists the engines among these programs, and waits until all have been
  // asked.
  void Discover(std::vector<std::string> programs) {
    // The answers come in through the event loop, so it is run until Discovering turns false. A
    // failed ASSERT here leaves only this function, not the test that called it.
    Window->EngineChoice->StartDiscovery(std::move(programs));
    ASSERT_TRUE(RunEventsUntil([&] { return !Window->EngineChoice->Discovering(); }));
  }
  QStringList Entries() const {
    QStringList entries;
    for (int i = 0; i < Window->ComboBox2->count(); ++i) entries << Window->ComboBox2->itemText(i);
    return entries;
  }
  bool WaitForMoves(int halfMoves) {
    // The list has one line per half move. The count is a minimum, so a further move arriving
    // between two looks does not make the wait fail.
    return RunEventsUntil([&] { return Window->ListBox1->count() >= halfMoves; });
  }
  TFakeEngines Fakes;
};

TEST_F(EngineWindowTest, EnginesAreListedAfterTheOwnEntriesUnderTheirNames) {
  Open();
  // Five programs, two entries: one quits, one does not exist and the first is given twice. The
  // rest keep the order given.
  Discover({Fakes.Path("line"), Fakes.Path("quitter"), Fakes.Folder() + "/none",
            Fakes.Path("noelo"), Fakes.Path("line")});
  EXPECT_EQ(Entries(), (QStringList{"Olvek", "Custom (random)", "Fake line", "Fake noelo"}));
  EXPECT_EQ(Window->ComboBox2->currentIndex(), -1) << "nothing chosen for the person";
  EXPECT_TRUE(Board().Engine().BuiltIn());
  EXPECT_FALSE(Board().CustomEngine());
  EXPECT_TRUE(Messages.isEmpty()) << "a program that is no engine is left out quietly";
}

TEST_F(EngineWindowTest, ChoosingAnEngineMakesItTheComputersWithItsRememberedStrength) {
  Open();
  const std::string line = Fakes.Path("line");
  // Set before the engine is discovered: a strength is kept under the program's path and applied
  // when the engine is chosen. The values are milliseconds per move and Elo.
  Window->EngineChoice->SetStrength(line, {2500, 1200});
  Discover({line});
  EXPECT_EQ(Window->EngineName(), "Olvek");
  // Entries 0 and 1 are the program's own, so 2 is the first engine discovered.
  Window->ComboBox2->setCurrentIndex(2);
  TEngineSpec chosen = Board().Engine();
  EXPECT_EQ(chosen.Path, line);
  EXPECT_EQ(chosen.Name, "Fake line");
  EXPECT_EQ(chosen.MoveTimeMs, 2500);
  EXPECT_EQ(chosen.Elo, 1200);
  EXPECT_EQ(Window->EngineName(), "Fake line");
  // Black is the computer's: the engine answers the person's move.
  ASSERT_TRUE(Board().HumanMove(E2, E4));
  ASSERT_TRUE(WaitForMoves(2));
  EXPECT_EQ(ListLines().back().trimmed(), "E7-E5");

  // The random player goes by "Casuale" as the engine's name, unlike its entry in the list.
  Window->ComboBox2->setCurrentIndex(1);
  EXPECT_TRUE(Board().CustomEngine());
  EXPECT_EQ(Window->EngineName(), "Casuale");
  Window->ComboBox2->setCurrentIndex(0);
  EXPECT_FALSE(Board().CustomEngine());
  EXPECT_TRUE(Board().Engine().BuiltIn());
  EXPECT_EQ(Window->EngineName(), "Olvek");
}

// Name labels the test, while Mode picks the test engine and is also part of the name it gives, as
// in "Fake crash".
struct FaultCase {
  const char* Name;
  const char* Mode;
  const char* Message;  // how the message begins after the engine's name
};

class EngineFaults : public EngineWindowTest, public ::testing::WithParamInterface<FaultCase> {};

// The engine is chosen, then fails at the person's first move: the message
// says why, the list shows "Olvek" again, and Olvek answers the move.
TEST_P(EngineFaults, AreToldInItalianWhileOlvekPlaysOn) {
  Open();
  Discover({Fakes.Path(GetParam().Mode)});
  Window->ComboBox2->setCurrentIndex(2);
  ASSERT_TRUE(Board().HumanMove(E2, E4));
  // The second half move has to come from the built-in engine, as the chosen one fails; the wait
  // also lets the fault arrive before the messages are counted.
  ASSERT_TRUE(WaitForMoves(2));
  ASSERT_EQ(Messages.size(), 1);
  // The two-argument arg fills %1 and %2 in one pass, so text put in for one is not searched again
  // for markers.
  EXPECT_EQ(Messages[0],
            QString("Il motore \"Fake %1\" %2 La partita continua con il motore del programma, "
                    "Olvek.")
                .arg(GetParam().Mode, QString::fromUtf8(GetParam().Message)));
  EXPECT_EQ(Window->ComboBox2->currentIndex(), 0);
  EXPECT_TRUE(Board().Engine().BuiltIn());
  EXPECT_FALSE(Board().CustomEngine());
}

INSTANTIATE_TEST_SUITE_P(
    Programs, EngineFaults,
    ::testing::Values(
        FaultCase{"Crash", "crash", "si è chiuso durante la ricerca della mossa."},
        FaultCase{"Illegal", "illegal", "ha proposto una mossa illegale (e1e8)."},
        FaultCase{"Malformed", "malformed",
                  "ha dato una risposta non valida: \"bestmove z9z9 ponder\"."},
        FaultCase{"LongLine", "longline",
                  "ha scritto righe troppo lunghe o troppo testo ed è stato fermato."}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EngineWindowTest, TheDialogSetsEachEnginesStrengthAndRemembersIt) {
  Open();
  const std::string line = Fakes.Path("line");
  Discover({line, Fakes.Path("noelo")});
  // The first engine is the one playing, so edits to its row must reach the board at once, while
  // edits to the second row must not.
  Window->ComboBox2->setCurrentIndex(2);
  TEngineDialog* dialog = Window->EngineChoice->Dialog();
  ASSERT_EQ(dialog->EngineList->count(), 2);
  dialog->EngineList->setCurrentRow(0);
  EXPECT_DOUBLE_EQ(dialog->MoveTime->value(), 1.0) << "one second by default";
  EXPECT_TRUE(dialog->LimitStrength->isEnabled());
  EXPECT_FALSE(dialog->LimitStrength->isChecked());
  EXPECT_FALSE(dialog->Elo->isEnabled());
  EXPECT_EQ(dialog->Elo->minimum(), 1000);
  EXPECT_EQ(dialog->Elo->maximum(), 2000);

  // The dialog counts in seconds, the engine in milliseconds: 2.5 becomes 2500.
  dialog->MoveTime->setValue(2.5);
  EXPECT_EQ(Board().Engine().MoveTimeMs, 2500) << "the engine playing takes it at once";
  dialog->LimitStrength->setChecked(true);
  EXPECT_TRUE(dialog->Elo->isEnabled());
  dialog->Elo->setValue(1400);
  EXPECT_EQ(Board().Engine().Elo, 1400);

  dialog->EngineList->setCurrentRow(1);
  EXPECT_FALSE(dialog->LimitStrength->isEnabled());
  EXPECT_TRUE(dialog->Note->text().contains("non offre un limite di forza"));
  dialog->MoveTime->setValue(0.5);
  EXPECT_EQ(Board().Engine().MoveTimeMs, 2500) << "another engine's time is its own";

  // A new window has only the stored settings to go by. An Elo of 0 stands for no limit: the
  // second engine offers none and keeps just its 500 ms.
  Window.reset();
  Open();
  EXPECT_EQ(Window->EngineChoice->Strength(line), (TEngineChoice::TStrength{2500, 1400}));
  EXPECT_EQ(Window->EngineChoice->Strength(Fakes.Path("noelo")),
            (TEngineChoice::TStrength{500, 0}));
}

TEST_F(EngineWindowTest, AProgramIsAddedOnlyWhenItAnswersTheHandshake) {
  Open();
  Window->EngineChoice->AddEngine(QString::fromStdString(Fakes.Path("noelo")));
  // A file written without the right to run, so the attempt fails at the start and not in the
  // handshake.
  const QString plain = QString::fromStdString(Fakes.File("plain", "uci\n", false));
  Window->EngineChoice->AddEngine(plain);
  ASSERT_TRUE(RunEventsUntil([&] { return !Window->EngineChoice->Adding(); }));
  EXPECT_EQ(Entries(), (QStringList{"Olvek", "Custom (random)", "Fake noelo"}));
  ASSERT_EQ(Messages.size(), 1);
  // A single arg call replaces both places marked %1 with the path.
  EXPECT_EQ(Messages[0], QString::fromUtf8("Il programma \"%1\" non è stato aggiunto: non si avvia: "
                                           "il programma %1 non è eseguibile.")
                             .arg(plain));
  // The next run looks for it again, with the system's engines.
  Window.reset();
  Open();
  // Without a list of programs the search covers the system, where a machine may have engines of
  // its own; the checks therefore look only for the added one and its place at the end.
  Window->EngineChoice->StartDiscovery();
  ASSERT_TRUE(RunEventsUntil([&] { return !Window->EngineChoice->Discovering(); }));
  EXPECT_TRUE(Entries().contains("Fake noelo")) << Entries().join(", ").toStdString();
  EXPECT_EQ(Entries().indexOf("Fake noelo"), Entries().size() - 1) << "after the system's";
  EXPECT_FALSE(Entries().contains("Fake line"));
}

TEST_F(EngineWindowTest, AnEngineAddedFromTheDialogIsShownThereAtOnce) {
  Open();
  Discover({Fakes.Path("noelo")});
  // The dialog exists before the engine is added, so it has to take in the new row, select it and
  // show that engine's range.
  TEngineDialog* dialog = Window->EngineChoice->Dialog();
  ASSERT_EQ(dialog->EngineList->count(), 1);
  const std::string line = Fakes.Path("line");
  Window->EngineChoice->AddEngine(QString::fromStdString(line));
  ASSERT_TRUE(RunEventsUntil([&] { return !Window->EngineChoice->Adding(); }));
  ASSERT_EQ(dialog->EngineList->count(), 2);
  EXPECT_EQ(dialog->EngineList->currentRow(), 1) << "the engine just added is the one shown";
  EXPECT_EQ(dialog->Note->text(), QString::fromStdString(line));
  EXPECT_TRUE(dialog->LimitStrength->isEnabled()) << "with its own Elo range";
  EXPECT_EQ(dialog->Elo->maximum(), 2000);
  // Added again: it is listed once, and shown.
  dialog->EngineList->setCurrentRow(0);
  Window->EngineChoice->AddEngine(QString::fromStdString(line));
  ASSERT_TRUE(RunEventsUntil([&] { return !Window->EngineChoice->Adding(); }));
  EXPECT_EQ(dialog->EngineList->count(), 2);
  EXPECT_EQ(dialog->EngineList->currentRow(), 1);
  EXPECT_TRUE(Messages.isEmpty());
}

// A wrapper script and a second copy of one engine answer with its name;
// the lists add the program's file name, or its path where that is shared
// too, while the game keeps the engine's own name for its players.
TEST_F(EngineWindowTest, EnginesThatGiveTheSameNameAreToldApartByTheirPrograms) {
  Open();
  const std::string line = Fakes.Path("line");
  // The script hands its process over to the test engine, which then answers with the same name
  // though the path differs.
  const std::string script = "#!/bin/sh\nexec " + line + " \"$@\"\n";
  const std::string wrapper = Fakes.File("wrapped", script, true);
  std::filesystem::create_directory(Fakes.Folder() + "/copy");
  // The same file name as the first program's, in another folder: the file name tells nothing
  // here, so both are shown with their path, while "wrapped" is shared by none and is enough.
  const std::string copy = Fakes.File("copy/fake-line", script, true);
  Discover({line, Fakes.Path("noelo"), wrapper, copy});
  const QStringList names{QString::fromStdString("Fake line (" + line + ")"), "Fake noelo",
                          "Fake line (wrapped)",
                          QString::fromStdString("Fake line (" + copy + ")")};
  EXPECT_EQ(Entries(), QStringList({"Olvek", "Custom (random)"}) + names);
  TEngineDialog* dialog = Window->EngineChoice->Dialog();
  QStringList rows;
  for (int i = 0; i < dialog->EngineList->count(); ++i) rows << dialog->EngineList->item(i)->text();
  EXPECT_EQ(rows, names);

  // Two own entries, then line and noelo, put the wrapper at 4.
  Window->ComboBox2->setCurrentIndex(4);
  EXPECT_EQ(Board().Engine().Path, wrapper);
  EXPECT_EQ(Window->EngineName(), "Fake line");
}

TEST_F(EngineWindowTest, CtrlEAndTheMoveListsMenuOpenTheDialog) {
  Open();
  Window->show();
  Window->activateWindow();
  // The shortcut needs an active window, so the key is sent only once the window is one.
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
  QTest::keyClick(Window.get(), Qt::Key_E, Qt::ControlModifier);
  ASSERT_TRUE(RunEventsUntil([&] { return Window->EngineChoice->Dialog()->isVisible(); }));
  Window->EngineChoice->Dialog()->close();

  Window->ShowListMenu(Window->ListBox1->mapToGlobal(QPoint(10, 10)));
  ASSERT_NE(Window->ListMenu, nullptr);
  QAction* open = nullptr;
  for (QAction* action : Window->ListMenu->actions())
    if (action->shortcut() == QKeySequence("Ctrl+E")) open = action;
  ASSERT_NE(open, nullptr) << "the engines' section of the move list's menu";
  Window->ListMenu->hide();
  EXPECT_EQ(open->text(), QString::fromUtf8("Motori e forza\u2026"));
  EXPECT_EQ(open->shortcut(), QKeySequence("Ctrl+E"));
  open->trigger();
  EXPECT_TRUE(Window->EngineChoice->Dialog()->isVisible());
  // "Aggiungi motore…" asks for the program's file.
  Window->EngineChoice->Dialog()->AddButton->click();
  // The file dialog is found by its object name. It does not block: click has already returned
  // while it is still open.
  auto* files = Window->EngineChoice->Dialog()->findChild<QFileDialog*>("AddEngineFiles");
  ASSERT_NE(files, nullptr);
  EXPECT_TRUE(files->isVisible());
  files->reject();
}

// The toolkit's file dialog beside the program's own Italian texts: its
// buttons and labels come from Qt's Italian catalogue (Debian's
// qt6-translations-l10n, which the set-up commands install).
TEST_F(EngineWindowTest, TheFileDialogSpeaksItalianWithTheToolkitsCatalogue) {
  Open();
  // The catalogue goes in before the file dialog is made, so the texts it is built with are
  // already translated.
  QTranslator* texts = InstallToolkitTexts();
  ASSERT_NE(texts, nullptr) << "Qt's Italian catalogue is not installed";
  Window->EngineChoice->OpenDialog();
  Window->EngineChoice->Dialog()->AddButton->click();
  auto* files = Window->EngineChoice->Dialog()->findChild<QFileDialog*>("AddEngineFiles");
  ASSERT_NE(files, nullptr);
  QStringList shown;
  for (const QAbstractButton* button : files->findChildren<QAbstractButton*>())
    shown << button->text();
  for (const QLabel* label : files->findChildren<QLabel*>()) shown << label->text();
  files->reject();
  // A translator holds for the whole application, so it is taken out again before later tests run.
  // The texts to check are already copied into shown.
  QCoreApplication::removeTranslator(texts);
  delete texts;
  EXPECT_TRUE(shown.contains("Annulla")) << shown.join(" | ").toStdString();
  EXPECT_FALSE(shown.contains("Cancel")) << shown.join(" | ").toStdString();
  EXPECT_FALSE(shown.contains("&Look in:")) << shown.join(" | ").toStdString();
}

TEST_F(EngineWindowTest, ClosingTheWindowWhileAnEngineThinksLeavesNoProcess) {
  Open();
  Discover({Fakes.Path("hang")});
  // Ten minutes per move, so the time limit cannot end the search while the test runs.
  Window->EngineChoice->SetStrength(Fakes.Path("hang"), {600000, 0});
  Window->ComboBox2->setCurrentIndex(2);
  ASSERT_TRUE(Board().HumanMove(E2, E4));
  // Waits for both, the board thinking and a child process running: the empty list at the end
  // proves something only if there was a process to stop.
  ASSERT_TRUE(RunEventsUntil([&] { return Board().Thinking() && !ChildProcesses().empty(); }));
  Window.reset();
  EXPECT_EQ(ChildProcesses(), std::vector<pid_t>{});
}

}  // namespace
