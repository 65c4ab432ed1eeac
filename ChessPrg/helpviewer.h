// The program's help: the application's help file and a small viewer that
// shows it. The help file is an HTML page under its historical name; the
// viewer is a text browser in a window of its own, and a file that cannot be
// read is said so in that window.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>

class QTextBrowser;

// Help commands understood by HelpCommand.
inline constexpr int HELP_CONTENTS = 3;

class THelpViewer : public QWidget {
 public:
  THelpViewer();

  // Loads the file and shows it from its top; a missing or unreadable file
  // shows a message that names it instead.
  void ShowContents(const QString& helpFile);
  // The text shown, without markup.
  QString ShownText() const;
  bool ShowsFile() const { return FShowsFile; }

 private:
  QTextBrowser* FBrowser;
  bool FShowsFile = false;
};

class THelpSystem {
 public:
  THelpSystem();
  ~THelpSystem();

  const QString& HelpFile() const { return FHelpFile; }
  void SetHelpFile(const QString& path) { FHelpFile = path; }

  // Runs a help command on the help file: HELP_CONTENTS (data 0) shows its
  // contents. Returns false for a command it does not know.
  bool HelpCommand(int command, long data);

  // The viewer window, once a command has opened it.
  THelpViewer* Viewer() const { return FViewer.get(); }

 private:
  QString FHelpFile;
  std::unique_ptr<THelpViewer> FViewer;
};
