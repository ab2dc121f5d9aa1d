#include "msgbase/fido/fidoexercise.h"

#include "msgbase/fido/fidomsgbase.h"

namespace {

// Bounded so that a fault which stopped the text from ending would show up
// as a failed check rather than a hang.
constexpr int kMaxLines = 100000;

void ReadEverything(TFidoMsgBase& base) {
  base.ReadHeader();
  FidoAddress a;
  base.GetOrigAddr(a);
  base.GetDestAddr(a);
  (void)base.GetFromName();
  (void)base.GetToName();
  (void)base.GetSubject();
  (void)base.GetDateText();
  (void)base.GetTimeText();
  (void)base.GetReplyTo();
  (void)base.GetReplyNext();
  (void)base.GetCost();
  (void)base.GetPrivateFlag();
  (void)base.GetAuditReqFlag();
  (void)base.GetDeletedFlag();
  for (uint16_t width : {90, 1, 254}) {
    base.RewindText();
    int lines = 0;
    do {
      (void)base.NextTextLine(width);
    } while (!base.TextEnded() && ++lines < kMaxLines);
    if (lines >= kMaxLines) __builtin_trap();
  }
  base.RewindText();
  int chars = 0;
  while (!base.TextEnded() && ++chars < 10000000) (void)base.NextTextChar();
  base.RewindText();
  (void)base.NextVisibleLine(90);
  base.SkipLineLead();
}

}  // namespace

void ExerciseFidoArea(const std::string& directory) {
  TFidoMsgBase base;
  base.AssignPath(directory);
  if (base.OpenBase() != 0) return;
  for (base.SeekFrom(1); base.Found(); base.SeekNext()) ReadEverything(base);
  base.SeekLast();
  while (base.Found()) {
    ReadEverything(base);
    base.SeekPrevious();
  }
  (void)base.GetLastRead(0);
  (void)base.GetLastRead(1000);
  base.PutLastRead(2, 7);
  for (base.FindPersonalFirst("Erika Muster", "Sysop"); base.PersonalFound();) {
    base.FindPersonalNext();
  }

  // Change the first message's attributes, store a new message, delete it.
  base.SeekFrom(1);
  if (base.Found()) {
    base.ReadHeader();
    base.PutReceivedFlag(!base.GetReceivedFlag());
  }
  base.PutMailType(MailTypeNet);
  base.StartNewMessage();
  base.PutOrigAddr({2, 240, 5, 1});
  base.PutDestAddr({1, 105, 42, 3});
  base.PutFromName("Fuzz");
  base.PutDateText("03-07-96");
  base.PutTimeText("09:05");
  base.AppendLine("Text");
  if (base.SaveMessage() == 0) {
    ReadEverything(base);
    base.DeleteMessage();
  }
}
