/*
 * Hands the core's user messages to the UI services and its waits to the Qt event loop. The
 * installed notifier keeps the bare UiServices pointer, so RemoveCoreHooks has to run before that
 * object is destroyed.
 */
#include "platform/corehooks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include "msgbase/core/hooks.h"
#include "platform/text1252.h"
#include "platform/uiservices.h"

// Alternates between handling events and sleeping at most 10 ms, which keeps the windows
// responsive without spinning. The sleep uses the time left before the events ran, so the call can
// overrun a little. Zero or a negative time returns without handling any event.
void ProcessEventsFor(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) {
    const int left = milliseconds - static_cast<int>(timer.elapsed());
    QCoreApplication::processEvents(QEventLoop::AllEvents, left > 0 ? left : 0);
    // processEvents returns at once when nothing is waiting.
    QThread::msleep(static_cast<unsigned long>(left > 10 ? 10 : (left > 0 ? left : 0)));
  }
}

void InstallCoreHooks(UiServices* ui) {
  SetUserNotifier([ui](const std::string& text, const std::string& caption) {
    ui->MessageBox(nullptr, FromCp1252(caption), FromCp1252(text), MsgButtons::Ok, MsgIcon::None);
  });
  SetEventPump([](int milliseconds) { ProcessEventsFor(milliseconds); });
}

void RemoveCoreHooks() {
  SetUserNotifier(nullptr);
  SetEventPump(nullptr);
}
