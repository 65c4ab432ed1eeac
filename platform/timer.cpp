/*
 * Each setter stores its value and calls Update, which keeps the Qt timer running only while
 * enabled, with a positive interval and a handler.
 */
#include "platform/timer.h"

TTimer::TTimer() {
  QObject::connect(&FTimer, &QTimer::timeout, [this] {
    if (FOnTimer) FOnTimer(this);
  });
}

TTimer::~TTimer() { FTimer.stop(); }

void TTimer::SetInterval(int ms) {
  FInterval = ms;
  Update();
}

void TTimer::SetEnabled(bool enabled) {
  FEnabled = enabled;
  Update();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
  FOnTimer = std::move(handler);
  Update();
}

void TTimer::Update() {
  if (FEnabled && FInterval > 0 && FOnTimer) {
    // Starting a running QTimer begins its countdown again, so even setting an unchanged value
    // postpones the next tick by a full interval.
    FTimer.start(FInterval);
  } else {
    FTimer.stop();
  }
}
