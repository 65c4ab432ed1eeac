// The Italian message that tells a person why an external engine was given
// up. Standard library only.
#pragma once

#include <string>

#include "ChessBrd/engine/searchengine.h"

std::string EngineFaultMessage(const TEngineFault& fault);
