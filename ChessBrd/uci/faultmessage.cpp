/*
 * Turns an engine fault into Italian text for the player. EngineFaultReason picks a sentence by
 * the kind of fault, and by the system error when the program could not start; EngineFaultMessage
 * puts the engine's name before it and the announcement of the replacement engine after it.
 */
#include "ChessBrd/uci/faultmessage.h"

#include <cerrno>

std::string EngineFaultReason(const TEngineFault& fault) {
  using TKind = TEngineFault::TKind;
  switch (fault.Kind) {
    case TKind::CannotStart:
      switch (fault.SystemError) {
        case ENOENT:
        case ENOTDIR:
          return "non si avvia: il programma " + fault.Path + " non esiste.";
        case EACCES:
        case EPERM:
          return "non si avvia: il programma " + fault.Path + " non è eseguibile.";
        case ENOEXEC:
          return "non si avvia: " + fault.Path + " non è un programma eseguibile.";
        default:
          return "non si avvia: il programma " + fault.Path + " non si può eseguire (errore " +
                 std::to_string(fault.SystemError) + ").";
      }
    case TKind::NoHandshake:
      // Any detail at all selects the sentence about a program that closed early; an empty one
      // means that time ran out.
      if (!fault.Detail.empty()) return "si è chiuso prima di rispondere come un motore UCI.";
      return "non ha risposto come un motore UCI entro il tempo stabilito.";
    case TKind::Died:
      return "si è chiuso durante la ricerca della mossa.";
    case TKind::Hung:
      return "non ha dato la sua mossa in tempo ed è stato fermato.";
    case TKind::IllegalMove:
      return "ha proposto una mossa illegale (" + fault.Detail + ").";
    case TKind::BadReply:
      return "ha dato una risposta non valida: \"" + fault.Detail + "\".";
    case TKind::TooMuchOutput:
      return "ha scritto righe troppo lunghe o troppo testo ed è stato fermato.";
  }
  // Reached only by a kind that no case above names.
  return "ha smesso di funzionare.";
}

std::string EngineFaultMessage(const TEngineFault& fault) {
  // A fault without an engine name is shown by its path: for /opt/motore and ENOENT the text
  // begins: Il motore "/opt/motore" non si avvia.
  const std::string& name = fault.EngineName.empty() ? fault.Path : fault.EngineName;
  return "Il motore \"" + name + "\" " + EngineFaultReason(fault) +
         " La partita continua con il motore del programma, Olvek.";
}
