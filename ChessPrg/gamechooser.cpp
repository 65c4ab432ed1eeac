/*
 * Lays the indexed games out as rows of a read-only table and lets the user accept or cancel. The
 * constructor copies the texts into the table, so the list of games isn't needed afterwards. The
 * answer is not stored: ChosenIndex reads it from the table's selection once the dialog has been
 * accepted.
 */
#include "ChessPrg/gamechooser.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TGameChooser::TGameChooser(QWidget* parent, const std::vector<notation::PgnGameInfo>& games,
                           TSource source)
    : QDialog(parent) {
  setWindowTitle("Scegli la partita");
  auto* layout = new QVBoxLayout(this);
  const QString heading = source == TSource::File ? QString("Il file contiene %1 partite:")
                                                  : QString("Gli appunti contengono %1 partite:");
  layout->addWidget(new QLabel(heading.arg(games.size()), this));

  FTable = new QTableWidget(int(games.size()), 5, this);
  FTable->setObjectName("GameTable");
  FTable->setHorizontalHeaderLabels({"Bianco", "Nero", "Risultato", "Data", "Evento"});
  FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  FTable->setSelectionMode(QAbstractItemView::SingleSelection);
  // Without this a double click would also start editing the cell.
  FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FTable->verticalHeader()->setVisible(false);
  FTable->horizontalHeader()->setStretchLastSection(true);
  // Row n holds games[n] and the table is never sorted, so a row number serves directly as an
  // index into the list.
  for (std::size_t row = 0; row < games.size(); ++row) {
    const notation::PgnGameInfo& g = games[row];
    const std::string cells[] = {g.white, g.black, g.result, g.date, g.event};
    for (int col = 0; col < 5; ++col)
      FTable->setItem(int(row), col, new QTableWidgetItem(QString::fromStdString(cells[col])));
  }
  FTable->resizeColumnsToContents();
  // Enter pressed at once then opens game 0.
  if (!games.empty()) FTable->selectRow(0);
  layout->addWidget(FTable);
  connect(FTable, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Open)->setText("Apri");
  buttons->button(QDialogButtonBox::Cancel)->setText("Annulla");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(560, 360);
  FTable->setFocus();
}

// Selecting the third row gives 2. Ctrl+click can clear the selection, so -1 is possible even
// after "Apri"; TGameFiles::LoadText then loads nothing.
int TGameChooser::ChosenIndex() const {
  const QList<QTableWidgetSelectionRange> ranges = FTable->selectedRanges();
  return ranges.isEmpty() ? -1 : ranges.first().topRow();
}
