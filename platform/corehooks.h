// Connects the two hooks of the message-base core to the windows: the
// address parser's message box goes through the UI services, and the lock
// wait keeps the windows running.
#pragma once

class UiServices;

// Installs both hooks; the services must outlive them (RemoveCoreHooks).
void InstallCoreHooks(UiServices* ui);
void RemoveCoreHooks();

// Processes the window events for about the given time, then returns.
void ProcessEventsFor(int milliseconds);
