// The toolkit's drag protocol between two controls of one window: the
// threshold, enter/move/leave on the controls under the mouse, and the end
// of the drag as drop or cancel.
#include <QTest>
#include <string>
#include <vector>

#include "platform/graphiccontrol.h"
#include "tests/view/viewtest.h"

namespace {

// Sends mouse events to two controls of one window and compares the callbacks they log with an
// exact sequence. Both write to the same log, so the order between source and target is checked
// too. A press asks for a drag, which reports nothing until the mouse has gone far enough; then
// the control under the mouse is told of enter, move and leave, and the release ends in a drop or
// a cancel, followed by the source's end handler.
class Recording : public TGraphicControl {
 public:
  Recording(QWidget* parent, std::vector<std::string>& log, std::string name)
      : TGraphicControl(parent), FLog(log), FName(std::move(name)) {}
  // The answer to each DragOver; a control refuses until a test sets this.
  bool Accepts = false;

 protected:
  void MouseDown(TMouseButton, TShiftState, int, int) override { BeginDrag(false); }
  void MouseMove(TShiftState, int, int) override { FLog.push_back(FName + " move"); }
  void MouseUp(TMouseButton, TShiftState, int, int) override { FLog.push_back(FName + " up"); }
  void DragOver(TObject*, int X, int Y, TDragState State, bool& Accept) override {
    // Indexed by State, so the names must keep the order of TDragState's values.
    static const char* names[] = {"enter", "leave", "move"};
    FLog.push_back(FName + " over " + names[State] + " " + std::to_string(X) + "," +
                   std::to_string(Y));
    Accept = Accepts;
  }
  void DragDrop(TObject*, int X, int Y) override {
    FLog.push_back(FName + " drop " + std::to_string(X) + "," + std::to_string(Y));
  }
  void DragCanceled() override { FLog.push_back(FName + " canceled"); }

 private:
  std::vector<std::string>& FLog;
  std::string FName;
};

class DragProtocolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(300, 100);
    a = new Recording(&window, log, "a");
    a->setGeometry(0, 0, 100, 100);
    b = new Recording(&window, log, "b");
    b->setGeometry(150, 0, 100, 100);
    // The target is null when the drag was cancelled; "? " would show a target other than b.
    a->OnEndDrag = [this](TObject*, TObject* target, int x, int y) {
      log.push_back(std::string("end ") +
                    (target == b ? "b "
                     : target    ? "? "
                                 : "none ") +
                    std::to_string(x) + "," + std::to_string(y));
    };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  // From a's (50, 50) to b's (20, 30): under the threshold, over a, over
  // the gap, over b; then released there.
  void DragToB() {
    // All events go to a, in a's coordinates, even when the mouse is over b. As b starts at x =
    // 150, a's 165 is b's 15.
    QTest::mousePress(a, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QTest::mouseMove(a, QPoint(54, 46));
    // Four pixels each way were too few; the fifth starts the drag, so the first entry is at
    // 55,50.
    QTest::mouseMove(a, QPoint(55, 50));
    QTest::mouseMove(a, QPoint(120, 50));
    QTest::mouseMove(a, QPoint(165, 30));
    QTest::mouseMove(a, QPoint(170, 30));
    QTest::mouseRelease(a, Qt::LeftButton, Qt::NoModifier, QPoint(170, 30));
  }

  QWidget window;
  // Both are children of window, which deletes them.
  Recording* a = nullptr;
  Recording* b = nullptr;
  std::vector<std::string> log;
};

TEST_F(DragProtocolTest, AcceptedReleaseDropsOnTheControlUnderTheMouse) {
  b->Accepts = true;
  DragToB();
  // b is left before it receives the drop, and the end handler comes last with the position in b's
  // coordinates. Crossing a, which refuses, does not stop a later drop.
  const std::vector<std::string> expected{
      "a over enter 55,50", "a over leave 120,50", "b over enter 15,30", "b over move 20,30",
      "b over leave 20,30", "b drop 20,30",        "end b 20,30"};
  EXPECT_EQ(log, expected);
  EXPECT_FALSE(a->Dragging());
}

TEST_F(DragProtocolTest, RefusedReleaseCancelsAtTheSource) {
  DragToB();
  // The path is the same up to the leave; then the source is told of the cancel, and the end
  // handler gets no target and 0,0.
  const std::vector<std::string> expected{
      "a over enter 55,50", "a over leave 120,50", "b over enter 15,30", "b over move 20,30",
      "b over leave 20,30", "a canceled",          "end none 0,0"};
  EXPECT_EQ(log, expected);
}

TEST_F(DragProtocolTest, ReleaseUnderTheThresholdCancels) {
  QTest::mousePress(a, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
  // Four pixels the other way are also too few: no control is entered, yet the cancel and the end
  // are still reported.
  QTest::mouseMove(a, QPoint(46, 54));
  QTest::mouseRelease(a, Qt::LeftButton, Qt::NoModifier, QPoint(46, 54));
  const std::vector<std::string> expected{"a canceled", "end none 0,0"};
  EXPECT_EQ(log, expected);
  // Without a drag the mouse reaches the control again.
  QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
  QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
  // b's own press began a new drag, cancelled by a release without movement. b has no end handler,
  // so this is the last entry.
  EXPECT_EQ(log.back(), "b canceled");
}

}  // namespace
