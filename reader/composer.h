// Composing, replying and saving in the main window: the header's edit
// fields and the editor take a new message or a reply, which is stored
// into the open area with its PID, tear and origin lines.
//
// A composition starts with its own attributes (local, and private in
// netmail) and is never thrown away without asking: cancelling a changed
// one and ending the program while composing ask first. Afterwards the
// display shows the message it showed before.
//
// Netmail gets more: the recipient looked up in the nodelist and completed
// from the address book (TRecipient), the own address chosen by the
// recipient's zone, every request among the attributes and the delivery
// requests (hold, direct, immediate), files attached or requested through
// the subject, and the answer to an echomail by netmail, which goes into
// the first netmail area while the echomail stays shown.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/catalogue.h"
#include "msgbase/core/charset.h"
#include "msgbase/core/types.h"
#include "reader/display.h"

class TMsgBase;
class TRecipient;

class TMainForm;
class TProgram;

class TComposer {
 public:
  TComposer(TMainForm& form, TDisplay& display);
  ~TComposer();

  // The signals of the netmail fields; once, when every window exists.
  void SetUp();

  // A new message: empty fields, the user as sender, edit mode.
  void StartNew();
  // A reply to the displayed message: its sender as recipient, "Re: "
  // before its subject, its text quoted with the sender's initials.
  void StartReply();
  // A reply by netmail to the shown message's sender (at the address the
  // header shows), in the open area when it is a netmail area, else in
  // the first netmail area of the area file.
  void StartNetmailReply();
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
  // The composition as a plain text (area, recipient, subject, then the
  // text) for keeping it when the program must end without asking; empty
  // when not composing.
  QString DraftText() const;

  // The kind of area the composition goes into; in view mode, the open
  // area's.
  AreaKind TargetKind() const;
  // The netmail fields of the header (own address, lookup button) shown
  // while composing netmail, or hidden.
  void ShowNetmailFields(bool shown);
  // Strg+N and the button beside the address field.
  void LookUpRecipient();
  // "Datei anhängen" / "Datei requesten": files chosen go into the subject.
  enum class Files { Attach, Request };
  void ChooseFiles(Files what);

 private:
  // What the user can change in a composition.
  struct Typed {
    QString To;
    QString Address;
    QString Own;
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
  // The area the composition goes into (the open one unless a netmail
  // reply goes elsewhere) and its identifier.
  int32_t TargetArea() const;
  std::string TargetAreaId() const;
  // The longest subject the target area's format keeps whole.
  size_t TargetSubjectCapacity() const;
  void StartReplyInto(int32_t area);
  // The composition goes into the open area again (after it was saved or
  // thrown away).
  void EndTarget();
  // The checks of a netmail with files before anything is opened; false
  // after the error was shown.
  bool CheckFiles();
  // Netmail: a ticked request the format has no place for is saved only
  // when the user agrees.
  bool ConfirmUnstored();
  // The attributes from the dialog's boxes: the Part's four in echomail,
  // every request in netmail.
  void PutAttributes(TMsgBase& base) const;
  // Netmail: hold, direct and immediate, where the format keeps them.
  void PutDelivery(TMsgBase& base) const;
  // After a netmail was saved: the recipient goes into the address book.
  void RememberRecipient(const FidoAddress& dest);
  // The charset the composition is stored in: the area's, or UTF-8 when
  // the user wants that for characters the area's cannot hold; false when
  // the user goes back to editing.
  bool ChooseCharset(Charset* charset) const;
  // Names and subject longer than the target format keeps are stored cut
  // only when the user agrees; false sends the user back to editing.
  bool ConfirmFieldsFit(Charset charset) const;
  // Sender, recipient and subject as typed, with what the target area's
  // format keeps of each (0: no limit known) and the slot that stores it.
  struct HeaderField {
    const char* What;
    QString Text;
    size_t Capacity;
    void (TMsgBase::*Put)(const std::string&);
  };
  std::array<HeaderField, 3> HeaderFields() const;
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
  std::unique_ptr<TRecipient> recipient_;
  // The area of a netmail reply written outside the open area; 0: the
  // open area.
  int32_t target_ = 0;
  Answered answered_;
};
