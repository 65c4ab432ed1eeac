#include "platform/toolkittexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

QTranslator* InstallToolkitTexts() {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr) return nullptr;
  // The program speaks Italian whatever the desktop's language, and so do
  // the dialogs it opens.
  auto* translator = new QTranslator(application);
  if (!translator->load("qtbase_it", QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return nullptr;
  }
  return translator;
}
