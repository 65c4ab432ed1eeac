// Italian names and descriptions of the window's controls for assistive
// technology; the arrow and square buttons would otherwise be read as
// their glyphs. Each label is tied to the control it names.
#pragma once

class TForm1;

void NameControlsForAssistiveTechnology(TForm1& window);
