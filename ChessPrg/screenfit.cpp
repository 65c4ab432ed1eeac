#include "ChessPrg/screenfit.h"

#include <QApplication>
#include <QScreen>
#include <algorithm>
#include <string>
#include <vector>

namespace {

// A window manager's frame and title bar, in the desktop's own pixels: it
// draws them at the desktop's scale, not at the program's.
constexpr QSize kFrameEstimate(12, 40);

// The scale factor the user gave Qt, which the program's own multiplies.
double UserScaleFactor() {
  bool ok = false;
  const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
  return ok && factor > 0 ? factor : 1.0;
}

}  // namespace

double RatioThatFits(QSize window, QSize frame, QSize available, double ratio) {
  if (window.isEmpty()) return ratio;
  const double across = double(available.width() - frame.width()) / window.width();
  const double down = double(available.height() - frame.height()) / window.height();
  const double fits = std::min(across, down);
  if (fits >= ratio) return ratio;
  return std::max(fits, std::min(1.0, ratio));
}

std::unique_ptr<QApplication> StartApplicationThatFits(int& argc, char** argv, QSize window) {
  // Qt takes its own options out of argv, and the application keeps argc
  // and argv for as long as it lives: the second start gets copies that
  // live as long.
  static std::vector<std::string> text;
  static std::vector<char*> pointers;
  static int count = 0;
  text.assign(argv, argv + argc);
  auto application = std::make_unique<QApplication>(argc, argv);
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return application;
  const double ratio = screen->devicePixelRatio();
  const double user = UserScaleFactor();
  const QSize available = screen->availableGeometry().size() * ratio;
  const QSize frame = kFrameEstimate * (ratio / user);
  const double fits = RatioThatFits(window, frame, available, ratio);
  if (fits >= ratio) return application;

  application.reset();
  qputenv("QT_SCALE_FACTOR", QByteArray::number(user * fits / ratio, 'f', 4));
  pointers.clear();
  for (std::string& s : text) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  count = static_cast<int>(text.size());
  return std::make_unique<QApplication>(count, pointers.data());
}
