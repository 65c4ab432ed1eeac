// The soaks run inside a real application object, on Qt's offscreen
// platform unless the environment chooses another. Qt's warnings pass
// through, except two that a soak would repeat thousands of times: they are
// counted, and the counts printed at the end.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <string>

namespace {

// A glide started from inside a paint of the window (the custom engine's
// poll after a paint event) cannot repaint its picture there; the offscreen
// platform cannot hint at a window's size.
const char* const kCounted[] = {"QWidget::repaint: Recursive repaint detected",
                                "This plugin does not support propagateSizeHints()"};

std::map<std::string, int> gCounts;
QtMessageHandler gDefault = nullptr;

void Handler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  for (const char* text : kCounted) {
    if (message == QLatin1String(text)) {
      ++gCounts[text];
      return;
    }
  }
  gDefault(type, context, message);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The window remembers choices (engines and their strength, display
  // options): the soak's go to a folder of its own, not the user's.
  const QTemporaryDir settings;
  qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
  gDefault = qInstallMessageHandler(Handler);
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  for (const auto& [text, count] : gCounts)
    std::printf("Qt said \"%s\" %d times\n", text.c_str(), count);
  return result;
}
