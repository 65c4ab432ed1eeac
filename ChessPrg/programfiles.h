// Where the window finds the files that may lie beside the program: the two
// square pictures and the help file. A copy in the program's own folder wins;
// an installed program keeps them in the shared data folder of its prefix,
// <prefix>/share/talvic-quadrilo beside <prefix>/bin, or, in the layout that
// Debian gives games, /usr/share/games/talvic-quadrilo beside /usr/games.
#pragma once

#include <QString>

// The folder of the program's own file, with a trailing separator.
QString ProgramFolder();

// The path of a file beside the program found from programFolder (which ends
// with a separator): the folder itself if the file is there, else the first
// of ../share/talvic-quadrilo/ and ../share/games/talvic-quadrilo/ next to it
// that has the file, else the path in the folder itself (which does not
// exist).
QString ProgramFile(const QString& programFolder, const QString& name);
