// The toolkit's own texts (the buttons and labels of its file dialogs and
// message boxes, the editing menus of text fields) in the program's
// language, Italian, so that no standard dialog speaks English beside our
// own texts.
#pragma once

class QTranslator;

// Loads Qt's Italian catalogue from Qt's translations folder into the
// running application, which owns it. Null when the catalogue is not
// installed (Debian's qt6-translations-l10n); the toolkit's texts then
// stay in English.
QTranslator* InstallToolkitTexts();
