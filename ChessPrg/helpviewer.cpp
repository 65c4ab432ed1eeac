/*
 * Turns a help command into a visible page. HelpCommand creates the viewer on the first command it
 * knows and keeps it for later ones. Each call reads the file again, so a new path or an edited
 * page shows the next time help is asked for.
 */
#include "ChessPrg/helpviewer.h"

#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

THelpViewer::THelpViewer() : FBrowser(new QTextBrowser(this)) {
  setWindowTitle("Guida - Talvic Quadrilo");
  // Closing the main window ends the program even while the help is open.
  setAttribute(Qt::WA_QuitOnClose, false);
  FBrowser->setOpenExternalLinks(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FBrowser);
  resize(560, 520);
}

void THelpViewer::ShowContents(const QString& helpFile) {
  QFile file(helpFile);
  FShowsFile = file.open(QIODevice::ReadOnly);
  if (FShowsFile) {
    // setHtml receives bare text with no location, so relative images and links are looked up in
    // the help file's folder.
    FBrowser->setSearchPaths({QFileInfo(helpFile).absolutePath()});
    FBrowser->setHtml(QString::fromUtf8(file.readAll()));
  } else {
    FBrowser->setHtml(
        QString("<h3>Guida non disponibile</h3>"
                "<p>Il file della guida non si trova o non si pu&ograve; leggere:</p>"
                "<p><tt>%1</tt></p>"
                "<p>Dovrebbe trovarsi accanto al programma con il nome <tt>chess.hlp</tt>.</p>")
            .arg(helpFile.toHtmlEscaped()));
  }
  FBrowser->moveCursor(QTextCursor::Start);
  show();
  // A viewer already open may lie behind other windows, where show alone would leave it.
  raise();
  activateWindow();
}

QString THelpViewer::ShownText() const {
  return FBrowser->toPlainText();
}

THelpSystem::THelpSystem() = default;
THelpSystem::~THelpSystem() = default;

bool THelpSystem::HelpCommand(int command, long /*data*/) {
  if (command != HELP_CONTENTS) return false;
  if (!FViewer) FViewer = std::make_unique<THelpViewer>();
  FViewer->ShowContents(FHelpFile);
  return true;
}
