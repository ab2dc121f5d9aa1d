/*
 * Builds the error and confirmation boxes on the virtual MessageBox, so each implementation shows
 * or records them like its other message boxes.
 */
#include "platform/uiservices.h"

int UiServices::ErrorDialog(QWidget* owner, const QString& text, bool helpButton) {
  return MessageBox(owner, "Fehler", text, helpButton ? MsgButtons::OkHelp : MsgButtons::Ok,
                    MsgIcon::Error);
}

int UiServices::Confirm(QWidget* owner, const QString& text) {
  return MessageBox(owner, "Bestätigen", text, MsgButtons::YesNo, MsgIcon::Question);
}
