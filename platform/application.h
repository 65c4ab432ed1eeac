// The application object: the main thread's message loop as the program's
// code sees it, and the help file that the help button opens.
#pragma once

#include <string>

#include "platform/tobject.h"

class TApplication : public TObject {
 public:
  // The help viewer's command for the contents topic of the help file.
  static constexpr int HelpContents = 3;

  // Runs every event already waiting on the main thread (input, paints,
  // timer ticks, the engine's hand-offs) and returns without waiting.
  void ProcessMessages();

  const std::string& HelpFile() const { return FHelpFile; }
  void SetHelpFile(const std::string& value) { FHelpFile = value; }
  // Asks the desktop's viewer to show the help file; the viewer reports a
  // missing file itself. False when no help file is set or the request
  // could not be handed over.
  bool HelpCommand(int Command, long Data);

 private:
  std::string FHelpFile;
};

// The one application object, as in the toolkit.
extern TApplication* const Application;
