/*
 * Builds the dialog and keeps its controls in step with the engine selected in the list. A change
 * of row leads to ShowEngine, which loads that engine's stored strength; an edit leads to
 * StrengthEdited, which hands the new strength to FChoice. Qt signals a value set by code just
 * like a person's edit, so FFilling marks the spans in which those signals are ignored. FShown
 * ties an edit to its engine: it is an index into FChoice.Engines(), whose order the rows follow.
 */
#include "ChessPrg/enginedialog.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "ChessPrg/enginechoice.h"

TEngineDialog::TEngineDialog(TEngineChoice& choice, QWidget* parent)
    : QDialog(parent), FChoice(choice) {
  setObjectName("EngineDialog");
  setWindowTitle("Motori");
  EngineList = new QListWidget(this);
  EngineList->setObjectName("EngineList");
  MoveTime = new QDoubleSpinBox(this);
  MoveTime->setObjectName("MoveTime");
  // The same limits as the 100 to 600000 ms to which TEngineChoice::Strength clamps a stored time.
  MoveTime->setRange(0.1, 600.0);
  MoveTime->setDecimals(1);
  MoveTime->setSingleStep(0.5);
  MoveTime->setSuffix(" s");
  LimitStrength = new QCheckBox("Limita la forza a", this);
  LimitStrength->setObjectName("LimitStrength");
  Elo = new QSpinBox(this);
  Elo->setObjectName("Elo");
  Elo->setSuffix(" Elo");
  Note = new QLabel(this);
  Note->setObjectName("Note");
  Note->setWordWrap(true);
  AddButton = new QPushButton(QString::fromUtf8("Aggiungi motore\u2026"), this);
  AddButton->setObjectName("AddEngine");
  CloseButton = new QPushButton("Chiudi", this);
  CloseButton->setObjectName("Close");

  auto* strength = new QGridLayout;
  strength->addWidget(new QLabel("Tempo per mossa:", this), 0, 0);
  strength->addWidget(MoveTime, 0, 1);
  strength->addWidget(LimitStrength, 1, 0);
  strength->addWidget(Elo, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(AddButton);
  buttons->addStretch();
  buttons->addWidget(CloseButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Motori UCI:", this));
  layout->addWidget(EngineList);
  layout->addLayout(strength);
  layout->addWidget(Note);
  layout->addLayout(buttons);
  resize(360, 320);

  // Connected after the controls are set up, so that setRange raising the time from 0 to 0.1 does
  // not count as an edit.
  connect(EngineList, &QListWidget::currentRowChanged, this, [this] { ShowEngine(); });
  connect(MoveTime, &QDoubleSpinBox::valueChanged, this, [this] { StrengthEdited(); });
  connect(LimitStrength, &QCheckBox::toggled, this, [this] { StrengthEdited(); });
  connect(Elo, &QSpinBox::valueChanged, this, [this] { StrengthEdited(); });
  connect(AddButton, &QPushButton::clicked, this, [this] { ChooseProgram(); });
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
  Refresh();
}

void TEngineDialog::Refresh() {
  // Read before clear(), which leaves the list without a current row.
  const int row = EngineList->currentRow();
  FFilling = true;
  EngineList->clear();
  const auto& engines = FChoice.Engines();
  for (std::size_t i = 0; i < engines.size(); ++i) {
    auto* item = new QListWidgetItem(FChoice.EntryName(i));
    item->setToolTip(QString::fromStdString(engines[i].Path));
    EngineList->addItem(item);
  }
  FFilling = false;
  if (EngineList->count() > 0)
    EngineList->setCurrentRow(row >= 0 && row < EngineList->count() ? row : 0);
  // Called directly as well, since an empty list signals no change of row here and the note must
  // still be updated.
  ShowEngine();
}

// An index outside the list, such as the -1 of an engine that is not listed, leaves the selection
// as it is.
void TEngineDialog::Select(int index) {
  if (index >= 0 && index < EngineList->count()) EngineList->setCurrentRow(index);
}

void TEngineDialog::ShowEngine() {
  if (FFilling) return;
  const int row = EngineList->currentRow();
  const auto& engines = FChoice.Engines();
  const bool any = row >= 0 && row < int(engines.size());
  // No engine owns the controls until they are filled; on the early return below it stays -1 and
  // StrengthEdited does nothing.
  FShown = -1;
  MoveTime->setEnabled(any);
  if (!any) {
    LimitStrength->setEnabled(false);
    Elo->setEnabled(false);
    Note->setText(FChoice.Discovering() ? QString::fromUtf8("Ricerca dei motori in corso\u2026")
                                        : "Nessun motore UCI trovato.");
    return;
  }
  const TEngineIdentity& engine = engines[std::size_t(row)];
  const TEngineChoice::TStrength strength = FChoice.Strength(engine.Path);
  const bool offers = engine.OffersEloLimit();
  FFilling = true;
  MoveTime->setValue(strength.MoveTimeMs / 1000.0);
  if (offers) {
    const TUciOption& elo = *engine.Option("UCI_Elo");
    // The range comes before the value, because a spin box clamps to the range it has: with 1900
    // left as the maximum by the previous engine, a stored 2000 would turn into 1900.
    Elo->setRange(elo.Min, elo.Max);
    // A stored 0 means no limit; the box then holds the engine's maximum, which is where a limit
    // starts when the person ticks it.
    Elo->setValue(strength.Elo > 0 ? strength.Elo : elo.Max);
  }
  LimitStrength->setChecked(offers && strength.Elo > 0);
  FFilling = false;
  LimitStrength->setEnabled(offers);
  Elo->setEnabled(offers && strength.Elo > 0);
  Note->setText(offers ? QString::fromStdString(engine.Path)
                       : QString::fromStdString(engine.Path) +
                             QString::fromUtf8("\nQuesto motore non offre un limite di forza."));
  FShown = row;
}

void TEngineDialog::StrengthEdited() {
  if (FFilling || FShown < 0) return;
  const TEngineIdentity& engine = FChoice.Engines()[std::size_t(FShown)];
  TEngineChoice::TStrength strength;
  // Rounded, not truncated: a tenth such as 2.3 has no exact binary form, and a product just under
  // 2300 would lose a millisecond.
  strength.MoveTimeMs = int(std::lround(MoveTime->value() * 1000.0));
  strength.Elo = LimitStrength->isChecked() && engine.OffersEloLimit() ? Elo->value() : 0;
  Elo->setEnabled(LimitStrength->isChecked() && engine.OffersEloLimit());
  // Stores the strength and, if this engine is the one playing, passes it to the board too.
  FChoice.SetStrength(engine.Path, strength);
}

void TEngineDialog::ChooseProgram() {
  auto* files = new QFileDialog(this, QString::fromUtf8("Aggiungi motore"), "/usr/games");
  files->setObjectName("AddEngineFiles");
  files->setFileMode(QFileDialog::ExistingFile);
  // open() returns at once, so the file dialog lives on the heap past this method and deletes
  // itself when closed.
  files->setAttribute(Qt::WA_DeleteOnClose);
  connect(files, &QFileDialog::fileSelected, this,
          [this](const QString& path) { FChoice.AddEngine(path); });
  files->open();
}
