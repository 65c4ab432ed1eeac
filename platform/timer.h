// A repeating timer on the main thread's event loop.
#pragma once

#include <QObject>
#include <QTimer>

#include "platform/tobject.h"

class TTimer : public TObject {
 public:
  TTimer();
  TTimer(const TTimer&) = delete;
  TTimer& operator=(const TTimer&) = delete;
  ~TTimer() override;

  int Interval() const { return FInterval; }
  void SetInterval(int ms);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool enabled);
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  // Giving the timer a handler starts it, as long as it is enabled and has
  // an interval.
  void SetOnTimer(TNotifyEvent handler);

 private:
  void Update();

  QTimer FTimer;
  int FInterval = 1000;
  bool FEnabled = true;
  TNotifyEvent FOnTimer;
};
