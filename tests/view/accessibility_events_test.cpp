// The events by which the board reports a move made and a step through the
// game, as the desktop's accessibility bus receives them. Qt sends them only
// while assistive technology listens, so this runs on an X display with a
// session bus and the accessibility bus (with_atspi.sh starts them) and
// fails when the bus does not answer.
#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <vector>

#include "ChessBrd/notation/fen.h"
#include "tests/view/viewtest.h"

namespace {

using Event = std::pair<QAccessible::Event, QString>;
std::vector<Event> gEvents;

void Record(QAccessibleEvent* event) {
  if (dynamic_cast<TChessBrd*>(event->object()) == nullptr) return;
  if (event->type() != QAccessible::ValueChanged &&
      event->type() != QAccessible::DescriptionChanged) {
    return;
  }
  QString value;
  if (event->type() == QAccessible::ValueChanged)
    value = static_cast<QAccessibleValueChangeEvent*>(event)->value().toString();
  gEvents.emplace_back(event->type(), value);
}

TEST_F(BoardTest, EachMoveAndEachStepThroughTheGameIsReported) {
  // The bridge turns itself on once the bus has answered.
  for (int i = 0; i < 250 && !QAccessible::isActive(); ++i)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_TRUE(QAccessible::isActive()) << "no accessibility bus answered";
  const QAccessible::UpdateHandler before = QAccessible::installUpdateHandler(&Record);
  gEvents.clear();
  ASSERT_TRUE(board->MakeMove(E2, E4));
  const std::vector<Event> afterMove = gEvents;
  gEvents.clear();
  board->MoveBack();
  const std::vector<Event> afterStep = gEvents;
  gEvents.clear();
  EXPECT_FALSE(board->MakeMove(E2, E5));  // refused: nothing to report
  const std::vector<Event> afterRefusal = gEvents;
  gEvents.clear();
  // A game loaded whole is reported once, with its last move.
  notation::GameRecord game;
  game.startFen = std::string(notation::kInitialFen);
  game.moves = {{E2, E4, 0}, {E7, E5, 0}, {G1, F3, 0}};
  ASSERT_FALSE(board->LoadGame(game).has_value());
  const std::vector<Event> afterLoad = gEvents;
  QAccessible::installUpdateHandler(before);

  const Event described{QAccessible::DescriptionChanged, QString()};
  EXPECT_EQ(afterMove, (std::vector<Event>{{QAccessible::ValueChanged, "Bianco: e4 (Pedone da e2 a e4)"},
                                           described}));
  EXPECT_EQ(afterStep,
            (std::vector<Event>{{QAccessible::ValueChanged, "Nessuna mossa"}, described}));
  EXPECT_TRUE(afterRefusal.empty());
  EXPECT_EQ(afterLoad,
            (std::vector<Event>{{QAccessible::ValueChanged, "Bianco: Nf3 (Cavallo da g1 a f3)"},
                                described}));
}

}  // namespace
