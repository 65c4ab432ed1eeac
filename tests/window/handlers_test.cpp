// What each control and each of the board's events does to the game.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "ChessPrg/image.h"
#include "ChessPrg/messagebox.h"
#include "tests/window/windowfixture.h"

namespace {

// Drives the game window as a user would and compares what follows on the board, in the move list
// and in the messages shown. The fixture tests call Open first, because Board() and Window are
// used only after it. Tests that play both colours call BothHuman before Play, so that no engine
// reply mixes with the scripted moves. The parameterised tests instead read the window's trace to
// see which handler a control runs. The last test needs no game: it measures the message box
// against the window's caption.
const std::string kInitial = "rnbqkbnrpppppppp                                PPPPPPPPRNBQKBNR";

// Later tests build on these defaults: the random engine test, for example, plays only White's
// moves because the computer starts with Black.
TEST_F(WindowTest, StartsWithTheComputerPlayingBlackWithItsOwnEngine) {
  Open();
  EXPECT_TRUE(Board().ComputerPlaysBlack());
  EXPECT_FALSE(Board().ComputerPlaysWhite());
  EXPECT_FALSE(Board().CustomEngine());
  EXPECT_EQ(Board().SearchDepth(), 1);
  EXPECT_FALSE(Board().WhiteOnTop());
  EXPECT_EQ(Board().DisplayCoords(), CoordSet{});
  EXPECT_FALSE(Board().BoardLines());
  EXPECT_TRUE(Board().CustomPieceSet()->Empty());
  EXPECT_EQ(Board().Position(), kInitial);
  EXPECT_TRUE(Board().WhiteToMove());
  EXPECT_EQ(Board().parentWidget(), Window.get());
}

// Item 0 hands a colour to a person and item 1 to the computer; RadioGroup1 governs Black and
// RadioGroup2 White. The groups are independent: giving White to the computer leaves Black as it
// was. The last two clicks return to the opening state.
TEST_F(WindowTest, RadioGroupsChooseWhoPlaysEachColour) {
  Open();
  Window->RadioGroup1->Item(0)->click();
  EXPECT_FALSE(Board().ComputerPlaysBlack());
  Window->RadioGroup2->Item(1)->click();
  EXPECT_TRUE(Board().ComputerPlaysWhite());
  EXPECT_FALSE(Board().ComputerPlaysBlack());
  Window->RadioGroup2->Item(0)->click();
  Window->RadioGroup1->Item(1)->click();
  EXPECT_FALSE(Board().ComputerPlaysWhite());
  EXPECT_TRUE(Board().ComputerPlaysBlack());
}

// Only the vertical positions trade places, 20 against 324, while x stays at 391. The second click
// must undo the swap exactly.
TEST_F(WindowTest, WhiteOnTopTurnsTheBoardAndSwapsTheGroups) {
  Open();
  Window->CheckBoxWhiteOnTop->click();
  EXPECT_TRUE(Board().WhiteOnTop());
  EXPECT_EQ(Window->RadioGroup1->y(), 324);
  EXPECT_EQ(Window->RadioGroup2->y(), 20);
  EXPECT_EQ(Window->RadioGroup1->x(), 391);
  EXPECT_EQ(Window->RadioGroup2->x(), 391);
  // The groups keep the colours they choose for.
  Window->RadioGroup1->Item(0)->click();
  EXPECT_FALSE(Board().ComputerPlaysBlack());
  Window->CheckBoxWhiteOnTop->click();
  EXPECT_FALSE(Board().WhiteOnTop());
  EXPECT_EQ(Window->RadioGroup1->y(), 20);
  EXPECT_EQ(Window->RadioGroup2->y(), 324);
}

// The coordinates box switches between all four sides and an empty set, with nothing in between.
// Switching the lines on happens while the coordinates are showing, and each box is then cleared
// on its own.
TEST_F(WindowTest, CoordinatesAndGridLinesFollowTheirBoxes) {
  Open();
  Window->CheckBoxCoords->click();
  EXPECT_EQ(Board().DisplayCoords(), (CoordSet{West, North, East, South}));
  Window->CheckBoxLines->click();
  EXPECT_TRUE(Board().BoardLines());
  Window->CheckBoxCoords->click();
  EXPECT_EQ(Board().DisplayCoords(), CoordSet{});
  Window->CheckBoxLines->click();
  EXPECT_FALSE(Board().BoardLines());
}

TEST_F(WindowTest, PieceSetListHandsTheBoardTheChosenSet) {
  Open();
  // The image size tells the sets apart: entry 2 gives 216 by 144 and entry 1 gives 240 by 160.
  Window->ComboBox1->setCurrentIndex(2);
  EXPECT_EQ(Board().CustomPieceSet()->Image().size(), QSize(216, 144));
  // The board keeps a copy of its own.
  EXPECT_NE(Board().CustomPieceSet(), &Window->ImageCm36->Picture());
  Window->ComboBox1->setCurrentIndex(1);
  EXPECT_EQ(Board().CustomPieceSet()->Image().size(), QSize(240, 160));
  EXPECT_EQ(Board().CustomPieceSet()->Image(), Window->ImageFr40->Picture().Image());
  // The first entry brings back the board's own set.
  Window->ComboBox1->setCurrentIndex(0);
  EXPECT_TRUE(Board().CustomPieceSet()->Empty());
}

TEST_F(WindowTest, EngineListSwitchesTheRandomEngineOnAndOff) {
  Open();
  Window->ComboBox2->setCurrentIndex(1);
  EXPECT_TRUE(Board().CustomEngine());
  Window->ComboBox2->setCurrentIndex(0);
  EXPECT_FALSE(Board().CustomEngine());
}

TEST_F(WindowTest, AccuracyFieldChangesNothing) {
  Open();
  BothHuman();
  Play({{E2, E4}});
  // Taken after one half-move with Black to move, so a restarted game, an extra move or a lost
  // list line would show up in the checks below.
  const std::string position = Board().Position();
  Window->SpinEdit1->setValue(7);
  Window->SpinEdit1->setValue(-2);
  EXPECT_EQ(Board().SearchDepth(), 1);
  EXPECT_EQ(Board().Position(), position);
  EXPECT_FALSE(Board().WhiteToMove());
  EXPECT_EQ(ListLines().size(), 1);
}

TEST_F(WindowTest, MoveListShowsEveryHalfMove) {
  Open();
  BothHuman();
  Play({{E2, E4}, {E7, E5}, {G1, F3}});
  // White's half-moves carry the move number; Black's have none and are indented by 14 spaces
  // instead. Three half-moves therefore give three lines, numbered 1, blank and 2.
  EXPECT_EQ(ListLines(), (QStringList{"1. E2-E4", QString(14, ' ') + "E7-E5", "2. G1-F3"}));
  for (int i = 0; i < Window->ListBox1->count(); ++i)
    EXPECT_EQ(Window->ListBox1->visualItemRect(Window->ListBox1->item(i)).height(), 13);
}

// Line i is half-move i + 1, and the board shows the position after it.
TEST_F(WindowTest, ClickingALineShowsThePositionAfterThatHalfMove) {
  Open();
  BothHuman();
  Play({{E2, E4}, {E7, E5}, {G1, F3}, {B8, C6}});
  // The clicks below aim at item rectangles in the list, so the window has to be on screen and
  // laid out first.
  Window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  struct Row {
    // Zero-based row in the list, one less than the half-move it stands for.
    int Line;
    int Move;
    bool WhiteToMove;
    Square Moved;  // the square the half-move reached
    char Piece;
  };
  const Row rows[] = {{0, 1, false, E4, 'P'},
                      {1, 2, true, E5, 'p'},
                      {2, 2, false, F3, 'N'},
                      {3, 3, true, C6, 'n'},
                      {0, 1, false, E4, 'P'}};
  for (const Row& row : rows) {
    QListWidgetItem* item = Window->ListBox1->item(row.Line);
    QTest::mouseClick(Window->ListBox1->viewport(), Qt::LeftButton, {},
                      Window->ListBox1->visualItemRect(item).center());
    EXPECT_EQ(Board().CurrentMove(), row.Move) << "line " << row.Line;
    EXPECT_EQ(Board().WhiteToMove(), row.WhiteToMove) << "line " << row.Line;
    // Squares count from 1 and the string from 0, hence the subtraction.
    EXPECT_EQ(Board().Position()[row.Moved - 1], row.Piece) << "line " << row.Line;
    // The list itself stays as it was.
    EXPECT_EQ(ListLines().size(), 4);
  }
  // The line already chosen, clicked again after navigating elsewhere.
  Window->ButtonForward->click();
  EXPECT_EQ(Board().CurrentMove(), 2);
  QTest::mouseClick(Window->ListBox1->viewport(), Qt::LeftButton, {},
                    Window->ListBox1->visualItemRect(Window->ListBox1->item(0)).center());
  EXPECT_EQ(Board().CurrentMove(), 1);
  EXPECT_FALSE(Board().WhiteToMove());
  // Moving through the list with the keyboard shows each line too.
  Window->ListBox1->setFocus();
  QTest::keyClick(Window->ListBox1, Qt::Key_Down);
  EXPECT_EQ(Board().CurrentMove(), 2);
  EXPECT_TRUE(Board().WhiteToMove());
}

TEST_F(WindowTest, BackForwardAndNewStepThroughTheGameAndRefreshTheList) {
  Open();
  BothHuman();
  Play({{E2, E4}, {E7, E5}});
  const std::string afterE5 = Board().Position();
  // The first step back undoes only E7-E5, leaving Black to move; the second reaches the start.
  // The list keeps both lines throughout, and only the new game empties it.
  Window->ButtonBack->click();
  EXPECT_EQ(Board().Position()[E5 - 1], ' ');
  EXPECT_FALSE(Board().WhiteToMove());
  Window->ButtonBack->click();
  EXPECT_EQ(Board().Position(), kInitial);
  EXPECT_EQ(ListLines().size(), 2);
  Window->ButtonForward->click();
  Window->ButtonForward->click();
  EXPECT_EQ(Board().Position(), afterE5);
  Window->Buttonnew->click();
  EXPECT_EQ(Board().Position(), kInitial);
  EXPECT_TRUE(ListLines().isEmpty());
}

// Each control, clicked as a person clicks it, runs its own handler and no
// other: the window's trace names every handler it runs.
struct Wiring {
  // Expected name in the trace. It also becomes the test's name, so it must be unique and contain
  // only characters that GoogleTest accepts there.
  const char* handler;
  std::function<void(TForm1&)> act;
};

class ControlWiring : public WindowTest, public ::testing::WithParamInterface<Wiring> {};

TEST_P(ControlWiring, RunsItsOwnHandler) {
  const QString trace = Folder() + "trace.txt";
  // The variable must be in place before Open so that the window writes its trace, and it is
  // removed straight afterwards so that windows opened later in the same process do not inherit
  // it.
  qputenv("TQ_TRACE_FILE", trace.toUtf8());
  Open();
  qunsetenv("TQ_TRACE_FILE");
  BothHuman();
  Play({{E2, E4}, {E7, E5}});
  QFile file(trace);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Skips what opening the window and playing the moves have already traced. The file position
  // stays at the end, so the next read returns only what the action adds.
  file.readAll();
  GetParam().act(*Window);
  QStringList handlers;
  for (const QString& line : QString::fromUtf8(file.readAll()).split('\n'))
    if (line.startsWith("handler ")) handlers << line.section(' ', 1, 1);
  // Comparing whole lists makes a missing handler, a second one or a repeated one fail alike.
  EXPECT_EQ(handlers, QStringList{GetParam().handler});
}

void Click(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

INSTANTIATE_TEST_SUITE_P(
    Controls, ControlWiring,
    ::testing::Values(
        Wiring{"ButtonBackClick", [](TForm1& w) { Click(w.ButtonBack); }},
        Wiring{"ButtonStopClick", [](TForm1& w) { Click(w.ButtonStop); }},
        Wiring{"ButtonForwardClick", [](TForm1& w) { Click(w.ButtonForward); }},
        Wiring{"ButtonMoveClick", [](TForm1& w) { Click(w.ButtonMove); }},
        Wiring{"ButtonnewClick", [](TForm1& w) { Click(w.Buttonnew); }},
        Wiring{"Button1Click", [](TForm1& w) { Click(w.Button1); }},
        Wiring{"RadioGroup1Click", [](TForm1& w) { Click(w.RadioGroup1->Item(1)); }},
        Wiring{"RadioGroup2Click", [](TForm1& w) { Click(w.RadioGroup2->Item(1)); }},
        Wiring{"CheckBoxWhiteOnTopClick", [](TForm1& w) { Click(w.CheckBoxWhiteOnTop); }},
        Wiring{"CheckBoxCoordsClick", [](TForm1& w) { Click(w.CheckBoxCoords); }},
        Wiring{"CheckBoxLinesClick", [](TForm1& w) { Click(w.CheckBoxLines); }},
        Wiring{"ComboBox1Change", [](TForm1& w) { w.ComboBox1->setCurrentIndex(2); }},
        Wiring{"ComboBox2Change", [](TForm1& w) { w.ComboBox2->setCurrentIndex(1); }},
        Wiring{"ListBox1Click",
               [](TForm1& w) {
                 QWidget* view = w.ListBox1->viewport();
                 QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier,
                                   w.ListBox1->visualItemRect(w.ListBox1->item(0)).center());
               }}),
    [](const auto& info) { return std::string(info.param.handler); });

// Fool's mate, the quickest possible: Black's queen mates on H4 at the fourth half-move. The board
// is already reset when the message is checked, while the list still holds the four old lines;
// D2-D4 then replaces them with a single line numbered 1.
TEST_F(WindowTest, CheckmateIsAnnouncedAndANewGameBegins) {
  Open();
  BothHuman();
  Play({{F2, F3}, {E7, E5}, {G2, G4}, {D8, H4}});
  EXPECT_EQ(Messages, QStringList{"Scacco matto!"});
  EXPECT_EQ(Board().Position(), kInitial);
  EXPECT_EQ(Board().CurrentMove(), 1);
  EXPECT_TRUE(Board().WhiteToMove());
  // The finished game stays in the list until the next refresh.
  EXPECT_EQ(ListLines().size(), 4);
  Play({{D2, D4}});
  EXPECT_EQ(ListLines(), QStringList{"1. D2-D4"});
}

TEST_F(WindowTest, StalemateIsAnnouncedAsADrawAndANewGameBegins) {
  Open();
  BothHuman();
  // The shortest known stalemate.
  Play({{E2, E3},
        {A7, A5},
        {D1, H5},
        {A8, A6},
        {H5, A5},
        {H7, H5},
        {H2, H4},
        {A6, H6},
        {A5, C7},
        {F7, F6},
        {C7, D7},
        {E8, F7},
        {D7, B7},
        {D8, D3},
        {B7, B8},
        {D3, H7},
        {B8, C8},
        {F7, G6},
        {C8, E6}});
  // White's tenth move, the nineteenth half-move, leaves Black without a legal move but not in
  // check, so the draw text must appear and not the one for mate.
  EXPECT_EQ(Messages, QStringList{"Stallo. Partita pari."});
  EXPECT_EQ(Board().Position(), kInitial);
  EXPECT_EQ(ListLines().size(), 19);
}

TEST_F(WindowTest, RandomEngineWaitsForAMoveThenAnswersEachAtOnce) {
  Open();
  Window->ComboBox2->setCurrentIndex(1);
  // Right after the start the random engine stays silent, even when asked.
  Window->ButtonMove->click();
  // Lets the event loop run, so that a move made with a delay would still be caught by the next
  // check.
  QTest::qWait(50);
  EXPECT_EQ(Board().Position(), kInitial);
  // Only White's move is given, yet the list grows by two lines and White is to move again: the
  // engine has answered for Black. The second round, ending at four lines, shows that it keeps
  // answering.
  Play({{E2, E4}});
  EXPECT_EQ(ListLines().size(), 2);
  EXPECT_TRUE(Board().WhiteToMove());
  Play({{D2, D4}});
  EXPECT_EQ(ListLines().size(), 4);
  EXPECT_TRUE(Board().WhiteToMove());
}

}  // namespace

namespace {

// A game's message is a short text under a longer caption; the box leaves
// the caption room in the title bar, in a bold title face with the close
// button beside it.
TEST(MessageBox, IsWideEnoughForItsCaption) {
  TForm1 window;
  for (const char* text : {"Scacco matto!", "Stallo. Partita pari."}) {
    const auto box = MakeInformationBox(&window, window.windowTitle(), text);
    // A message box settles its final size when it is shown, so its width is read only after this.
    box->show();
    QFont title = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    title.setBold(true);
    const int caption = QFontMetrics(title).horizontalAdvance(window.windowTitle());
    // The margin of 100 pixels comes on top of the bold caption's width: a caption 250 pixels wide
    // needs a box of at least 350. Both texts are tried because the message also influences the
    // width.
    EXPECT_GE(box->width(), caption + 100) << text << ": " << box->width();
  }
}

}  // namespace
