// A screen too small for the window: the window still opens with its title
// bar and every control on the screen. This program runs on an offscreen
// screen of 500 × 400 pixels (see CMakeLists.txt), smaller than the window;
// the real program is started on one of 1024 × 768 device pixels at a scale
// of 3, where the window would need 1728 × 1314 of them.
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include "ChessPrg/screenfit.h"
#include "tests/window/windowfixture.h"

namespace {

TEST(RatioThatFits, LowersTheRatioOnlyAsFarAsTheScreenNeeds) {
  struct Case {
    QSize available;
    double ratio;
    double expected;
  };
  const QSize window(576, 438);
  const QSize frame(12, 40);
  const Case cases[] = {
      {{1920, 1080}, 1.0, 1.0},  // fits
      {{1920, 1080}, 2.0, 2.0},  // 1152 × 876 and its frame fit
      {{3840, 2160}, 3.0, 3.0},
      {{1366, 768}, 2.0, (768.0 - 40) / 438},  // too low: the height decides
      {{1024, 768}, 3.0, (768.0 - 40) / 438},
      {{800, 1280}, 2.0, (800.0 - 12) / 576},  // too narrow: the width decides
      {{1024, 768}, 1.5, 1.5},
      {{640, 400}, 1.0, 1.0},  // never below one device pixel per pixel
      {{640, 400}, 2.0, 1.0},
      {{640, 400}, 0.8, 0.8},  // a ratio below 1 asked for is kept
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(RatioThatFits(window, frame, c.available, c.ratio), c.expected, 1e-9)
        << c.available.width() << " x " << c.available.height() << " at " << c.ratio;
  }
}

TEST_F(WindowTest, AWindowLargerThanTheScreenKeepsItsTitleBarAndCornerOnIt) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  ASSERT_LT(area.height(), 438) << "run on a screen smaller than the window";
  Open();
  Window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  EXPECT_EQ(Window->frameGeometry().topLeft(), area.topLeft());
  EXPECT_TRUE(area.contains(Window->geometry().topLeft()));
}

QStringList WaitForTrace(const QString& path, QProcess& program) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 30000 && program.state() != QProcess::NotRunning) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
      const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
      if (lines.contains("ready")) return lines;
    }
    QTest::qWait(50);
  }
  return {};
}

QRect RectOf(const QString& line, int first) {
  const QStringList f = line.split(' ');
  return QRect(f[first].toInt(), f[first + 1].toInt(), f[first + 2].toInt(), f[first + 3].toInt());
}

TEST(SmallScreen, TheProgramOpensItsWindowWhollyOnAScreenTooSmallForItsScale) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString screens = dir.filePath("screens.json");
  {
    // 1024 × 768 device pixels at 3 per pixel: 341 × 256 pixels.
    QFile file(screens);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 341,
                   "height": 256, "dpr": 3}]})");
  }
  const QString trace = dir.filePath("trace.txt");
  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + screens);
  env.insert("TQ_TRACE_FILE", trace);
  env.insert("XDG_CONFIG_HOME", dir.path());
  env.remove("QT_SCALE_FACTOR");
  program.setProcessEnvironment(env);
  program.start(TQ_PROGRAM, {});
  ASSERT_TRUE(program.waitForStarted());
  const QStringList lines = WaitForTrace(trace, program);
  program.kill();
  program.waitForFinished();
  ASSERT_FALSE(lines.isEmpty()) << "the window never said it was ready";

  QRect area;
  double ratio = 0;
  std::vector<std::pair<QString, QRect>> shown;
  for (const QString& line : lines) {
    if (line.startsWith("screen ")) {
      area = RectOf(line, 1);
      ratio = line.split(' ')[5].toDouble();
    } else if (line.startsWith("frame ")) {
      shown.emplace_back("frame", RectOf(line, 1));
    } else if (line.startsWith("control ")) {
      shown.emplace_back(line.split(' ')[1], RectOf(line, 2));
    }
  }
  ASSERT_FALSE(area.isEmpty());
  EXPECT_LT(ratio, 3.0) << "the scale was not lowered";
  EXPECT_GE(ratio, 1.0);
  // The device pixels stay the screen's own.
  EXPECT_NEAR(area.width() * ratio, 1024, 2);
  EXPECT_GE(shown.size(), 20u);
  for (const auto& [name, rect] : shown)
    EXPECT_TRUE(area.contains(rect)) << name.toStdString() << " lies off the screen";
}

}  // namespace
