// A test seam, off unless the environment variable TQ_TRACE_FILE names a
// file: the window then appends one line per event to it (the help file it
// will open and each square picture it loaded, once shown the screen's area
// and device pixel ratio, its frame's and its controls' places on the
// screen, every handler it runs (and the keys Home and End), the move
// list's length and last line, the position after each move, and the
// messages it shows), so that a test driving the real program from outside
// can follow the game without reading pixels. The program writes nothing
// otherwise.
#pragma once

#include <QFile>
#include <QString>

class TTrace {
 public:
  // Opens the file named by TQ_TRACE_FILE, if set, for appending.
  TTrace();

  bool Enabled() const { return FFile.isOpen(); }
  // Appends text and a newline, flushed at once; nothing when disabled.
  void Line(const QString& text);

 private:
  QFile FFile;
};
