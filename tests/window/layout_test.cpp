// The window's frame, its controls' places, texts and fonts, and the order
// in which the keyboard focus visits them.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <climits>

#include "ChessPrg/helpviewer.h"
#include "ChessPrg/image.h"
#include "tests/window/windowfixture.h"

namespace {

// One row of the layout table. Name is both the object name that findChild looks up and the suffix
// of the generated test's name, so it has to be unique and hold only letters, digits and
// underscores, as GoogleTest demands.
struct Place {
  const char* Name;
  int Left, Top, Width, Height;
  const char* Text;  // nullptr: the control has no text of its own
  // Labels size themselves to their text: they keep their place and may be
  // wider or taller than drawn.
  bool SizedToText;
};

// A row with nullptr as text leaves the text unchecked here. The empty titles of the two radio
// groups and the sentence in Label5 have tests of their own further down.
const Place kPlaces[] = {
    {"ChessBrd1", 0, 0, 368, 368, nullptr, false},
    {"Label7", 392, 6, 177, 14, "Talvic Quadrilo 1.0", false},
    {"RadioGroup1", 391, 20, 178, 50, nullptr, false},
    {"CheckBoxWhiteOnTop", 391, 80, 97, 17, "Bianchi in alto", false},
    {"Label3", 503, 88, 61, 13, "accuratezza:", true},
    {"CheckBoxCoords", 391, 96, 92, 17, "Coordinate", false},
    {"SpinEdit1", 496, 106, 73, 22, nullptr, false},
    {"CheckBoxLines", 391, 112, 92, 17, "Bordi", false},
    {"Label1", 391, 144, 83, 13, "Lista delle mosse:", true},
    {"ListBox1", 391, 160, 178, 161, nullptr, false},
    {"RadioGroup2", 391, 324, 178, 50, nullptr, false},
    {"ComboBox1", 447, 379, 122, 21, nullptr, false},
    {"Label2", 391, 384, 31, 13, "Pezzi::", true},
    {"ComboBox2", 447, 403, 122, 21, nullptr, false},
    {"Label4", 391, 408, 36, 13, "Motore:", true},
    {"ButtonBack", 10, 383, 50, 35, "\u2B05", false},
    {"ButtonStop", 64, 383, 50, 35, "\u25A0", false},
    {"ButtonForward", 118, 383, 50, 35, "\u27A1", false},
    {"ButtonMove", 172, 383, 50, 35, "Muovi", false},
    {"Buttonnew", 226, 383, 50, 35, "Nuovo", false},
    {"Button1", 280, 384, 49, 33, "Guida", false},
    {"Label5", 8, 424, 337, 13, nullptr, true},
    {"ImageFr40", 38, 24, 240, 160, nullptr, false},
    {"ImageCm36", 150, 208, 216, 144, nullptr, false},
};

// Check boxes and push buttons both come in through QAbstractButton. Any other widget yields a
// null string, which Qt compares equal to an empty one.
QString TextOf(const QWidget* w) {
  if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
  return {};
}

// GoogleTest finds this printer by argument-dependent lookup, so it must stay in the namespace of
// Place. Without it a failing case would be reported as the raw bytes of the struct.
void PrintTo(const Place& p, std::ostream* out) {
  *out << p.Name;
}

class PlaceTest : public WindowTest, public ::testing::WithParamInterface<Place> {};

TEST_P(PlaceTest, ControlStandsAtItsPlaceWithItsText) {
  Open();
  const Place& p = GetParam();
  const QWidget* w = Window->findChild<QWidget*>(p.Name);
  ASSERT_NE(w, nullptr);
  // x() and y() count from the parent's corner, so the table's numbers are window coordinates only
  // while the window is the direct parent. A control moved into a container would fail here first.
  EXPECT_EQ(w->parentWidget(), Window.get());
  EXPECT_EQ(w->x(), p.Left);
  EXPECT_EQ(w->y(), p.Top);
  if (p.SizedToText) {
    EXPECT_GE(w->width(), p.Width);
    EXPECT_GE(w->height(), p.Height);
    // Nothing of the text is cut off, and it stays inside the window.
    EXPECT_GE(w->width(), w->sizeHint().width());
    // right() is left + width - 1, and 575 is the last pixel column of a window 576 wide. Label3,
    // which starts at 503, may therefore grow from 61 to at most 73 pixels before it fails.
    EXPECT_LE(w->geometry().right(), 575);
  } else {
    EXPECT_EQ(w->width(), p.Width);
    EXPECT_EQ(w->height(), p.Height);
  }
  if (p.Text) {
    EXPECT_EQ(TextOf(w), QString::fromUtf8(p.Text));
  }
}

// The control's name replaces the running index in the test's name, so a failure or a filter names
// the control itself, as in ControlStandsAtItsPlaceWithItsText/ButtonBack.
INSTANTIATE_TEST_SUITE_P(Window, PlaceTest, ::testing::ValuesIn(kPlaces),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(WindowTest, FrameIsAFixedToolWindowWithOnlyAClose) {
  Open();
  EXPECT_EQ(Window->windowTitle(), "Talvic Quadrilo");
  EXPECT_EQ(Window->size(), QSize(576, 438));
  // Equal minimum and maximum sizes are what keep the user from resizing the window; the size
  // alone would not.
  EXPECT_EQ(Window->minimumSize(), QSize(576, 438));
  EXPECT_EQ(Window->maximumSize(), QSize(576, 438));
  const Qt::WindowFlags flags = Window->windowFlags();
  // The type is masked out and compared whole because Qt::Tool shares its bits with Popup and
  // Dialog, so a plain bit test would also accept those.
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  // Closing it ends the program, although it is a tool window.
  EXPECT_TRUE(Window->testAttribute(Qt::WA_QuitOnClose));
}

// Also while the help is open beside it.
TEST_F(WindowTest, ClosingTheWindowEndsTheEventLoop) {
  Open();
  Window->show();
  Window->Button1->click();
  ASSERT_TRUE(Window->Help().Viewer()->isVisible());
  // A zero timer fires only once the loop below is running. Closing the window before exec() would
  // leave no loop to end.
  QTimer::singleShot(0, Window.get(), [this] { Window->close(); });
  // Should the close not end the loop, this ends it with another code.
  QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(7); });
  // Quitting after the close returns 0, while the fallback timer returns 7, so the value tells
  // which of the two ended the loop.
  EXPECT_EQ(QApplication::exec(), 0);
}

TEST_F(WindowTest, FirstShowCentresTheWindowOnTheScreen) {
  Open();
  Window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  const QRect area = Window->screen()->availableGeometry();
  // The frame, title bar included, is what gets centred, hence the wait for exposure before
  // measuring. One pixel of slack allows for halves lost in integer division: a span of 576 pixels
  // from 0 has its centre at 287.
  const QPoint offset = Window->frameGeometry().center() - area.center();
  EXPECT_LE(std::abs(offset.x()), 1);
  EXPECT_LE(std::abs(offset.y()), 1);
}

TEST_F(WindowTest, FontsAreTheDesktopSansAtTheirPixelHeights) {
  Open();
  // pixelSize() is -1 for a font set in points, so this also shows that the size was given in
  // pixels.
  EXPECT_EQ(Window->font().pixelSize(), 11);
  for (const QWidget* w : std::initializer_list<const QWidget*>{Window->Label1, Window->ListBox1,
                                                                Window->CheckBoxCoords,
                                                                Window->RadioGroup1->Item(0)}) {
    EXPECT_EQ(w->font().pixelSize(), 11) << w->objectName().toStdString();
    EXPECT_FALSE(w->font().bold()) << w->objectName().toStdString();
  }
  for (const QWidget* w : std::initializer_list<const QWidget*>{Window->Label7, Window->ButtonMove,
                                                                Window->Buttonnew, Window->Button1})
    EXPECT_TRUE(w->font().bold()) << w->objectName().toStdString();
  for (const QWidget* w : std::initializer_list<const QWidget*>{
           Window->ButtonBack, Window->ButtonStop, Window->ButtonForward}) {
    EXPECT_EQ(w->font().pixelSize(), 16) << w->objectName().toStdString();
    // The face draws the symbol itself rather than a placeholder box.
    EXPECT_TRUE(QFontMetrics(w->font()).inFontUcs4(TextOf(w).toUcs4().at(0)))
        << w->objectName().toStdString();
  }
}

TEST_F(WindowTest, TitleLabelIsLightOnShadowAndCreditIsBlue) {
  Open();
  const QPalette system = QGuiApplication::palette();
  EXPECT_EQ(Window->Label7->alignment(), Qt::AlignCenter);
  // A label paints its palette's Window colour only when it fills its own background; without this
  // the dark colour checked below would not be seen.
  EXPECT_TRUE(Window->Label7->autoFillBackground());
  EXPECT_EQ(Window->Label7->palette().color(QPalette::WindowText), system.color(QPalette::Light));
  EXPECT_EQ(Window->Label7->palette().color(QPalette::Window), system.color(QPalette::Dark));
  EXPECT_EQ(Window->Label5->palette().color(QPalette::WindowText), QColor(0, 0, 255));
}

TEST_F(WindowTest, CreditLineIsOneItalianSentenceWithoutAnAddress) {
  Open();
  const QString credit = Window->Label5->text();
  EXPECT_FALSE(credit.isEmpty());
  EXPECT_TRUE(credit.endsWith('.'));
  for (const char* address : {"http", "www", "@", ".com", ".it/"})
    EXPECT_FALSE(credit.contains(address)) << address;
  // The table can only hold Label5 to a least width, since it sizes itself to its text. This sets
  // the upper limit, the same 337 pixels.
  EXPECT_LE(QFontMetrics(Window->Label5->font()).horizontalAdvance(credit), 337);
}

TEST_F(WindowTest, ChoicesStartAsTheWindowWasDrawn) {
  Open();
  ASSERT_EQ(Window->RadioGroup1->ItemCount(), 2);
  ASSERT_EQ(Window->RadioGroup2->ItemCount(), 2);
  for (TRadioGroup* group : {Window->RadioGroup1, Window->RadioGroup2}) {
    EXPECT_TRUE(group->title().isEmpty());
    EXPECT_EQ(group->Item(0)->text(), "Umano");
    EXPECT_EQ(group->Item(1)->text(), "Computer");
  }
  // Index 1 is "Computer" and 0 is "Umano", so the game opens with one side of each kind.
  EXPECT_EQ(Window->RadioGroup1->ItemIndex(), 1);
  EXPECT_EQ(Window->RadioGroup2->ItemIndex(), 0);
  for (QCheckBox* box : {Window->CheckBoxWhiteOnTop, Window->CheckBoxCoords, Window->CheckBoxLines})
    EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();

  const QStringList sets = {"SetOrvale40", "Set40", "SetCm36"};
  const QStringList engines = {"Olvek", "Custom (random)"};
  for (auto [combo, items] :
       {std::pair{Window->ComboBox1, sets}, std::pair{Window->ComboBox2, engines}}) {
    EXPECT_FALSE(combo->isEditable());
    // An index of -1 means that no entry is chosen yet, although the lists are already filled.
    EXPECT_EQ(combo->currentIndex(), -1);
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
    EXPECT_EQ(shown, items);
  }
  EXPECT_EQ(Window->SpinEdit1->value(), 3);
  // The full int range means the control itself turns no number away.
  EXPECT_EQ(Window->SpinEdit1->minimum(), INT_MIN);
  EXPECT_EQ(Window->SpinEdit1->maximum(), INT_MAX);
  EXPECT_EQ(Window->SpinEdit1->singleStep(), 1);
  EXPECT_EQ(Window->ListBox1->count(), 0);
}

TEST_F(WindowTest, HiddenPicturesHoldTheTwoPieceSets) {
  Open();
  // The window is not shown in this test, so isVisible() would be false for every control.
  // isVisibleTo() asks whether the picture would appear if the window did.
  EXPECT_FALSE(Window->ImageFr40->isVisibleTo(Window.get()));
  EXPECT_FALSE(Window->ImageCm36->isVisibleTo(Window.get()));
  const QImage& set40 = Window->ImageFr40->Picture().Image();
  const QImage& setCm36 = Window->ImageCm36->Picture().Image();
  EXPECT_EQ(set40.size(), QSize(240, 160));
  EXPECT_EQ(setCm36.size(), QSize(216, 144));
  // 16 and 256 colours.
  EXPECT_EQ(set40.format(), QImage::Format_Indexed8);
  // Both pictures use the same indexed format, so only the length of the colour table tells the
  // 16-colour one from the other.
  EXPECT_LE(set40.colorCount(), 16);
  EXPECT_EQ(setCm36.format(), QImage::Format_Indexed8);
  EXPECT_GT(setCm36.colorCount(), 16);
}

// The name of the control that stands for the focused widget: a radio
// button stands for its group.
std::string FocusedName() {
  QWidget* w = QApplication::focusWidget();
  if (!w) return "(none)";
  // The group is the radio button's parent, and its name is the one in the expected order. The
  // next line does the same for a spin box whose inner text field holds the focus.
  if (qobject_cast<QRadioButton*>(w)) w = w->parentWidget();
  if (qobject_cast<QSpinBox*>(w->parentWidget())) w = w->parentWidget();
  return w->objectName().toStdString();
}

TEST_F(WindowTest, TabVisitsTheControlsInTheirOrder) {
  Open();
  Window->show();
  QApplication::setActiveWindow(Window.get());
  // Focus widgets exist only in the active window, so setFocus and the key clicks below depend on
  // this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
  Window->ButtonBack->setFocus(Qt::TabFocusReason);
  // The list ends where it began: fifteen Tab presses pass fifteen stops and must close the
  // circle. Each radio group is a single stop, since Tab does not walk through its items.
  const std::vector<std::string> expected = {
      "ButtonBack",  "ButtonForward",      "Buttonnew",  "ListBox1",       "RadioGroup1",
      "RadioGroup2", "CheckBoxWhiteOnTop", "ComboBox1",  "CheckBoxCoords", "CheckBoxLines",
      "ButtonStop",  "ComboBox2",          "ButtonMove", "SpinEdit1",      "Button1",
      "ButtonBack"};
  std::vector<std::string> visited = {FocusedName()};
  for (std::size_t i = 1; i < expected.size(); ++i) {
    // The focus widget is asked for anew on each round because the press before has just moved it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited.push_back(FocusedName());
  }
  EXPECT_EQ(visited, expected);
}

}  // namespace
