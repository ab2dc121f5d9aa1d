// Composing, replying and saving in the main window: the header's edit
// fields and the editor take a new message or a reply, which is stored
// into the open area with its PID, tear and origin lines.
#pragma once

class TMainForm;
class TProgram;

class TComposer {
 public:
  explicit TComposer(TMainForm& form);

  // A new message: empty fields, the user as sender, edit mode.
  void StartNew();
  // A reply to the displayed message: its sender as recipient, "Re: "
  // before its subject, its text quoted with the sender's initials.
  void StartReply();
  // Stores the composition and returns to view mode; when nothing was
  // stored the composition comes back as typed.
  void Ok();
  // Leaves edit mode without storing.
  void Abort();
  // Writes the composition into the open area; false when nothing was
  // stored (the error has been shown).
  bool Save();

 private:
  void PrepareEditor();
  void TakeSender();

  TMainForm& form_;
  TProgram& program_;
};
