#include "platform/application.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace {
TApplication gApplication;
}  // namespace

TApplication* const Application = &gApplication;

void TApplication::ProcessMessages() {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
}

bool TApplication::HelpCommand(int Command, long /*Data*/) {
  // Only the contents topic is ever asked for; a desktop viewer opens the
  // file at its start, which is that topic.
  if (Command != HelpContents || FHelpFile.empty()) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(FHelpFile)));
}
