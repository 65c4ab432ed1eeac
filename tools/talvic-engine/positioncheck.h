// Positions that no game can reach: the engine would search them without a
// word, so the front end refuses them and says why.
#pragma once

#include <optional>
#include <string>

#include "tools/talvic-engine/boardsetup.h"
#include "tools/talvic-engine/positionengine.h"

// What makes the setup unreachable, or nothing when it could arise in a
// game. The engine is used to see whether the side not to move is in check.
std::optional<std::string> WhyUnreachable(const TBoardSetup& setup, TPositionEngine& engine);
