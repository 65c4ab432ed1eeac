// Root of the objects that the board's events name as their sender.
#pragma once

#include <functional>

class TObject {
 public:
  virtual ~TObject() = default;
};

// The toolkit's plain notification: only the sender.
using TNotifyEvent = std::function<void(TObject* Sender)>;
