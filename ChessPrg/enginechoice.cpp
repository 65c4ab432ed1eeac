#include "ChessPrg/enginechoice.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <QStringList>
#include <QWidget>
#include <algorithm>

#include "ChessBrd/uci/faultmessage.h"
#include "ChessPrg/enginedialog.h"

namespace {

// The list's own entries before the engines.
constexpr int kFirstEngineEntry = 2;

QSettings Settings() {
  return QSettings("talvic-quadrilo", "talvic-quadrilo");
}

// One settings group per program; a path holds "/", which QSettings reads
// as a group separator.
QString StrengthGroup(const std::string& path) {
  return "engines/strength/" + QString::fromLatin1(QByteArray::fromStdString(path).toHex());
}

QStringList AddedEngines() {
  return Settings().value("engines/added").toStringList();
}

QString ShownName(const TEngineIdentity& identity) {
  if (!identity.Name.empty()) return QString::fromStdString(identity.Name);
  return QFileInfo(QString::fromStdString(identity.Path)).fileName();
}

}  // namespace

TEngineChoice::TEngineChoice(QWidget* window, QComboBox* list, TChessBrd* board)
    : QObject(window), FWindow(window), FList(list), FBoard(board) {
  FDialogAction = new QAction(QString::fromUtf8("Motori e forza\u2026"), this);
  FDialogAction->setObjectName("EngineDialogAction");
  FDialogAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  FDialogAction->setShortcutContext(Qt::WindowShortcut);
  window->addAction(FDialogAction);
  connect(FDialogAction, &QAction::triggered, this, [this] { OpenDialog(); });
}

// The probes are ended here, before the window's controls go: their
// programs are killed and reaped, and their answers, queued for this
// object, are dropped with it.
TEngineChoice::~TEngineChoice() {
  FDiscovery.reset();
  FAdding.clear();
}

void TEngineChoice::StartDiscovery() {
  std::vector<std::string> candidates = StandardEngineCandidates();
  for (const QString& added : AddedEngines()) candidates.push_back(added.toStdString());
  StartDiscovery(std::move(candidates));
}

void TEngineChoice::StartDiscovery(std::vector<std::string> candidates) {
  if (FDiscovery) return;
  const auto found = [this](const TEngineIdentity& identity) {
    Post([this, identity] { List(identity); });
  };
  const auto done = [this] {
    Post([this] {
      FDiscovery.reset();
      if (Trace) Trace("engines listed " + QString::number(FEngines.size()));
      if (FDialog != nullptr) FDialog->Refresh();
      if (OnEnginesChanged) OnEnginesChanged();
    });
  };
  // A program that does not answer is no engine, and is left out quietly.
  FDiscovery =
      std::make_unique<TEngineProbe>(std::move(candidates), TUciLimits{}, found, nullptr, done);
}

// The probes answer from threads of their own. Their answers are handed
// over under our own lock, and Qt's event queue carries only the wake-up:
// what crosses threads is then seen crossing by every checker, not only by
// those that see inside Qt.
void TEngineChoice::Post(std::function<void()> call) {
  {
    std::lock_guard lock(FPostedMutex);
    FPosted.push_back(std::move(call));
  }
  QCoreApplication::postEvent(this, new QEvent(kPostedEvent));
}

bool TEngineChoice::event(QEvent* event) {
  if (event->type() != kPostedEvent) return QObject::event(event);
  std::vector<std::function<void()>> calls;
  {
    std::lock_guard lock(FPostedMutex);
    calls.swap(FPosted);
  }
  for (const auto& call : calls) call();
  return true;
}

// The same program under another path (a link to it) that says the same
// of itself: listed once. A program that behaves by the name it was called
// by says something else under each.
int TEngineChoice::ListedIndex(const TEngineIdentity& identity) const {
  const std::string canonical = CanonicalPath(identity.Path);
  const auto found =
      std::find_if(FEngines.begin(), FEngines.end(), [&](const TEngineIdentity& engine) {
        return engine.Name == identity.Name && CanonicalPath(engine.Path) == canonical;
      });
  return found == FEngines.end() ? -1 : int(found - FEngines.begin());
}

// Two builds of one engine, or a wrapper beside the program it runs, give
// the same name; without their files the person could not tell which one
// plays. The file's name says it unless that is shared too.
QString TEngineChoice::EntryName(std::size_t index) const {
  const TEngineIdentity& engine = FEngines[index];
  const QString name = ShownName(engine);
  const QString file = QFileInfo(QString::fromStdString(engine.Path)).fileName();
  bool sameName = false, sameFile = false;
  for (std::size_t i = 0; i < FEngines.size(); ++i) {
    if (i == index || ShownName(FEngines[i]) != name) continue;
    sameName = true;
    if (QFileInfo(QString::fromStdString(FEngines[i].Path)).fileName() == file) sameFile = true;
  }
  if (!sameName) return name;
  return QString("%1 (%2)").arg(name, sameFile ? QString::fromStdString(engine.Path) : file);
}

void TEngineChoice::List(const TEngineIdentity& identity) {
  if (ListedIndex(identity) >= 0) return;
  FEngines.push_back(identity);
  FList->addItem(ShownName(identity));
  // A name shared with the newcomer changes the entries that give it.
  for (std::size_t i = 0; i < FEngines.size(); ++i)
    FList->setItemText(kFirstEngineEntry + int(i), EntryName(i));
  if (Trace) Trace("engine " + ShownName(identity) + " " + QString::fromStdString(identity.Path));
  if (FDialog != nullptr) FDialog->Refresh();
  if (OnEnginesChanged) OnEnginesChanged();
}

TEngineSpec TEngineChoice::SpecFor(const TEngineIdentity& identity) const {
  TEngineSpec spec;
  spec.Path = identity.Path;
  spec.Name = ShownName(identity).toStdString();
  const TStrength strength = Strength(identity.Path);
  spec.MoveTimeMs = strength.MoveTimeMs;
  spec.Elo = strength.Elo;
  return spec;
}

void TEngineChoice::ListChanged(int index) {
  if (index == 0) {
    FBoard->SetEngine(TEngineSpec{});
  } else if (index >= kFirstEngineEntry && index - kFirstEngineEntry < int(FEngines.size())) {
    FBoard->SetEngine(SpecFor(FEngines[std::size_t(index - kFirstEngineEntry)]));
  }
}

void TEngineChoice::EngineFault(const TEngineFault& fault) {
  if (ShowMessage) ShowMessage(QString::fromStdString(EngineFaultMessage(fault)));
  if (FBoard->Engine().BuiltIn() && FList->currentIndex() >= kFirstEngineEntry)
    FList->setCurrentIndex(0);
}

TEngineChoice::TStrength TEngineChoice::Strength(const std::string& path) const {
  const QSettings settings = Settings();
  const QString group = StrengthGroup(path);
  TStrength strength;
  strength.MoveTimeMs =
      std::clamp(settings.value(group + "/moveTimeMs", strength.MoveTimeMs).toInt(), 100, 600000);
  strength.Elo = std::max(0, settings.value(group + "/elo", 0).toInt());
  return strength;
}

void TEngineChoice::SetStrength(const std::string& path, const TStrength& strength) {
  QSettings settings = Settings();
  const QString group = StrengthGroup(path);
  settings.setValue(group + "/moveTimeMs", strength.MoveTimeMs);
  settings.setValue(group + "/elo", strength.Elo);
  const TEngineSpec playing = FBoard->Engine();
  if (playing.Path == path) {
    TEngineSpec changed = playing;
    changed.MoveTimeMs = strength.MoveTimeMs;
    changed.Elo = strength.Elo;
    FBoard->SetEngine(changed);
  }
}

void TEngineChoice::AddEngine(const QString& path) {
  // The program as it was given, made absolute: it is run by this path,
  // never through a shell.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  const auto found = [this, absolute](const TEngineIdentity& identity) {
    Post([this, absolute, identity] { AddAnswered(absolute, true, identity, {}); });
  };
  const auto refused = [this, absolute](const TEngineFault& fault) {
    Post([this, absolute, fault] { AddAnswered(absolute, false, {}, fault); });
  };
  // The probe has answered: it ends with its one program.
  const auto done = [this] {
    Post([this] {
      std::erase_if(FAdding,
                    [](const std::unique_ptr<TEngineProbe>& probe) { return probe->Finished(); });
    });
  };
  FAdding.push_back(std::make_unique<TEngineProbe>(std::vector{absolute.toStdString()},
                                                   TUciLimits{}, found, refused, done));
}

void TEngineChoice::AddAnswered(const QString& path, bool ok, const TEngineIdentity& identity,
                                const TEngineFault& fault) {
  if (!ok) {
    if (ShowMessage)
      ShowMessage(QString::fromUtf8("Il programma \"%1\" non è stato aggiunto: %2")
                      .arg(path, QString::fromStdString(EngineFaultReason(fault))));
    return;
  }
  QSettings settings = Settings();
  QStringList added = settings.value("engines/added").toStringList();
  if (!added.contains(path)) {
    added << path;
    settings.setValue("engines/added", added);
  }
  List(identity);
  // The dialog it was added from shows it, also when it was listed already.
  if (FDialog != nullptr) FDialog->Select(ListedIndex(identity));
}

TEngineDialog* TEngineChoice::Dialog() {
  if (FDialog == nullptr) FDialog = new TEngineDialog(*this, FWindow);
  return FDialog;
}

void TEngineChoice::OpenDialog() {
  TEngineDialog* dialog = Dialog();
  dialog->Refresh();
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
}

void TEngineChoice::AppendToMenu(QMenu& menu) const {
  menu.addAction(FDialogAction);
}
