// The window's controls: their places, texts, fonts and tab order.
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <algorithm>
#include <climits>

#include "ChessPrg/form1.h"
#include "ChessPrg/image.h"
#include "ChessPrg/radiogroup.h"

namespace {

// The window was laid out for a sans-serif face 11 pixels high; the
// desktop's own sans-serif at that height keeps the texts inside their
// places.
QFont WindowFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setPixelSize(11);
  return font;
}

QFont BoldFont() {
  QFont font = WindowFont();
  font.setBold(true);
  return font;
}

// The arrows and the square of the navigation buttons were symbol-font
// glyphs; their Unicode counterparts, in the window's face at 16 pixels.
QFont SymbolFont() {
  QFont font = WindowFont();
  font.setPixelSize(16);
  return font;
}

template <typename T>
T* Place(T* control, const char* name, int left, int top, int width, int height) {
  control->setObjectName(name);
  control->setGeometry(left, top, width, height);
  return control;
}

// A label sized to its text, as the toolkit's labels size themselves: it
// keeps its place and grows to the right when the desktop's face is wider
// than the one the window was drawn with.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int left, int top,
                  int width, int height) {
  auto* label = Place(new QLabel(text, parent), name, left, top, width, height);
  const QSize fits = label->sizeHint();
  label->resize(std::max(width, fits.width()), std::max(height, fits.height()));
  return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, const QFont& font,
                        int left, int top, int width, int height) {
  auto* button = Place(new QPushButton(text, parent), name, left, top, width, height);
  button->setFont(font);
  return button;
}

}  // namespace

void TForm1::CreateControls() {
  setWindowTitle("Talvic Quadrilo");
  // A tool window: a small caption bar with only a close button, and no
  // resizing.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // Qt lets a tool window close without ending the program; this one is the
  // program's main window.
  setAttribute(Qt::WA_QuitOnClose, true);
  setFixedSize(ClientSize());
  setFont(WindowFont());

  Label7 = Place(new QLabel("Talvic Quadrilo 1.0", this), "Label7", 392, 6, 177, 14);
  Label7->setFont(BoldFont());
  Label7->setAlignment(Qt::AlignCenter);
  Label7->setAutoFillBackground(true);
  {
    const QPalette system = QGuiApplication::palette();
    QPalette palette = Label7->palette();
    palette.setColor(QPalette::Window, system.color(QPalette::Dark));
    palette.setColor(QPalette::WindowText, system.color(QPalette::Light));
    Label7->setPalette(palette);
  }

  RadioGroup1 =
      Place(new TRadioGroup(this, {"Umano", "Computer"}), "RadioGroup1", 391, 20, 178, 50);
  RadioGroup1->SetItemIndex(1);

  CheckBoxWhiteOnTop =
      Place(new QCheckBox("Bianchi in alto", this), "CheckBoxWhiteOnTop", 391, 80, 97, 17);
  Label3 = MakeLabel(this, "Label3", "accuratezza:", 503, 88, 61, 13);
  CheckBoxCoords = Place(new QCheckBox("Coordinate", this), "CheckBoxCoords", 391, 96, 92, 17);

  SpinEdit1 = Place(new QSpinBox(this), "SpinEdit1", 496, 106, 73, 22);
  SpinEdit1->setRange(INT_MIN, INT_MAX);
  SpinEdit1->setSingleStep(1);
  SpinEdit1->setValue(3);

  CheckBoxLines = Place(new QCheckBox("Bordi", this), "CheckBoxLines", 391, 112, 92, 17);
  Label1 = MakeLabel(this, "Label1", "Lista delle mosse:", 391, 144, 83, 13);

  ListBox1 = Place(new TMoveList(this), "ListBox1", 391, 160, 178, 161);
  ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);

  RadioGroup2 =
      Place(new TRadioGroup(this, {"Umano", "Computer"}), "RadioGroup2", 391, 324, 178, 50);
  RadioGroup2->SetItemIndex(0);

  ComboBox1 = Place(new QComboBox(this), "ComboBox1", 447, 379, 122, 21);
  ComboBox1->addItems({"SetOrvale40", "Set40", "SetCm36"});
  ComboBox1->setCurrentIndex(-1);
  Label2 = MakeLabel(this, "Label2", "Pezzi::", 391, 384, 31, 13);

  ComboBox2 = Place(new QComboBox(this), "ComboBox2", 447, 403, 122, 21);
  ComboBox2->addItems({"Olvek", "Custom (random)"});
  ComboBox2->setCurrentIndex(-1);
  Label4 = MakeLabel(this, "Label4", "Motore:", 391, 408, 36, 13);

  ButtonBack =
      MakeButton(this, "ButtonBack", QString::fromUtf8("\u2B05"), SymbolFont(), 10, 383, 50, 35);
  ButtonStop =
      MakeButton(this, "ButtonStop", QString::fromUtf8("\u25A0"), SymbolFont(), 64, 383, 50, 35);
  ButtonForward = MakeButton(this, "ButtonForward", QString::fromUtf8("\u27A1"), SymbolFont(), 118,
                             383, 50, 35);
  ButtonMove = MakeButton(this, "ButtonMove", "Muovi", BoldFont(), 172, 383, 50, 35);
  Buttonnew = MakeButton(this, "Buttonnew", "Nuovo", BoldFont(), 226, 383, 50, 35);
  Button1 = MakeButton(this, "Button1", "Guida", BoldFont(), 280, 384, 49, 33);

  Label5 = MakeLabel(this, "Label5", "Scacchi liberi per Linux: si gioca trascinando i pezzi.", 8,
                     424, 337, 13);
  {
    QPalette palette = Label5->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label5->setPalette(palette);
  }

  ImageFr40 = Place(new TImage(this), "ImageFr40", 38, 24, 240, 160);
  ImageFr40->hide();
  ImageFr40->Picture().LoadFromFile(":/window/Set40.bmp");
  ImageCm36 = Place(new TImage(this), "ImageCm36", 150, 208, 216, 144);
  ImageCm36->hide();
  ImageCm36->Picture().LoadFromFile(":/window/SetCm36.bmp");

  // Only the controls that the user works with take the keyboard focus.
  for (QLabel* label : {Label7, Label3, Label1, Label2, Label4, Label5})
    label->setFocusPolicy(Qt::NoFocus);
  SetTabOrder();
}

void TForm1::SetTabOrder() {
  // The chosen item of a radio group stands for its group, as one tab stop.
  QWidget* order[] = {ButtonBack,
                      ButtonForward,
                      Buttonnew,
                      ListBox1,
                      RadioGroup1->Item(0),
                      RadioGroup1->Item(1),
                      RadioGroup2->Item(0),
                      RadioGroup2->Item(1),
                      CheckBoxWhiteOnTop,
                      ComboBox1,
                      CheckBoxCoords,
                      CheckBoxLines,
                      ButtonStop,
                      ComboBox2,
                      ButtonMove,
                      SpinEdit1,
                      Button1};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

void TForm1::CentreOnScreen() {
  const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!shown) return;
  const QRect area = shown->availableGeometry();
  QRect frame = frameGeometry();
  frame.moveCenter(area.center());
  // A window larger than the screen keeps its title bar and its top left
  // corner, where its first controls are, on the screen.
  if (frame.left() < area.left()) frame.moveLeft(area.left());
  if (frame.top() < area.top()) frame.moveTop(area.top());
  move(frame.topLeft());
}
