// The two places where the core reaches the user interface. The program
// installs them; without them the core stays silent and sleeps.
//
// A hook belongs to the thread that installed it, the thread of the user
// interface, and runs only there: on any other thread (a worker counting
// unread mail or searching on its own message-base objects) NotifyUser is
// silent and PumpingDelay plainly sleeps.
#pragma once

#include <functional>
#include <string>

// Shows a message box with an OK button (used by ParseNetAddress only).
using UserNotifier = std::function<void(const std::string& text, const std::string& caption)>;
// Keeps the user interface running for about the given milliseconds.
using EventPump = std::function<void(int milliseconds)>;

// Installs a hook for the calling thread; an empty one removes it.
void SetUserNotifier(UserNotifier notifier);
void SetEventPump(EventPump pump);

// Texts are bytes in Windows-1252, like every text of the core.
void NotifyUser(const std::string& text, const std::string& caption);

// Waits the given time while the user interface keeps running.
void PumpingDelay(int milliseconds);
