#include "msgbase/core/hooks.h"

#include <chrono>
#include <mutex>
#include <thread>
#include <utility>

namespace {

// An installed hook and the thread it runs on.
template <typename Fn>
struct Hook {
  Fn Call;
  std::thread::id Owner;
};

struct Hooks {
  std::mutex Lock;
  Hook<UserNotifier> Notifier;
  Hook<EventPump> Pump;
};

Hooks& Installed() {
  static Hooks hooks;
  return hooks;
}

template <typename Fn>
void Install(Hook<Fn>& hook, Fn call) {
  std::lock_guard<std::mutex> guard(Installed().Lock);
  hook.Call = std::move(call);
  hook.Owner = std::this_thread::get_id();
}

// The hook when the calling thread installed it, otherwise none. A copy, so
// that it runs outside the lock.
template <typename Fn>
Fn ForThisThread(const Hook<Fn>& hook) {
  std::lock_guard<std::mutex> guard(Installed().Lock);
  return hook.Owner == std::this_thread::get_id() ? hook.Call : Fn();
}

}  // namespace

void SetUserNotifier(UserNotifier notifier) { Install(Installed().Notifier, std::move(notifier)); }
void SetEventPump(EventPump pump) { Install(Installed().Pump, std::move(pump)); }

void NotifyUser(const std::string& text, const std::string& caption) {
  if (UserNotifier notify = ForThisThread(Installed().Notifier)) notify(text, caption);
}

void PumpingDelay(int milliseconds) {
  if (milliseconds <= 0) return;
  if (EventPump pump = ForThisThread(Installed().Pump)) {
    pump(milliseconds);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
}
