// The window's creation and every handler of its controls and of the
// board's events.
#include "ChessPrg/form1.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>

#include "ChessPrg/boardkeys.h"
#include "ChessPrg/enginechoice.h"
#include "ChessPrg/gamefiles.h"
#include "ChessPrg/image.h"
#include "ChessPrg/messagebox.h"
#include "ChessPrg/moveentry.h"
#include "ChessPrg/programfiles.h"
#include "ChessPrg/radiogroup.h"

// The window's piece sets and icon are compiled into a static library; Qt
// registers such resources only when asked.
static void InitWindowResources() {
  Q_INIT_RESOURCE(window);
}

namespace {

// Square pairs the random engine draws before it checks, once, whether the
// side to move has any legal move at all. A single legal move among the
// 65 x 65 pairs turns up after 4225 pairs on average, so a move that exists
// is found long before this and the check never changes which move is drawn.
constexpr int kDrawsBeforeCheck = 100000;

QString Geometry(const QWidget* w) {
  const QPoint p = w->mapToGlobal(QPoint(0, 0));
  return QString("%1 %2 %3 %4").arg(p.x()).arg(p.y()).arg(w->width()).arg(w->height());
}

}  // namespace

TForm1::TForm1(QWidget* parent, const QString& programFolder)
    : QWidget(parent), FProgramFolder(programFolder.isEmpty() ? ProgramFolder() : programFolder) {
  InitWindowResources();
  ShowMessage = [this](const QString& text) {
    const std::unique_ptr<QMessageBox> box = MakeInformationBox(this, windowTitle(), text);
    if (FTrace.Enabled()) {
      QMessageBox* shown = box.get();
      QTimer::singleShot(0, shown, [this, shown] {
        FTrace.Line("messagebox " + Geometry(shown->button(QMessageBox::Ok)));
      });
    }
    box->exec();
  };
  CreateControls();
  setWindowIcon(QIcon(":/window/talvic-quadrilo.png"));
  ConnectControls();
  FormCreate();
  CreateGameCommands();
  CreateEngineChoice();
  CreateExtras();
}

// The board goes first, with its handlers cleared: nothing it does while it
// winds down its engine may reach controls that are already gone.
TForm1::~TForm1() {
  // The keyboard reads the board on every key; it goes before the board.
  delete FKeys;
  FKeys = nullptr;
  ChessBrd1->OnEngineFault = nullptr;
  ChessBrd1->OnLegalMove = nullptr;
  ChessBrd1->OnCalculateMove = nullptr;
  ChessBrd1->OnMate = nullptr;
  ChessBrd1->OnDraw = nullptr;
  delete ChessBrd1;
  ChessBrd1 = nullptr;
}

void TForm1::ConnectControls() {
  connect(ButtonBack, &QPushButton::clicked, this, [this] { ButtonBackClick(); });
  connect(ButtonStop, &QPushButton::clicked, this, [this] { ButtonStopClick(); });
  connect(ButtonForward, &QPushButton::clicked, this, [this] { ButtonForwardClick(); });
  connect(ButtonMove, &QPushButton::clicked, this, [this] { ButtonMoveClick(); });
  connect(Buttonnew, &QPushButton::clicked, this, [this] { ButtonnewClick(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
  RadioGroup2->OnClick = [this] { RadioGroup2Click(); };
  connect(CheckBoxWhiteOnTop, &QCheckBox::toggled, this, [this] { CheckBoxWhiteOnTopClick(); });
  connect(CheckBoxCoords, &QCheckBox::toggled, this, [this] { CheckBoxCoordsClick(); });
  connect(CheckBoxLines, &QCheckBox::toggled, this, [this] { CheckBoxLinesClick(); });
  // A person's choice of a line shows its position: a click (also on the
  // line already chosen) or the list's own keys. The current line that Qt
  // sets when the focus enters the list is nobody's choice.
  connect(ListBox1, &QListWidget::clicked, this, [this] { ListBox1Click(); });
  ListBox1->OnKeyboardChoice = [this] { ListBox1Click(); };
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
  connect(ComboBox2, &QComboBox::currentIndexChanged, this, [this] { ComboBox2Change(); });
  connect(SpinEdit1, &QSpinBox::valueChanged, this, [this] { SpinEdit1Change(); });
}

void TForm1::FormCreate() {
  FHelp.SetHelpFile(ProgramFile(FProgramFolder, "chess.hlp"));
  FTrace.Line("helpfile " + FHelp.HelpFile());

  ChessBrd1 = new TChessBrd(this);
  ChessBrd1->setObjectName("ChessBrd1");
  ChessBrd1->show();

  // A square picture that is missing, or that is not a picture at all, is
  // left out: the board keeps its plain colours for those squares.
  TBitmap picture;
  const QString light = ProgramFile(FProgramFolder, "bg002.bmp");
  if (picture.LoadFromFile(light.toStdString())) {
    ChessBrd1->SetSquareLight(&picture);
    FTrace.Line("picture " + light);
  }
  const QString dark = ProgramFile(FProgramFolder, "bg001.bmp");
  if (picture.LoadFromFile(dark.toStdString())) {
    ChessBrd1->SetSquareDark(&picture);
    FTrace.Line("picture " + dark);
  }

  ChessBrd1->SetComputerPlaysBlack(RadioGroup1->ItemIndex() == 1);

  ChessBrd1->OnLegalMove = [this](TObject* s, Square a, Square b) { ChessBrd1LegalMove(s, a, b); };
  ChessBrd1->OnCalculateMove = [this](TObject* s, Square& a, Square& b) {
    ChessBrd1CalculateMove(s, a, b);
  };
  ChessBrd1->OnMate = [this](TObject* s, Square a, Square b) { ChessBrd1Mate(s, a, b); };
  ChessBrd1->OnDraw = [this](TObject* s) { ChessBrd1Draw(s); };
  ChessBrd1->OnEngineFault = [this](TObject* s, const TEngineFault& fault) {
    ChessBrd1EngineFault(s, fault);
  };
}

void TForm1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (FShownOnce) return;
  FShownOnce = true;
  CentreOnScreen();
  if (FTrace.Enabled()) QTimer::singleShot(0, this, [this] { TraceControls(); });
  // The engines are looked for once the window stands, off the main thread.
  QTimer::singleShot(0, this, [this] { EngineChoice->StartDiscovery(); });
}

void TForm1::TraceControls() {
  if (const QScreen* shown = screen()) {
    const QRect area = shown->availableGeometry();
    FTrace.Line(QString("screen %1 %2 %3 %4 %5")
                    .arg(area.x())
                    .arg(area.y())
                    .arg(area.width())
                    .arg(area.height())
                    .arg(shown->devicePixelRatio()));
  }
  FTrace.Line("frame " + QString("%1 %2 %3 %4")
                             .arg(frameGeometry().x())
                             .arg(frameGeometry().y())
                             .arg(frameGeometry().width())
                             .arg(frameGeometry().height()));
  FTrace.Line("window " + Geometry(this));
  for (const QWidget* w : findChildren<QWidget*>()) {
    if (!w->objectName().isEmpty() && w->isVisible())
      FTrace.Line("control " + w->objectName() + " " + Geometry(w));
  }
  for (const TRadioGroup* group : {RadioGroup1, RadioGroup2}) {
    for (int i = 0; i < group->ItemCount(); ++i)
      FTrace.Line(QString("control %1.Item%2 ").arg(group->objectName()).arg(i) +
                  Geometry(group->Item(i)));
  }
  FTrace.Line("ready");
}

// ---- Handlers of the controls ---------------------------------------------

void TForm1::ButtonBackClick() {
  FTrace.Line("handler ButtonBackClick");
  ChessBrd1->MoveBack();
  UpdateListBox();
}

void TForm1::ButtonStopClick() {
  FTrace.Line("handler ButtonStopClick");
  ChessBrd1->StopThinking();
}

void TForm1::ButtonForwardClick() {
  FTrace.Line("handler ButtonForwardClick");
  ChessBrd1->MoveForward();
  UpdateListBox();
}

void TForm1::ButtonMoveClick() {
  FTrace.Line("handler ButtonMoveClick");
  ChessBrd1->ComputerMove();
}

void TForm1::ButtonnewClick() {
  FTrace.Line("handler ButtonnewClick");
  if (GameFiles) GameFiles->ForgetLoadedGame();
  ChessBrd1->NewGame();
  UpdateListBox();
}

void TForm1::Button1Click() {
  FTrace.Line("handler Button1Click");
  FHelp.HelpCommand(HELP_CONTENTS, 0);
}

void TForm1::RadioGroup1Click() {
  FTrace.Line("handler RadioGroup1Click");
  ChessBrd1->SetComputerPlaysBlack(RadioGroup1->ItemIndex() == 1);
}

void TForm1::RadioGroup2Click() {
  FTrace.Line("handler RadioGroup2Click");
  ChessBrd1->SetComputerPlaysWhite(RadioGroup2->ItemIndex() == 1);
}

// The upper group always belongs to the side drawn at the top: turning the
// board exchanges the groups' places.
void TForm1::CheckBoxWhiteOnTopClick() {
  FTrace.Line("handler CheckBoxWhiteOnTopClick");
  ChessBrd1->SetWhiteOnTop(CheckBoxWhiteOnTop->isChecked());
  const int top1 = RadioGroup1->y();
  RadioGroup1->move(RadioGroup1->x(), RadioGroup2->y());
  RadioGroup2->move(RadioGroup2->x(), top1);
}

void TForm1::CheckBoxCoordsClick() {
  FTrace.Line("handler CheckBoxCoordsClick");
  ChessBrd1->SetDisplayCoords(CheckBoxCoords->isChecked() ? CoordSet{West, North, East, South}
                                                          : CoordSet{});
}

void TForm1::CheckBoxLinesClick() {
  FTrace.Line("handler CheckBoxLinesClick");
  ChessBrd1->SetBoardLines(CheckBoxLines->isChecked());
}

// Line i is half-move i + 1; the position shown is the one after it.
void TForm1::ListBox1Click() {
  const int i = ListBox1->currentRow();
  FTrace.Line(QString("handler ListBox1Click %1").arg(i));
  if (i < 0) return;
  ChessBrd1->GotoMove((i + 1) / 2 + 1, (i + 1) % 2 == 0);
}

void TForm1::ComboBox1Change() {
  FTrace.Line(QString("handler ComboBox1Change %1").arg(ComboBox1->currentIndex()));
  switch (ComboBox1->currentIndex()) {
    case 0:
      ChessBrd1->SetCustomPieceSet(nullptr);
      break;
    case 1:
      ChessBrd1->SetCustomPieceSet(&ImageFr40->Picture());
      break;
    case 2:
      ChessBrd1->SetCustomPieceSet(&ImageCm36->Picture());
      break;
    default:
      break;
  }
}

void TForm1::ComboBox2Change() {
  FTrace.Line(QString("handler ComboBox2Change %1").arg(ComboBox2->currentIndex()));
  ChessBrd1->SetCustomEngine(ComboBox2->currentIndex() == 1);
  EngineChoice->ListChanged(ComboBox2->currentIndex());
}

// The accuracy field is shown but used by nothing.
void TForm1::SpinEdit1Change() {}

// ---- Handlers of the board's events ---------------------------------------

void TForm1::ChessBrd1LegalMove(TObject*, Square, Square) {
  UpdateListBox();
  if (FKeys) FKeys->Entry().PositionChanged();
  if (FTrace.Enabled()) {
    FTrace.Line(QString("position %1 %2")
                    .arg(QString::fromStdString(ChessBrd1->Position()).replace(' ', '.'))
                    .arg(ChessBrd1->WhiteToMove() ? 'w' : 'b'));
  }
}

void TForm1::ChessBrd1Mate(TObject*, Square, Square) {
  GameFiles->KeepFinishedGame();
  FTrace.Line("message Scacco matto!");
  ShowMessage("Scacco matto!");
  FTrace.Line("message closed");
  ChessBrd1->NewGame();
}

void TForm1::ChessBrd1Draw(TObject*) {
  GameFiles->KeepFinishedGame();
  FTrace.Line("message Stallo. Partita pari.");
  ShowMessage("Stallo. Partita pari.");
  FTrace.Line("message closed");
  ChessBrd1->NewGame();
}

void TForm1::ChessBrd1EngineFault(TObject*, const TEngineFault& fault) {
  FTrace.Line("message engine " + QString::fromStdString(fault.Path));
  EngineChoice->EngineFault(fault);
  FTrace.Line("message closed");
}

// Random square pairs, drawn until the rules accept one. The board asks only
// when the side to move has a legal move; should it ever ask in a position
// without one, the handler gives up and leaves both squares None instead of
// drawing for ever.
void TForm1::ChessBrd1CalculateMove(TObject*, Square& oldsq, Square& newsq) {
  int draws = 0;
  bool checked = false;
  while (!ChessBrd1->IsLegalMove(oldsq, newsq)) {
    if (!checked && ++draws > kDrawsBeforeCheck) {
      checked = true;
      if (!AnyLegalMoveForRandomEngine()) {
        oldsq = None;
        newsq = None;
        return;
      }
    }
    oldsq = Square(FRandom.Next(65));
    newsq = Square(FRandom.Next(65));
  }
}

bool TForm1::AnyLegalMoveForRandomEngine() const {
  for (int from = A8; from <= H1; ++from)
    for (int to = A8; to <= H1; ++to)
      if (ChessBrd1->IsLegalMove(Square(from), Square(to))) return true;
  return false;
}

void TForm1::UpdateListBox() {
  // The list no longer shows a finished game.
  if (GameFiles) GameFiles->ForgetFinishedGame();
  TStringList list;
  ChessBrd1->GetMoveList(list);
  ListBox1->clear();
  const QFontMetrics metrics(ListBox1->font());
  for (const std::string& line : list) {
    auto* item = new QListWidgetItem(QString::fromStdString(line));
    item->setSizeHint(QSize(metrics.horizontalAdvance(item->text()) + 4, 13));
    ListBox1->addItem(item);
  }
  // The latest move stays in sight as the game grows past the box.
  ListBox1->scrollToBottom();
  if (FTrace.Enabled()) {
    FTrace.Line(QString("list %1 %2")
                    .arg(list.size())
                    .arg(list.empty() ? QString() : QString::fromStdString(list.back())));
  }
}
