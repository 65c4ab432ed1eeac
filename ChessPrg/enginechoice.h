// The window's choice of UCI engines: the engines of the system found off
// the main thread and listed in "Motore:" after its two own entries, the
// strength of each (time per move, Elo limit) remembered between runs, the
// engines a person adds by path, and the dialog where both are set. The
// window passes its list's choice on; the board does the playing.
#pragma once

#include <QEvent>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ChessBrd/game/chessbrd.h"
#include "ChessBrd/uci/discovery.h"

class QAction;
class QComboBox;
class QMenu;
class QWidget;
class TEngineDialog;

class TEngineChoice : public QObject {
 public:
  // Time per move and Elo limit (0: none) of one engine.
  struct TStrength {
    int MoveTimeMs = 1000;
    int Elo = 0;
    bool operator==(const TStrength&) const = default;
  };

  // list: "Motore:", whose entries 0 and 1 are the built-in and the random
  // engine; every engine found is added after them.
  TEngineChoice(QWidget* window, QComboBox* list, TChessBrd* board);
  ~TEngineChoice() override;

  // How the person is told things (the window's ShowMessage), and a trace
  // line for each engine listed; either may be empty.
  std::function<void(const QString& text)> ShowMessage;
  std::function<void(const QString& line)> Trace;

  // Looks for engines: the system's (StandardEngineCandidates) and the
  // ones added earlier, or the given programs. Returns at once; each engine
  // that answers is listed as soon as it has. A search already under way is
  // not started again.
  void StartDiscovery();
  void StartDiscovery(std::vector<std::string> candidates);
  bool Discovering() const { return FDiscovery != nullptr; }

  // The engines listed, in the order of the list from its entry 2 on.
  const std::vector<TEngineIdentity>& Engines() const { return FEngines; }
  // What the lists call the engine of that index: the name it gives, told
  // apart from another engine that gives the same one by its program.
  QString EntryName(std::size_t index) const;

  // The list's handler passes its new index on.
  void ListChanged(int index);
  // The board gave an engine up and plays on with its own: the person is
  // told why, and the list shows the built-in engine.
  void EngineFault(const TEngineFault& fault);

  TStrength Strength(const std::string& path) const;
  // Remembered; the engine playing now plays on with it.
  void SetStrength(const std::string& path, const TStrength& strength);

  // Checks the program with the handshake, off the main thread; lists and
  // remembers it when it answers, tells the person why not otherwise.
  void AddEngine(const QString& path);
  bool Adding() const { return !FAdding.empty(); }

  // The dialog of the engines and their strength, made on first use.
  TEngineDialog* Dialog();
  void OpenDialog();
  // "Motori e forza…" (Ctrl+E), which opens it.
  QAction* DialogAction() const { return FDialogAction; }
  // The commands of this section, for a context menu.
  void AppendToMenu(QMenu& menu) const;

  // Runs whenever an engine has been listed.
  std::function<void()> OnEnginesChanged;

 protected:
  bool event(QEvent* event) override;

 private:
  static constexpr QEvent::Type kPostedEvent = QEvent::Type(QEvent::User + 71);
  // Runs call on the main thread, from the event loop; from any thread.
  void Post(std::function<void()> call);
  void List(const TEngineIdentity& identity);
  // The index of that engine among those listed, -1 if it is not.
  int ListedIndex(const TEngineIdentity& identity) const;
  void AddAnswered(const QString& path, bool ok, const TEngineIdentity& identity,
                   const TEngineFault& fault);
  TEngineSpec SpecFor(const TEngineIdentity& identity) const;

  QWidget* FWindow;
  QComboBox* FList;
  TChessBrd* FBoard;
  QAction* FDialogAction;
  TEngineDialog* FDialog = nullptr;
  std::vector<TEngineIdentity> FEngines;
  std::unique_ptr<TEngineProbe> FDiscovery;
  std::vector<std::unique_ptr<TEngineProbe>> FAdding;
  std::mutex FPostedMutex;
  std::vector<std::function<void()>> FPosted;
};
