// Talvic Quadrilo: starts the application and its one window, and runs
// until the window is closed.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <iostream>

#include "ChessPrg/commandline.h"
#include "ChessPrg/form1.h"
#include "ChessPrg/screenfit.h"
#include "platform/toolkittexts.h"

namespace {

// Without a display Qt would stop with a message about its platform plugin;
// say plainly what is missing instead. An explicit QT_QPA_PLATFORM (such as
// offscreen) is the user's own choice and is left to Qt.
bool HasDisplay() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char* argv[]) {
  const TWindowArguments arguments = ParseWindowArguments(argc, argv);
  if (const std::optional<int> status = AnswerWithoutWindow(arguments, std::cout, std::cerr))
    return *status;
  if (!HasDisplay()) {
    std::fprintf(stderr,
                 "talvic-quadrilo: nessuno schermo grafico trovato (DISPLAY e WAYLAND_DISPLAY "
                 "sono vuote).\nAvviarlo da una sessione grafica, o tramite ssh -X.\n");
    return 1;
  }
  const std::unique_ptr<QApplication> application =
      StartApplicationThatFits(argc, argv, TForm1::ClientSize());
  QApplication::setApplicationName("talvic-quadrilo");
  QGuiApplication::setApplicationDisplayName("Talvic Quadrilo");
  QGuiApplication::setDesktopFileName("talvic-quadrilo");
  InstallToolkitTexts();
  TForm1 form;
  form.show();
  // A game file named on the command line opens once the window is up, so
  // that a message about it has a window to stand on.
  if (!arguments.Files.empty()) {
    const QString path = QString::fromLocal8Bit(arguments.Files.front());
    QTimer::singleShot(0, &form, [&form, path] { form.OpenGameFile(path); });
  }
  return application->exec();
}
