/*
 * Joins folder and name by plain concatenation, so the folder must end with a separator, and
 * returns the first candidate that exists.
 */
#include "ChessPrg/programfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString ProgramFolder() {
  return QCoreApplication::applicationDirPath() + QDir::separator();
}

QString ProgramFile(const QString& programFolder, const QString& name) {
  const QString beside = programFolder + name;
  if (QFileInfo::exists(beside)) return beside;
  for (const char* data : {"../share/talvic-quadrilo/", "../share/games/talvic-quadrilo/"}) {
    // From /usr/bin/ the first entry becomes /usr/share/talvic-quadrilo/ plus the name.
    const QString installed = QDir::cleanPath(programFolder + data + name);
    if (QFileInfo::exists(installed)) return installed;
  }
  return beside;
}
