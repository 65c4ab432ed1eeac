/*
 * Sorts the command line into one action and answers it on a stream. ParseWindowArguments walks
 * argv once, returning at the first help, version or error; otherwise it collects at most one game
 * file and leaves Action at Run. AnswerWithoutWindow then turns that result into text and an exit
 * status, or into nullopt when the window is to open. Neither changes argv, so Qt can still read
 * its own options there.
 */
#include "ChessPrg/commandline.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

constexpr std::string_view kProgram = "talvic-quadrilo";

// The options that QApplication reads from the command line, without their
// leading "-" (Qt takes "--name" as well as "-name"). A desktop's session
// manager restarts the program with -session, so these must not be errors.
constexpr std::array<std::string_view, 13> kQtOptionsWithValue = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
    "style",       "stylesheet",         "qmljsdebugger"};
constexpr std::array<std::string_view, 4> kQtFlags = {"reverse", "widgetcount", "nograb", "dograb"};

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Starts from a fresh result, so a file collected before the error is dropped. The text carries no
// newline; AnswerWithoutWindow adds it.
TWindowArguments Failed(std::string message) {
  TWindowArguments result;
  result.Action = TWindowArguments::TAction::Error;
  result.Error =
      std::string(kProgram) + ": " + message + " (vedere " + std::string(kProgram) + " --help)";
  return result;
}

}  // namespace

TWindowArguments ParseWindowArguments(int argc, const char* const* argv) {
  TWindowArguments result;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // A lone "-" and an empty argument count as file names, and so does everything after "--".
    if (optionsEnded || argument == "-" || !argument.starts_with("-")) {
      // The window opens one game file.
      if (!result.Files.empty())
        return Failed("si apre un solo file di partite: " + std::string(argument));
      result.Files.emplace_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "-h" || argument == "--help") {
      result.Action = TWindowArguments::TAction::Help;
      // The first decisive argument wins: "-h --bad" shows the help, while "--bad -h" is an error.
      return result;
    } else if (argument == "-V" || argument == "--version") {
      result.Action = TWindowArguments::TAction::Version;
      return result;
    } else {
      std::string_view name = argument.substr(argument.starts_with("--") ? 2 : 1);
      const bool valueAttached = name.find('=') != std::string_view::npos;
      // Without "=", find gives npos and the whole name stays; "--style=x" is cut to "style".
      name = name.substr(0, name.find('='));
      if (Contains(kQtOptionsWithValue, name)) {
        // In "-style x" the increment steps over "x", which would otherwise be taken for the game
        // file. With "=" the value is in the same argument and i stays put.
        if (!valueAttached && ++i == argc)
          return Failed("all'opzione " + std::string(argument) + " manca il valore");
      } else if (!Contains(kQtFlags, name) || valueAttached) {
        // A known flag with a value, such as "-reverse=1", ends here too.
        return Failed("opzione sconosciuta: " + std::string(argument));
      }
    }
  }
  return result;
}

std::optional<int> AnswerWithoutWindow(const TWindowArguments& arguments, std::ostream& out,
                                       std::ostream& err) {
  switch (arguments.Action) {
    case TWindowArguments::TAction::Run:
      return std::nullopt;
    case TWindowArguments::TAction::Help:
      out << "Uso: " << kProgram << " [OPZIONE]... [PARTITA.pgn]\n"
          << "Gioca a scacchi contro il computer o contro un'altra persona, in una finestra.\n"
          << "Con un file PGN apre la sua partita (da un file di più partite, quella scelta).\n"
          << "\n"
          << "  -h, --help     mostra questo aiuto ed esce\n"
          << "  -V, --version  mostra la versione ed esce\n"
          << "\n"
          << "Accetta anche le opzioni comuni dei programmi Qt, come -style NOME,\n"
          << "-platform NOME e -display SCHERMO.\n"
          << "La guida del gioco si apre dalla finestra con il pulsante \"Guida\";\n"
          << "il motore da solo è talvic-engine. Vedere anche talvic-quadrilo(6).\n";
      return 0;
    case TWindowArguments::TAction::Version:
      out << kProgram << ' ' << TQ_VERSION << '\n';
      return 0;
    case TWindowArguments::TAction::Error:
      err << arguments.Error << '\n';
      return 2;
  }
  // Each enumerator returns above; another value would end with the status of an error.
  return 2;
}
