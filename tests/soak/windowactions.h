// The table of what a person can do to the window, each with a weight.
// A new command of the window (a shortcut, a context-menu entry, a loaded
// game, another engine) joins the soak with one row here and its function.
#pragma once

#include <vector>

#include "tests/soak/windowsoak.h"

namespace soak {

struct WindowAction {
  const char* Name;
  double Weight;
  void (*Run)(WindowSoak&);
  // Whether it may also arrive as queued input, run by the event loop at a
  // random moment (amid the engine's hand-offs) rather than between them.
  bool Queueable;
};

const std::vector<WindowAction>& WindowActions();

}  // namespace soak
