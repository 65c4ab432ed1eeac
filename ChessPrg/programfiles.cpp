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
  const QString installed = QDir::cleanPath(programFolder + "../share/talvic-quadrilo/" + name);
  if (QFileInfo::exists(installed)) return installed;
  return beside;
}
