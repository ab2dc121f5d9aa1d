// Composing, replying and saving in the main window: the header's edit
// fields and the editor take a new message or a reply, which is stored
// into the open area with its PID, tear and origin lines.
//
// A composition starts with its own attributes (local, and private in
// netmail) and is never thrown away without asking: cancelling a changed
// one and ending the program while composing ask first. Afterwards the
// display shows the message it showed before.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

#include "msgbase/core/charset.h"
#include "msgbase/core/types.h"

#include "reader/display.h"

class TMainForm;
class TMsgBase;
class TProgram;

class TComposer {
 public:
  TComposer(TMainForm& form, TDisplay& display);

  // A new message: empty fields, the user as sender, edit mode.
  void StartNew();
  // A reply to the displayed message: its sender as recipient, "Re: "
  // before its subject, its text quoted with the sender's initials.
  void StartReply();
  // Stores the composition and returns to view mode, where the list shows
  // the new message; when nothing was stored the composition comes back as
  // typed.
  void Ok();
  // Leaves edit mode without storing; a changed composition only when the
  // user agrees to throw it away.
  void Abort();
  // Writes the composition into the open area; false when nothing was
  // stored (the error has been shown).
  bool Save();
  // Before the program ends: true when it may (not composing, or the user
  // threw the composition away); false keeps the composition as it was.
  bool MayClose();

 private:
  // What the user can change in a composition.
  struct Typed {
    QString To;
    QString Address;
    QString Subject;
    QStringList Text;
    std::vector<bool> Ticks;
    bool operator==(const Typed&) const = default;
  };
  Typed Now() const;
  void PrepareEditor();
  void TakeSender();
  void ResetAttributes();
  // Edit mode with the fields as they are now, remembered to tell a change.
  void Begin();
  // Asks whether to throw the composition away; the editor keeps the focus
  // when not.
  bool MayDiscard();
  // Leaves edit mode and shows what was shown before composing.
  void Discard();
  // The origin text of the open area, else the user's name.
  QString OriginText() const;
  // The charset the composition is stored in: the area's, or UTF-8 when
  // the user wants that for characters the area's cannot hold; false when
  // the user goes back to editing.
  bool ChooseCharset(Charset* charset) const;
  // Every text of the composition that is stored, as typed.
  QStringList StoredTexts() const;
  // Names and subject in the charset, a UTF-8 one cut at a character to
  // what the format keeps.
  void PutHeaderTexts(TMsgBase& base, Charset charset) const;
  // MSGID, REPLY for an answer, CHRS and TZUTC.
  void AppendEditorKludges(TMsgBase& base, const FidoAddress& orig, Charset charset) const;

  // The message a reply answers: its area, number and MSGID value.
  struct Answered {
    int32_t Area = 0;
    int32_t Number = 0;
    std::string MsgId;
  };

  TMainForm& form_;
  TDisplay& display_;
  TProgram& program_;
  TDisplay::View before_;
  Typed begun_;
  Answered answered_;
};
