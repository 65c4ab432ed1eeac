/*
 * Writes trace lines to a file chosen once, at construction.
 */
#include "ChessPrg/trace.h"

TTrace::TTrace() {
  const QString path = qEnvironmentVariable("TQ_TRACE_FILE");
  if (path.isEmpty()) return;
  FFile.setFileName(path);
  // A failed open is silent: Enabled() stays false, so Line() writes nothing.
  if (!FFile.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return;
}

void TTrace::Line(const QString& text) {
  if (!Enabled()) return;
  FFile.write(text.toUtf8());
  FFile.write("\n");
  FFile.flush();
}
