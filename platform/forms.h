// The base of the program's windows: the handlers the window system calls
// as the old component library called them.
//
// FormShow runs each time the window is shown; FormActivate each time the
// window becomes the active one of the program's windows, coming from
// another of them (not when a file or colour dialog or another program gave
// the focus back). FormClose runs when the user closes a non-modal window.
#pragma once

#include <QDialog>
#include <QWidget>

class QCloseEvent;

// True when the form is now the active form of the program and was not the
// active one before. Every form calls it when it is activated.
bool FormBecameActive(QWidget* form);
// Forgets the active form (for tests that start from nothing).
void ResetActiveForm();

// A dialog of the program (modal windows).
class TDialogForm : public QDialog {
  Q_OBJECT
 public:
  explicit TDialogForm(QWidget* parent = nullptr);

  virtual void FormShow() {}
  virtual void FormActivate() {}

  // What the window system does when a modal run begins: FormShow, then
  // FormActivate. Used by the scripted modal runs of the tests.
  void BeginScriptedRun();

  // The close box and Escape give Cancel.
  void reject() override;

 protected:
  bool event(QEvent* event) override;
};

// A non-modal window of the program (the area list, the message list).
class TWindowForm : public QWidget {
  Q_OBJECT
 public:
  explicit TWindowForm(QWidget* parent = nullptr);

  virtual void FormShow() {}
  virtual void FormActivate() {}
  virtual void FormClose() {}

  // Visible and in front, and active.
  void ShowInFront();

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
};
