#include "msgbase/ezycom/ezycomexercise.h"

#include "msgbase/core/fileio.h"
#include "msgbase/ezycom/ezycommsgbase.h"

namespace {

// Reads every line of the current text; false past the bound.
bool ReadAllLines(TEzycomMsgBase& base, int64_t maxLines) {
  base.RewindText();
  for (int64_t lines = 0; !base.TextEnded(); ++lines) {
    if (lines > maxLines) return false;
    base.NextTextLine(lines % 2 ? 1 : 79);
  }
  return true;
}

bool Walk(TEzycomMsgBase& base, int64_t maxSteps, int64_t maxLines) {
  int64_t steps = 0;
  for (base.SeekFrom(0); base.Found(); base.SeekNext()) {
    if (++steps > maxSteps) return false;
    base.ReadHeader();
    base.GetFromName();
    base.GetToName();
    base.GetSubject();
    base.GetDateText();
    base.GetTimeText();
    FidoAddress a;
    base.GetOrigAddr(a);
    base.GetDestAddr(a);
    base.GetDeletedFlag();
    base.GetEchoedFlag();
    if (!ReadAllLines(base, maxLines)) return false;
  }
  steps = 0;
  for (base.SeekLast(); base.Found(); base.SeekPrevious()) {
    if (++steps > maxSteps) return false;
  }
  steps = 0;
  for (base.FindPersonalFirst("Joe User", "SYSOP"); base.PersonalFound(); base.FindPersonalNext()) {
    if (++steps > maxSteps) return false;
  }
  return true;
}

}  // namespace

bool ExerciseEzycomArea(const std::string& location) {
  TEzycomMsgBase base;
  base.AssignPath(location);
  if (base.OpenBase() != 0) return true;
  int64_t headerSize = FileSizeByName(base.HeaderPath());
  int64_t textSize = FileSizeByName(base.TextPath());
  int64_t maxSteps = (headerSize < 0 ? 0 : headerSize / 186) + 4;
  int64_t maxLines = (textSize < 0 ? 0 : textSize) + 4;
  if (!Walk(base, maxSteps, maxLines)) return false;

  base.SeekFrom(2);
  if (base.Found()) {
    base.ReadHeader();
    base.PutReceivedFlag(true);
    base.RewriteHeader();
    base.DeleteMessage();
  }
  base.SeekFrom(1);
  base.DeleteMessage();  // without ReadHeader
  base.PutLastRead(0, base.GetLastRead(0) + 1);

  base.PutMailType(MailTypeEcho);
  base.StartNewMessage();
  base.PutToName("Joe User");
  base.PutDateText("12-31-95");
  base.PutTimeText("23:59");
  base.AppendLine("A line");
  base.PutEcho(true);
  base.SaveMessage();
  base.CloseBase();

  if (base.OpenBase() != 0) return true;
  bool ok = Walk(base, maxSteps + 1, maxLines + 16);
  base.CloseBase();
  return ok;
}
