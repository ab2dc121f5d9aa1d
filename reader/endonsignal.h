// Ends the program on SIGTERM, SIGINT and SIGHUP (the session logging out,
// Ctrl+C in a terminal) the way closing its main window does: the running
// event loops end and the windows save their state into the profile, in
// place of being killed with it unsaved. One object at a time, made once
// the application object exists.
#pragma once

#include <QObject>

class QSocketNotifier;

class EndOnSignal : public QObject {
  Q_OBJECT
 public:
  EndOnSignal();
  ~EndOnSignal() override;
  EndOnSignal(const EndOnSignal&) = delete;
  EndOnSignal& operator=(const EndOnSignal&) = delete;

  // True once a signal asked the program to end; the start then skips the
  // message loop and goes straight to the end.
  bool Requested() const { return requested_; }

 private:
  void SignalArrived();
  QSocketNotifier* notifier_ = nullptr;
  bool requested_ = false;
};
