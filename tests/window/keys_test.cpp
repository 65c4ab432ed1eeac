// The keyboard on a shown window, driven with Qt Test as a person types:
// each shortcut does what its button does, controls keep the keys they use
// themselves, moves are typed into the entry, and keys pressed while the
// engine thinks, while a piece is being dragged or while a move glides
// neither break the game nor make a move twice.
#include <QAction>
#include <QKeySequence>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "ChessPrg/boardkeys.h"
#include "ChessPrg/moveentry.h"
#include "tests/window/windowfixture.h"

namespace {

const std::string kInitial = "rnbqkbnrpppppppp                                PPPPPPPPRNBQKBNR";

// Keys that step through the game, start a new one, let the computer move,
// turn the board, or begin a typed move ("d").
const std::vector<std::pair<int, Qt::KeyboardModifiers>> kKeysThatChangeTheGame = {
    {Qt::Key_Left, Qt::NoModifier},   {Qt::Key_Home, Qt::NoModifier},
    {Qt::Key_N, Qt::ControlModifier}, {Qt::Key_Space, Qt::NoModifier},
    {Qt::Key_F, Qt::ControlModifier}, {Qt::Key_M, Qt::ControlModifier},
    {Qt::Key_D, Qt::NoModifier},      {Qt::Key_V, Qt::ControlModifier}};

// What Ctrl+V would set up, were it taken: a position no game here reaches.
const char* const kPastedPosition = "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1";

class KeysTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Open();
    Window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
    Activate();
    TMoveEvent windowHandler = Board().OnLegalMove;
    Board().OnLegalMove = [this, windowHandler](TObject* sender, Square from, Square to) {
      Moves.emplace_back(from, to);
      windowHandler(sender, from, to);
    };
  }

  void Activate() {
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
  }

  // A key as the focused control gets it.
  void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : Window.get(), Qt::Key(key), modifiers);
  }
  // Key by key to whichever control has the focus at that moment, as the
  // keyboard's keys arrive: the first letter of a move moves the focus.
  void Type(const QString& text) {
    for (const QChar c : text) {
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus ? focus : Window.get(), c.toLatin1());
    }
  }
  static bool WaitFor(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 10000);
  }

  QPoint Centre(Square s) const {
    const int size = Window->ChessBrd1->SizeOfSquare();
    const int border = Window->ChessBrd1->SizeOfBorder();
    return QPoint(border + (TChessBrd::ColOf(s) - 1) * size + size / 2,
                  border + (8 - TChessBrd::RowOf(s)) * size + size / 2);
  }

  void FocusBoard() {
    Board().setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), &Board());
  }

  MoveEntry& Entry() { return Window->Keys().Entry(); }

  std::vector<std::pair<Square, Square>> Moves;
};

struct KeyCase {
  const char* focus;  // object name of the focused control, "" for the board
  int key;
  Qt::KeyboardModifiers modifiers;
  const char* fires;  // text of the action the key triggers, "" for none
};

class ShortcutCase : public KeysTest, public ::testing::WithParamInterface<KeyCase> {};

// Exactly the expected command runs, or none where the control keeps the
// key.
TEST_P(ShortcutCase, FiresOnlyWhereNoControlNeedsTheKey) {
  const KeyCase& c = GetParam();
  BothHuman();
  Play({{E2, E4}, {E7, E5}});
  BoardKeys& keys = Window->Keys();
  const std::vector<QAction*> actions = {keys.Back,    keys.Forward, keys.Start, keys.End,
                                         keys.NewGame, keys.Move,    keys.Stop,  keys.Turn,
                                         keys.Help,    keys.TypeMove};
  std::vector<std::unique_ptr<QSignalSpy>> spies;
  for (QAction* a : actions) spies.push_back(std::make_unique<QSignalSpy>(a, &QAction::triggered));
  if (std::string(c.focus).empty()) {
    FocusBoard();
  } else {
    QWidget* control = Window->findChild<QWidget*>(c.focus);
    ASSERT_NE(control, nullptr) << c.focus;
    if (auto* group = dynamic_cast<TRadioGroup*>(control))
      control = group->Item(group->ItemIndex());
    control->setFocus(Qt::TabFocusReason);
  }
  Press(c.key, c.modifiers);
  std::string fired;
  for (std::size_t i = 0; i < actions.size(); ++i)
    if (spies[i]->count() > 0)
      fired += (fired.empty() ? "" : ", ") + actions[i]->text().toStdString();
  EXPECT_EQ(fired, c.fires);
  if (Window->Help().Viewer()) Window->Help().Viewer()->close();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ShortcutCase,
    ::testing::Values(
        // On the board every shortcut acts.
        KeyCase{"", Qt::Key_Left, Qt::NoModifier, "Indietro di una mossa"},
        KeyCase{"", Qt::Key_Right, Qt::NoModifier, "Avanti di una mossa"},
        KeyCase{"", Qt::Key_Home, Qt::NoModifier, "Inizio della partita"},
        KeyCase{"", Qt::Key_End, Qt::NoModifier, "Fine della partita"},
        KeyCase{"", Qt::Key_N, Qt::ControlModifier, "Nuova partita"},
        KeyCase{"", Qt::Key_Space, Qt::NoModifier, "Muovi"},
        KeyCase{"", Qt::Key_Escape, Qt::NoModifier, "Ferma il computer"},
        KeyCase{"", Qt::Key_F, Qt::ControlModifier, "Gira la scacchiera"},
        KeyCase{"", Qt::Key_F1, Qt::NoModifier, "Guida"},
        KeyCase{"", Qt::Key_M, Qt::ControlModifier, "Scrivi una mossa…"},
        // The spin edit's text keeps its editing keys, not Ctrl+N or Esc.
        KeyCase{"SpinEdit1", Qt::Key_Left, Qt::NoModifier, ""},
        KeyCase{"SpinEdit1", Qt::Key_Right, Qt::NoModifier, ""},
        KeyCase{"SpinEdit1", Qt::Key_Home, Qt::NoModifier, ""},
        KeyCase{"SpinEdit1", Qt::Key_End, Qt::NoModifier, ""},
        KeyCase{"SpinEdit1", Qt::Key_Space, Qt::NoModifier, ""},
        KeyCase{"SpinEdit1", Qt::Key_N, Qt::ControlModifier, "Nuova partita"},
        KeyCase{"SpinEdit1", Qt::Key_Escape, Qt::NoModifier, "Ferma il computer"},
        // The move list keeps its own arrows, Home and End; Left and Right,
        // which it has no use for, step through the game.
        KeyCase{"ListBox1", Qt::Key_Up, Qt::NoModifier, ""},
        KeyCase{"ListBox1", Qt::Key_Down, Qt::NoModifier, ""},
        KeyCase{"ListBox1", Qt::Key_Home, Qt::NoModifier, ""},
        KeyCase{"ListBox1", Qt::Key_End, Qt::NoModifier, ""},
        KeyCase{"ListBox1", Qt::Key_Left, Qt::NoModifier, "Indietro di una mossa"},
        KeyCase{"ListBox1", Qt::Key_Right, Qt::NoModifier, "Avanti di una mossa"},
        // A drop-down list keeps the keys that choose its entries.
        KeyCase{"ComboBox1", Qt::Key_Home, Qt::NoModifier, ""},
        KeyCase{"ComboBox1", Qt::Key_Down, Qt::NoModifier, ""},
        KeyCase{"ComboBox1", Qt::Key_Left, Qt::NoModifier, "Indietro di una mossa"},
        // A button and a box keep Space, which presses them.
        KeyCase{"ButtonForward", Qt::Key_Space, Qt::NoModifier, ""},
        KeyCase{"ButtonForward", Qt::Key_Left, Qt::NoModifier, "Indietro di una mossa"},
        KeyCase{"CheckBoxCoords", Qt::Key_Space, Qt::NoModifier, ""},
        // Radio buttons keep the arrows that move between their items.
        KeyCase{"RadioGroup1", Qt::Key_Left, Qt::NoModifier, ""},
        KeyCase{"RadioGroup1", Qt::Key_Down, Qt::NoModifier, ""},
        KeyCase{"RadioGroup1", Qt::Key_End, Qt::NoModifier, "Fine della partita"}),
    [](const auto& info) {
      const KeyCase& c = info.param;
      const std::string focus = *c.focus ? c.focus : "Board";
      const std::string held = c.modifiers & Qt::ControlModifier ? "Ctrl" : "";
      return focus + "_" + held + QKeySequence(c.key).toString().toStdString();
    });

// Each shortcut does what its button does, the move list refreshed.
TEST_F(KeysTest, ShortcutsStepThroughTheGameLikeTheButtons) {
  BothHuman();
  Play({{E2, E4}, {E7, E5}, {G1, F3}});
  FocusBoard();
  const std::string end = Board().Position();
  Press(Qt::Key_Left);
  EXPECT_EQ(Board().CurrentMove(), 2);
  EXPECT_TRUE(Board().WhiteToMove());
  EXPECT_EQ(ListLines().size(), 3);
  Press(Qt::Key_Home);
  EXPECT_EQ(Board().Position(), kInitial);
  EXPECT_EQ(Board().CurrentMove(), 1);
  EXPECT_EQ(ListLines().size(), 3);
  Press(Qt::Key_Right);
  EXPECT_EQ(Board().Position()[E4 - 1], 'P');
  EXPECT_FALSE(Board().WhiteToMove());
  Press(Qt::Key_End);
  EXPECT_EQ(Board().Position(), end);
  EXPECT_EQ(Board().CurrentMove(), 2);
  EXPECT_FALSE(Board().WhiteToMove());
  Press(Qt::Key_End);  // at the end already: nothing changes
  EXPECT_EQ(Board().Position(), end);

  // Ctrl+F turns the board as the box does: the groups change places.
  Press(Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(Window->CheckBoxWhiteOnTop->isChecked());
  EXPECT_TRUE(Board().WhiteOnTop());
  EXPECT_EQ(Window->RadioGroup1->y(), 324);
  Press(Qt::Key_F, Qt::ControlModifier);
  EXPECT_FALSE(Board().WhiteOnTop());
  EXPECT_EQ(Window->RadioGroup1->y(), 20);

  Press(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(Board().Position(), kInitial);
  EXPECT_TRUE(ListLines().isEmpty());

  Press(Qt::Key_F1);
  ASSERT_NE(Window->Help().Viewer(), nullptr);
  EXPECT_TRUE(Window->Help().Viewer()->isVisible());
  Window->Help().Viewer()->close();
  EXPECT_EQ(Moves.size(), 3u);
}

// A game set up with Black to move has no position before Black's first
// move but its start: Home goes there.
TEST_F(KeysTest, HomeGoesToTheStartOfAGameBegunByBlack) {
  BothHuman();
  const std::string fen = "4k3/8/8/8/8/8/4P3/4K3 b - - 0 30";
  ASSERT_EQ(Board().SetFen(fen), std::nullopt);
  const std::string start = Board().Position();
  Play({{E8, D7}, {E2, E4}, {D7, D6}});
  FocusBoard();
  Press(Qt::Key_Home);
  EXPECT_EQ(Board().Position(), start);
  EXPECT_EQ(Board().CurrentMove(), 1);
  EXPECT_FALSE(Board().WhiteToMove());
  Press(Qt::Key_Right);
  EXPECT_EQ(Board().Position()[D7 - 1], 'k');
}

// Space lets the computer move after the game was stepped back.
TEST_F(KeysTest, SpaceMakesTheComputerMove) {
  FocusBoard();
  Type("e2e4");
  Press(Qt::Key_Return);
  ASSERT_TRUE(WaitFor([&] { return Moves.size() == 2; })) << "the computer did not answer";
  Press(Qt::Key_Left);
  EXPECT_FALSE(Board().WhiteToMove());
  QTest::qWait(100);
  EXPECT_EQ(Moves.size(), 2u) << "stepping back must not let the computer move";
  Press(Qt::Key_Space);
  ASSERT_TRUE(WaitFor([&] { return Moves.size() == 3; })) << "Space made no move";
  EXPECT_TRUE(Board().WhiteToMove());
}

// The entry covers the board's lower border and the strip below it, never a
// square nor a button, and its longest verdicts are read whole, not cut off
// at the frame's edge.
TEST_F(KeysTest, TheEntryHidesNoSquareAndItsVerdictIsReadWhole) {
  BothHuman();
  FocusBoard();
  Press(Qt::Key_M, Qt::ControlModifier);
  ASSERT_TRUE(Entry().isVisible());
  const QRect place = Entry().geometry();
  const QRect board = Board().geometry();
  EXPECT_GE(place.top(), board.top() + Board().SizeOfBorder() + 8 * Board().SizeOfSquare());
  EXPECT_GE(place.left(), board.left() + Board().SizeOfBorder());
  EXPECT_LE(place.right(), board.right() - Board().SizeOfBorder());
  EXPECT_LT(place.bottom(), Window->ButtonBack->geometry().top());
  const QLabel& status = *Entry().Status();
  for (const char* typed : {"", "Bb5", "zz", "O-O", "e4=Q", "e2e5"}) {
    Entry().Line()->setText(QString::fromUtf8(typed));
    EXPECT_LE(status.fontMetrics().horizontalAdvance(status.text()), status.contentsRect().width())
        << typed << ": \"" << status.text().toStdString() << "\"";
  }
  Press(Qt::Key_Escape);
}

TEST_F(KeysTest, ATypedMoveIsCheckedAsItIsTypedAndPlayedOnEnter) {
  BothHuman();
  FocusBoard();
  const QLabel& status = *Entry().Status();
  Type("e");
  ASSERT_TRUE(Entry().isVisible()) << "typing on the board did not open the entry";
  EXPECT_EQ(QApplication::focusWidget(), Entry().Line());
  EXPECT_EQ(status.text(), "Mossa incompleta");
  Type("2e5");
  EXPECT_EQ(status.text(), "Mossa non permessa");
  Press(Qt::Key_Return);
  EXPECT_TRUE(Entry().isVisible());
  EXPECT_TRUE(Moves.empty());
  Press(Qt::Key_Backspace);
  Type("4");
  EXPECT_EQ(status.text(), "Mossa permessa: premi Invio");
  Press(Qt::Key_Return);
  EXPECT_FALSE(Entry().isVisible());
  EXPECT_EQ(Moves, (std::vector<std::pair<Square, Square>>{{E2, E4}}));
  EXPECT_EQ(ListLines(), QStringList{"1. E2-E4"});
  EXPECT_EQ(QApplication::focusWidget(), &Board()) << "the focus did not come back";

  // Capitals and the list's dash; typed where a button has the focus.
  Window->ButtonForward->setFocus(Qt::TabFocusReason);
  Type("E7-E5");
  EXPECT_EQ(status.text(), "Mossa permessa: premi Invio");
  Press(Qt::Key_Return);
  EXPECT_EQ(Moves.size(), 2u);

  // SAN, typed on the board.
  FocusBoard();
  Type("Nf3");
  EXPECT_EQ(status.text(), "Mossa permessa: premi Invio");
  Press(Qt::Key_Return);
  EXPECT_EQ(Moves.back(), (std::pair<Square, Square>{G1, F3}));
  FocusBoard();
  Type("Nc3");  // Black's turn
  EXPECT_EQ(status.text(), "Non è una mossa permessa in questa posizione");
  Press(Qt::Key_Escape);

  // Ctrl+M opens it empty; Esc closes it without a move and without
  // stopping anything.
  Press(Qt::Key_M, Qt::ControlModifier);
  ASSERT_TRUE(Entry().isVisible());
  EXPECT_TRUE(Entry().Line()->text().isEmpty());
  Type("b8c6");
  QSignalSpy stop(Window->Keys().Stop, &QAction::triggered);
  Press(Qt::Key_Escape);
  EXPECT_FALSE(Entry().isVisible());
  EXPECT_EQ(stop.count(), 0);
  EXPECT_EQ(Moves.size(), 3u);

  // The move list reads letters for itself.
  Window->ListBox1->setFocus(Qt::TabFocusReason);
  Type("g");
  EXPECT_FALSE(Entry().isVisible());
}

TEST_F(KeysTest, ATypedPromotionPieceCountsForThatMoveOnly) {
  BothHuman();
  // White pawn on b7, black pawn on g2, the kings on e8 and e1.
  Board().SetPosition(
      "    k   "
      " P      " +
      std::string(32, ' ') +
      "      p "
      "    K   ");
  FocusBoard();
  Type("b7b8q");
  EXPECT_EQ(Entry().Status()->text(), "Mossa permessa: premi Invio");
  Press(Qt::Key_Backspace);
  Type("n");
  Press(Qt::Key_Return);
  EXPECT_EQ(Board().Position()[B8 - 1], 'N');
  // A drop promotes to the queen, as it always did.
  QTest::mousePress(&Board(), Qt::LeftButton, Qt::NoModifier, Centre(G2));
  for (int i = 1; i <= 6; ++i)
    QTest::mouseMove(&Board(), Centre(G2) + (Centre(G1) - Centre(G2)) * i / 6);
  QTest::mouseRelease(&Board(), Qt::LeftButton, Qt::NoModifier, Centre(G1));
  EXPECT_EQ(Board().Position()[G1 - 1], 'q');
  // A piece named for a move that promotes nothing is refused.
  FocusBoard();
  Type("e1e2q");
  EXPECT_EQ(Entry().Status()->text(), "Mossa non permessa");
  Press(Qt::Key_Escape);
}

// A move typed while the computer is to move is read again once its answer
// is on the board, so that the entry says what Enter would do then.
TEST_F(KeysTest, AMoveTypedBeforeTheComputersAnswerIsReadAgainWhenItLands) {
  FocusBoard();
  Type("e2e4");
  Press(Qt::Key_Return);
  ASSERT_EQ(Moves.size(), 1u);
  FocusBoard();
  Type("Nc3");  // White's knight, with Black to move
  ASSERT_TRUE(Entry().isVisible());
  EXPECT_EQ(Entry().Status()->text(), "Non è una mossa permessa in questa posizione");
  ASSERT_TRUE(WaitFor([&] { return Moves.size() == 2; }));
  ASSERT_TRUE(Entry().isVisible());
  // The answer's event loop runs on; the entry may read the text after it.
  WaitFor([&] { return Entry().Status()->text() == "Mossa permessa: premi Invio"; });
  EXPECT_EQ(Entry().Status()->text(), "Mossa permessa: premi Invio");
  ASSERT_TRUE(Entry().isVisible());
  Press(Qt::Key_Return);
  ASSERT_EQ(Moves.size(), 3u);
  EXPECT_EQ(Moves.back(), (std::pair<Square, Square>{B1, C3}));
}

// The line's own right-button menu is part of the typing: the entry stays
// open under it, and what it pastes is read as typed.
TEST_F(KeysTest, TheEntryStaysOpenUnderItsLinesOwnMenu) {
  BothHuman();
  FocusBoard();
  Type("e2");
  ASSERT_TRUE(Entry().isVisible());
  QLineEdit& line = *Entry().Line();
  QApplication::clipboard()->setText("e4");
  QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), line.mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(&line, &request);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr) << "the line showed no menu";
  EXPECT_TRUE(Entry().isVisible()) << "the line's menu closed the entry";
  QAction* paste = nullptr;
  for (QAction* a : menu->actions())
    if (a->objectName() == "edit-paste" || a->text().contains("Paste")) paste = a;
  ASSERT_NE(paste, nullptr);
  paste->trigger();
  menu->close();
  ASSERT_TRUE(Entry().isVisible());
  EXPECT_EQ(line.text(), "e2e4");
  EXPECT_EQ(Entry().Status()->text(), "Mossa permessa: premi Invio");
  EXPECT_EQ(QApplication::focusWidget(), &line);
  Press(Qt::Key_Return);
  EXPECT_EQ(Moves, (std::vector<std::pair<Square, Square>>{{E2, E4}}));
}

// The engine searches long here; every key meanwhile either waits for it
// to stop or is refused, and no move is made but the person's.
TEST_F(KeysTest, KeysWhileTheEngineThinksMakeNoMoveTwice) {
  Board().SetSearchDepth(8);
  FocusBoard();
  Type("e2e4");
  Press(Qt::Key_Return);
  ASSERT_EQ(Moves.size(), 1u);
  ASSERT_TRUE(WaitFor([&] { return Board().Thinking(); }));
  Press(Qt::Key_Space);
  Press(Qt::Key_Space);
  EXPECT_TRUE(Board().Thinking());
  FocusBoard();
  Type("d7d5");
  EXPECT_EQ(Entry().Status()->text(), "Il computer sta pensando");
  Press(Qt::Key_Return);
  EXPECT_EQ(Moves.size(), 1u);
  Press(Qt::Key_Escape);  // closes the entry only
  EXPECT_TRUE(Board().Thinking());
  Press(Qt::Key_Escape);  // stops the engine
  EXPECT_FALSE(Board().Thinking());
  EXPECT_EQ(Moves.size(), 1u);

  Press(Qt::Key_Space);
  ASSERT_TRUE(WaitFor([&] { return Board().Thinking(); }));
  Press(Qt::Key_Left);
  EXPECT_FALSE(Board().Thinking());
  EXPECT_EQ(Board().Position(), kInitial);
  Press(Qt::Key_Right);
  Press(Qt::Key_Space);
  ASSERT_TRUE(WaitFor([&] { return Board().Thinking(); }));
  Press(Qt::Key_N, Qt::ControlModifier);
  EXPECT_FALSE(Board().Thinking());
  EXPECT_EQ(Board().Position(), kInitial);
  QTest::qWait(50);
  EXPECT_EQ(Moves, (std::vector<std::pair<Square, Square>>{{E2, E4}}));
}

// The computer's answer that waits to be handed over when End is pressed
// comes in with End's stop of the engine: End then shows the game's end
// with that answer, not the end the list had a moment before.
TEST_F(KeysTest, EndShowsTheAnswerThatArrivesWithItsStop) {
  FocusBoard();
  Type("e2e4");
  Press(Qt::Key_Return);
  ASSERT_EQ(Moves.size(), 1u);
  // The engine thread wakes, its depth-1 search ends at once, and it then
  // waits for the window to take its move, which no event is processed to
  // do.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Press(Qt::Key_End);
  ASSERT_EQ(Moves.size(), 2u);
  EXPECT_EQ(Board().CurrentMove(), 2);
  EXPECT_TRUE(Board().WhiteToMove());
  EXPECT_EQ(Window->ListBox1->count(), 2);
}

// While a piece is held, the keys leave the game alone; Esc puts the piece
// back, and the release then makes no move.
TEST_F(KeysTest, KeysWhileAPieceIsHeldChangeNothingButEscTakesItBack) {
  BothHuman();
  Play({{E2, E4}, {E7, E5}});
  QGuiApplication::clipboard()->setText(kPastedPosition);
  const std::string before = Board().Position();
  const auto tryEverything = [&](const char* when) {
    for (auto [key, modifiers] : kKeysThatChangeTheGame) {
      Press(key, modifiers);
      EXPECT_EQ(Board().Position(), before) << when << ", key " << key;
      EXPECT_FALSE(Entry().isVisible()) << when << ", key " << key;
    }
    EXPECT_FALSE(Board().WhiteOnTop()) << when;
    EXPECT_EQ(ListLines().size(), 2) << when;
  };
  QTest::mousePress(&Board(), Qt::LeftButton, Qt::NoModifier, Centre(G1));
  ASSERT_TRUE(Board().Dragging());
  EXPECT_EQ(QApplication::focusWidget(), &Board());
  tryEverything("pressed");
  QTest::mouseMove(&Board(), Centre(G1) + QPoint(-10, -20));
  QTest::mouseMove(&Board(), Centre(F3));
  tryEverything("dragged");
  Press(Qt::Key_Escape);
  EXPECT_FALSE(Board().Dragging());
  QTest::mouseRelease(&Board(), Qt::LeftButton, Qt::NoModifier, Centre(F3));
  EXPECT_EQ(Board().Position(), before);
  EXPECT_EQ(Moves.size(), 2u);
  // The next drag plays as ever.
  QTest::mousePress(&Board(), Qt::LeftButton, Qt::NoModifier, Centre(G1));
  for (int i = 1; i <= 6; ++i)
    QTest::mouseMove(&Board(), Centre(G1) + (Centre(F3) - Centre(G1)) * i / 6);
  QTest::mouseRelease(&Board(), Qt::LeftButton, Qt::NoModifier, Centre(F3));
  EXPECT_EQ(Moves.size(), 3u);
}

// Keys that reach the window while the computer's reply glides (as they
// would through any event loop run inside a move) are refused; the reply
// lands once, and the keyboard works again at once.
TEST_F(KeysTest, KeysDuringAGlideAreRefusedAndTheReplyLandsOnce) {
  Window->ComboBox2->setCurrentIndex(1);
  class DuringGlide : public QObject {
   public:
    std::function<void()> Act;
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (Act && event->type() == QEvent::Paint &&
          watched->objectName() == QLatin1String("TImageList drag image")) {
        std::function<void()> act = std::move(Act);
        Act = nullptr;
        act();
      }
      return false;
    }
  } during;
  qApp->installEventFilter(&during);
  QGuiApplication::clipboard()->setText(kPastedPosition);
  bool busy = false;
  during.Act = [&] {
    busy = Board().MoveUnderWay();
    for (auto [key, modifiers] : kKeysThatChangeTheGame)
      QTest::keyClick(Window.get(), Qt::Key(key), modifiers);
    for (const char c : {'2', 'd', '4'}) QTest::keyClick(Window.get(), c);
    QTest::keyClick(Window.get(), Qt::Key_Return);
  };
  FocusBoard();
  Type("e2e4");
  Press(Qt::Key_Return);
  qApp->removeEventFilter(&during);
  EXPECT_TRUE(busy) << "the keys were not pressed during the glide";
  ASSERT_EQ(Moves.size(), 2u);
  EXPECT_TRUE(Board().WhiteToMove());
  EXPECT_EQ(ListLines().size(), 2);
  EXPECT_FALSE(Board().WhiteOnTop());
  EXPECT_FALSE(Entry().isVisible());
  EXPECT_EQ(Board().Position()[D2 - 1], 'P');
  FocusBoard();
  Press(Qt::Key_Left);
  EXPECT_FALSE(Board().WhiteToMove());
}

}  // namespace
