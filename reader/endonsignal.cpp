/*
 * Turns a signal into an ordinary event: the handler writes a byte into a pipe, the notifier sees
 * it in the event loop, and SignalArrived ends the loops. The pipe is shared by handler and
 * object, so it is opened before the handlers are installed.
 */
#include "reader/endonsignal.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>

namespace {

// The handler may only write to a pipe; the event loop reads it.
int g_pipe[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void OnSignal(int) {
  const char byte = 1;
  [[maybe_unused]] ssize_t written = ::write(g_pipe[1], &byte, 1);
}

}  // namespace

EndOnSignal::EndOnSignal() {
  // Non-blocking at both ends: a full pipe cannot hang the handler, and an empty one ends the read
  // loop in SignalArrived.
  if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    g_pipe[0] = g_pipe[1] = -1;
    return;
  }
  notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &EndOnSignal::SignalArrived);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kSignals) ::sigaction(signal, &action, nullptr);
}

EndOnSignal::~EndOnSignal() {
  if (g_pipe[0] < 0) return;
  // The default actions return before the pipe closes, so no later signal writes to a closed
  // descriptor.
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int signal : kSignals) ::sigaction(signal, &action, nullptr);
  delete notifier_;
  ::close(g_pipe[0]);
  ::close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
}

void EndOnSignal::SignalArrived() {
  char bytes[16];
  while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
  }
  requested_ = true;
  // Ends the message loop and any dialog's loop running inside it.
  QCoreApplication::exit(0);
}
