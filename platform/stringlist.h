// The string list that the board fills with the move list. A plain vector:
// the game code that writes it stays free of Qt.
#pragma once

#include <string>
#include <vector>

using TStringList = std::vector<std::string>;
