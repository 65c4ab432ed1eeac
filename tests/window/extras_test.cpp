// What the window offers beyond its controls as first drawn: moves read
// from typed text, the display options in the move list's menu and
// remembered between runs, and the names that assistive technology reads.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <set>
#include <string>

#include "ChessPrg/boardkeys.h"
#include "ChessPrg/displayoptions.h"
#include "ChessPrg/typedmove.h"
#include "tests/window/windowfixture.h"

namespace {

using V = TypedMove::Verdict;

struct Reading {
  const char* position;  // "" for the initial one, White to move
  const char* text;
  V verdict;
  Square from, to;
  char promotion;
};

// White pawn on b7, the kings on e8 and e1.
const std::string kPromotionPosition =
    "    k   "
    " P      " +
    std::string(40, ' ') + "    K   ";
const char* const kPromotion = kPromotionPosition.c_str();

TEST(TypedMoves, AreReadAsCoordinatesOrSanAgainstThePosition) {
  const Reading cases[] = {
      {"", "", V::Empty, None, None, '\0'},
      {"", "   ", V::Empty, None, None, '\0'},
      {"", "e", V::Incomplete, None, None, '\0'},
      {"", "e2", V::Incomplete, None, None, '\0'},
      {"", "e2-", V::Incomplete, None, None, '\0'},
      {"", "e2e", V::Incomplete, None, None, '\0'},
      {"", "e2e4", V::Legal, E2, E4, '\0'},
      {"", "E2-E4", V::Legal, E2, E4, '\0'},
      {"", " e2 e4 ", V::Legal, E2, E4, '\0'},
      {"", "g1xf3", V::Legal, G1, F3, '\0'},
      {"", "e2e5", V::Illegal, E2, E5, '\0'},
      {"", "e7e5", V::Illegal, E7, E5, '\0'},  // Black's pawn, White to move
      {"", "e9e4", V::Unreadable, None, None, '\0'},
      {"", "i2e4", V::Unreadable, None, None, '\0'},
      {"", "e2e4k", V::Unreadable, None, None, '\0'},
      {"", "e2e4qq", V::Unreadable, None, None, '\0'},
      {kPromotion, "b7b8", V::Legal, B7, B8, '\0'},
      {kPromotion, "b7b8n", V::Legal, B7, B8, 'n'},
      {kPromotion, "b7b8=Q", V::Legal, B7, B8, 'q'},
      {kPromotion, "b7b8=", V::Incomplete, None, None, '\0'},
      {kPromotion, "e1e2q", V::Illegal, E1, E2, 'q'},
      // SAN, where the text is no coordinates.
      {"", "Nf3", V::Legal, G1, F3, '\0'},
      {"", "e4", V::Legal, E2, E4, '\0'},
      {"", "Nf6", V::Unreadable, None, None, '\0'},  // Black's knight
      {"", "O-O", V::Unreadable, None, None, '\0'},
      {"", "Qxf7", V::Unreadable, None, None, '\0'},
      // SAN on its way: what a person has typed of "Nf3", "exd5", "O-O-O",
      // "Ng1f3" or "b8=N" before its target square or piece is complete.
      {"", "N", V::Incomplete, None, None, '\0'},
      {"", "Nf", V::Incomplete, None, None, '\0'},
      {"", "Nx", V::Incomplete, None, None, '\0'},
      {"", "Ngf", V::Incomplete, None, None, '\0'},
      {"", "Ng1f", V::Incomplete, None, None, '\0'},
      {"", "ex", V::Incomplete, None, None, '\0'},
      {"", "exd", V::Incomplete, None, None, '\0'},
      {"", "O", V::Incomplete, None, None, '\0'},
      {"", "O-", V::Incomplete, None, None, '\0'},
      {"", "0-0-", V::Incomplete, None, None, '\0'},
      {kPromotion, "b8=", V::Incomplete, None, None, '\0'},
      // ... and text that no more letters make a move.
      {"", "Nz", V::Unreadable, None, None, '\0'},
      {"", "N9", V::Unreadable, None, None, '\0'},
      {"", "N1gf", V::Unreadable, None, None, '\0'},
      {"", "O-X", V::Unreadable, None, None, '\0'},
      {"", "=", V::Unreadable, None, None, '\0'},
      {kPromotion, "b8=N", V::Legal, B7, B8, 'n'},
      {kPromotion, "b8", V::Legal, B7, B8, 'q'},  // SAN's promotion is a queen
  };
  TChessBrd board;
  for (const Reading& c : cases) {
    board.NewGame();
    if (*c.position) board.SetPosition(c.position);
    const TypedMove move = ReadTypedMove(board, c.text);
    EXPECT_EQ(move.verdict, c.verdict) << '"' << c.text << '"';
    if (c.verdict == V::Legal || c.verdict == V::Illegal) {
      EXPECT_EQ(move.from, c.from) << c.text;
      EXPECT_EQ(move.to, c.to) << c.text;
      EXPECT_EQ(move.promotion, c.promotion) << c.text;
    }
    EXPECT_FALSE(DescribeVerdict(move).empty());
  }
  // What SAN says of a move it cannot play, on its own.
  board.NewGame();
  EXPECT_EQ(DescribeVerdict(ReadTypedMove(board, "Nf6")),
            "Non è una mossa permessa in questa posizione");
  EXPECT_EQ(DescribeVerdict(ReadTypedMove(board, "O-O")),
            "L'arrocco non è permesso in questa posizione");
  EXPECT_EQ(DescribeVerdict(ReadTypedMove(board, "Xy")),
            "Non è una mossa: scrivi per esempio e2e4 o Nf3");
  EXPECT_EQ(DescribeVerdict(ReadTypedMove(board, "N")), "Mossa incompleta");
}

QStringList ActionTexts(const QMenu& menu) {
  QStringList texts;
  for (const QAction* a : menu.actions())
    texts << (a->isSeparator() ? "--" + a->text() : a->text() + (a->isChecked() ? " [x]" : ""));
  return texts;
}

// The right button's request on the move list opens its menu: after the
// commands for games, the display options, unticked, and the commands that
// have no button.
TEST_F(WindowTest, TheMoveListsMenuOffersTheOptionsAllOffAtFirst) {
  Open();
  EXPECT_FALSE(Board().HighlightLastMove());
  EXPECT_FALSE(Board().HighlightCheck());
  EXPECT_EQ(Board().GlideDuration(), 0);
  EXPECT_FALSE(QFileInfo::exists(DisplayOptions::Settings().fileName()))
      << "the window wrote settings without being asked";
  Window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  QWidget* viewport = Window->ListBox1->viewport();
  QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 20),
                          viewport->mapToGlobal(QPoint(20, 20)));
  QApplication::sendEvent(viewport, &click);
  ASSERT_NE(Window->ListMenu, nullptr);
  const QStringList shown = ActionTexts(*Window->ListMenu);
  Window->ListMenu->close();
  const QStringList ours = {"--",
                            "Evidenzia l'ultima mossa",
                            "Evidenzia lo scacco",
                            "Animazione lenta",
                            "--",
                            "Scrivi una mossa…",
                            "Inizio della partita",
                            "Fine della partita",
                            "Gira la scacchiera"};
  ASSERT_GT(shown.size(), ours.size());
  EXPECT_EQ(shown.mid(shown.size() - ours.size()), ours);
}

TEST_F(WindowTest, EachOptionReachesTheBoardAndIsRememberedForTheNextRun) {
  Open();
  DisplayOptions& options = Window->Options();
  options.HighlightLastMove->trigger();
  options.SlowGlide->trigger();
  EXPECT_TRUE(Board().HighlightLastMove());
  EXPECT_FALSE(Board().HighlightCheck());
  EXPECT_EQ(Board().GlideDuration(), DisplayOptions::kSlowGlideMs);
  EXPECT_TRUE(QFileInfo::exists(DisplayOptions::Settings().fileName()));

  Window.reset();
  Open();
  EXPECT_TRUE(Window->Options().HighlightLastMove->isChecked());
  EXPECT_FALSE(Window->Options().HighlightCheck->isChecked());
  EXPECT_TRUE(Window->Options().SlowGlide->isChecked());
  EXPECT_TRUE(Board().HighlightLastMove());
  EXPECT_EQ(Board().GlideDuration(), DisplayOptions::kSlowGlideMs);

  Window->Options().HighlightLastMove->trigger();
  Window->Options().SlowGlide->trigger();
  Window->Options().HighlightCheck->trigger();
  Window.reset();
  Open();
  EXPECT_FALSE(Board().HighlightLastMove());
  EXPECT_TRUE(Board().HighlightCheck());
  EXPECT_EQ(Board().GlideDuration(), 0);
}

// What a screen reader says for each control: a name, not the glyph of an
// arrow, and a description; every name its own.
TEST_F(WindowTest, EveryControlHasAnItalianNameAndDescription) {
  Open();
  Window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  std::set<QString> names;
  std::vector<QWidget*> controls;
  for (QWidget* w : Window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!w->objectName().isEmpty()) controls.push_back(w);
  for (const TRadioGroup* group : {Window->RadioGroup1, Window->RadioGroup2})
    for (int i = 0; i < group->ItemCount(); ++i) controls.push_back(group->Item(i));
  ASSERT_GE(controls.size(), 25u);
  for (QWidget* w : controls) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    ASSERT_NE(face, nullptr) << w->objectName().toStdString();
    const QString name = face->text(QAccessible::Name);
    EXPECT_FALSE(name.isEmpty()) << w->objectName().toStdString();
    EXPECT_FALSE(face->text(QAccessible::Description).isEmpty()) << w->objectName().toStdString();
    if (!w->objectName().isEmpty()) {
      EXPECT_TRUE(names.insert(name).second) << "two controls named " << name.toStdString();
    }
  }
  const auto nameOf = [](QWidget* w) {
    return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
  };
  EXPECT_EQ(nameOf(Window->ButtonBack), "Indietro");
  EXPECT_EQ(nameOf(Window->ButtonStop), "Ferma");
  EXPECT_EQ(nameOf(Window->ButtonForward), "Avanti");
  EXPECT_EQ(nameOf(Window->RadioGroup1), "Giocatore del Nero");
  EXPECT_EQ(nameOf(&Board()), "Scacchiera");
  // The board's description is the position; how to play on it is its help.
  QAccessibleInterface* board = QAccessible::queryAccessibleInterface(&Board());
  EXPECT_TRUE(board->text(QAccessible::Description).startsWith("Bianco: Re e1"));
  EXPECT_TRUE(board->text(QAccessible::Help).contains("Ctrl+M"));
  // A label leads to the control it names.
  QAccessibleInterface* pieces = QAccessible::queryAccessibleInterface(Window->ComboBox1);
  bool labelled = false;
  for (const auto& [other, relation] : pieces->relations(QAccessible::Label))
    labelled = labelled || other->object() == static_cast<QObject*>(Window->Label2);
  EXPECT_TRUE(labelled);
}

}  // namespace
