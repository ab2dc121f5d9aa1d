#include "msgbase/core/hooks.h"

#include <chrono>
#include <thread>
#include <utility>

namespace {
UserNotifier& Notifier() {
  static UserNotifier notifier;
  return notifier;
}
EventPump& Pump() {
  static EventPump pump;
  return pump;
}
}  // namespace

void SetUserNotifier(UserNotifier notifier) { Notifier() = std::move(notifier); }
void SetEventPump(EventPump pump) { Pump() = std::move(pump); }

void NotifyUser(const std::string& text, const std::string& caption) {
  if (Notifier()) Notifier()(text, caption);
}

void PumpingDelay(int milliseconds) {
  if (milliseconds <= 0) return;
  if (Pump()) {
    Pump()(milliseconds);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
}
