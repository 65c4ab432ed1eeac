/*
 * Reads the move list's texts from top to bottom, one per row.
 */
#include "tests/window/windowfixture.h"

#include <QListWidget>

QStringList WindowTest::ListLines() const {
  QStringList lines;
  for (int i = 0; i < Window->ListBox1->count(); ++i) lines << Window->ListBox1->item(i)->text();
  return lines;
}
