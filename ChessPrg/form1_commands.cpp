// What the window offers beyond its specified controls: the commands for
// games and positions as text, the UCI engines, the move list's context
// menu, a PGN file dropped on the window, and the names of the players.
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>

#include "ChessPrg/enginechoice.h"
#include "ChessPrg/form1.h"
#include "ChessPrg/gamefiles.h"

namespace {

// The first local .pgn file among the dropped ones, or empty.
QString DroppedGameFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile() && url.toLocalFile().endsWith(".pgn", Qt::CaseInsensitive))
      return url.toLocalFile();
  }
  return {};
}

}  // namespace

void TForm1::CreateGameCommands() {
  GameFiles = new TGameFiles(*this);
  ListMenuSections.push_back([this](QMenu& menu) { GameFiles->AddMenuSection(menu); });
  ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ListBox1, &QListWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { ShowListMenu(ListBox1->viewport()->mapToGlobal(pos)); });
  setAcceptDrops(true);
}

void TForm1::CreateEngineChoice() {
  EngineChoice = new TEngineChoice(this, ComboBox2, ChessBrd1);
  // Looked up at each message: the tests replace ShowMessage after this.
  EngineChoice->ShowMessage = [this](const QString& text) { ShowMessage(text); };
  if (FTrace.Enabled()) EngineChoice->Trace = [this](const QString& line) { FTrace.Line(line); };
  ListMenuSections.push_back([this](QMenu& menu) { EngineChoice->AppendToMenu(menu); });
}

void TForm1::ShowListMenu(const QPoint& globalPos) {
  if (ListMenu == nullptr) ListMenu = new QMenu(this);
  ListMenu->clear();
  for (std::size_t i = 0; i < ListMenuSections.size(); ++i) {
    if (i > 0) ListMenu->addSeparator();
    ListMenuSections[i](*ListMenu);
  }
  ListMenu->popup(globalPos);
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedGameFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  const QString path = DroppedGameFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  OpenGameFile(path);
}

bool TForm1::OpenGameFile(const QString& path) {
  return GameFiles->OpenFile(path);
}

QString TForm1::PlayerName(bool white) const {
  const bool computer = white ? ChessBrd1->ComputerPlaysWhite() : ChessBrd1->ComputerPlaysBlack();
  return computer ? EngineName() : QString("Umano");
}

// The built-in engine is "Olvek", the random one "Casuale", a UCI engine
// the name it gives in "id name".
QString TForm1::EngineName() const {
  if (ChessBrd1->CustomEngine()) return "Casuale";
  const TEngineSpec engine = ChessBrd1->Engine();
  return engine.BuiltIn() ? QString("Olvek") : QString::fromStdString(engine.Name);
}
