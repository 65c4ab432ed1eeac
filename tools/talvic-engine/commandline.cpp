/*
 * Looks only at the first argument and either answers it on the spot or leaves the whole command
 * line to the caller. An empty result means carry on with UCI; a number is the exit status main
 * returns at once, 0 after help or version, 2 after an unknown option.
 */
#include "tools/talvic-engine/commandline.h"

#include <string_view>

std::optional<int> AnswerEngineOptions(int argc, const char* const* argv, std::ostream& out,
                                       std::ostream& err) {
  // The count is tested first because argv[1] can be read only when argc is at least 2.
  if (argc < 2 || argv[1][0] != '-') return std::nullopt;
  const std::string_view option = argv[1];
  if (option == "-h" || option == "--help") {
    out << "Uso: talvic-engine [COMANDO [ARGOMENTO]...]\n"
        << "Il motore di scacchi di Talvic Quadrilo, per le interfacce che parlano UCI.\n"
        << "\n"
        << "Senza argomenti legge i comandi UCI dallo standard input, uno per riga.\n"
        << "Con argomenti li esegue come un solo comando ed esce, per esempio:\n"
        << "  talvic-engine bench      firma dei nodi e velocità su una serie fissa\n"
        << "  talvic-engine perft 5    conta le mosse della posizione iniziale\n"
        << "\n"
        << "  -h, --help     mostra questo aiuto ed esce\n"
        << "  -V, --version  mostra la versione ed esce\n"
        << "\n"
        << "I comandi e le opzioni UCI sono descritti in talvic-engine(6).\n";
    return 0;
  }
  if (option == "-V" || option == "--version") {
    out << "talvic-engine " << TQ_VERSION << '\n';
    return 0;
  }
  err << "talvic-engine: opzione sconosciuta: " << option << " (vedere talvic-engine --help)\n";
  return 2;
}
