// The Italian message that tells a person why an external engine was given
// up. Standard library only.
#pragma once

#include <string>

#include "ChessBrd/engine/searchengine.h"

// "Il motore "…" <reason> La partita continua con il motore del programma…"
std::string EngineFaultMessage(const TEngineFault& fault);
// The reason alone, a sentence that follows the program's name ("non si
// avvia: …", "si è chiuso durante la ricerca della mossa.").
std::string EngineFaultReason(const TEngineFault& fault);
