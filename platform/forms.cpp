/*
 * Gives dialogs and windows the form events FormShow, FormActivate and FormClose on top of Qt's
 * own. Both classes share one record of the last active form, so FormActivate runs when the active
 * form changes, not each time a window regains the focus.
 */
#include "platform/forms.h"

#include <QCloseEvent>
#include <QEvent>
#include <QPointer>

#include "platform/uiservices.h"

namespace {
// A QPointer clears itself when the form is destroyed, so a new form at the same address still
// counts as a change.
QPointer<QWidget>& ActiveForm() {
  static QPointer<QWidget> form;
  return form;
}
}  // namespace

bool FormBecameActive(QWidget* form) {
  if (ActiveForm() == form) return false;
  ActiveForm() = form;
  return true;
}

void ResetActiveForm() { ActiveForm() = nullptr; }

TDialogForm::TDialogForm(QWidget* parent) : QDialog(parent) {}

// Runs the form events in the order a real showing would, without showing the dialog, and clears
// the result left by an earlier run.
void TDialogForm::BeginScriptedRun() {
  setResult(mrNone);
  FormShow();
  if (FormBecameActive(this)) FormActivate();
}

// Escape and the close button end up here too, so they yield mrCancel instead of Qt's own
// Rejected.
void TDialogForm::reject() { done(mrCancel); }

bool TDialogForm::event(QEvent* event) {
  // Spontaneous show events come from the window system, for instance when a minimised window is
  // restored, and must not run FormShow again.
  if (event->type() == QEvent::Show && !event->spontaneous()) {
    FormShow();
  } else if (event->type() == QEvent::WindowActivate) {
    if (FormBecameActive(this)) FormActivate();
  }
  return QDialog::event(event);
}

TWindowForm::TWindowForm(QWidget* parent) : QWidget(parent, Qt::Window) {}

void TWindowForm::ShowInFront() {
  show();
  raise();
  activateWindow();
}

bool TWindowForm::event(QEvent* event) {
  if (event->type() == QEvent::Show && !event->spontaneous()) {
    FormShow();
  } else if (event->type() == QEvent::WindowActivate) {
    if (FormBecameActive(this)) FormActivate();
  }
  return QWidget::event(event);
}

// FormClose cannot keep the window open, as the event is accepted after it in any case.
void TWindowForm::closeEvent(QCloseEvent* event) {
  FormClose();
  // Only hidden: the window lives until the program ends.
  event->accept();
}
