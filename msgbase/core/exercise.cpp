#include "msgbase/core/exercise.h"

#include "msgbase/core/msgbuilder.h"

namespace {

// Every getter and the whole text of the current message; false when the
// text did not end within the bound, or when read at once it is not the
// text read byte by byte.
bool ReadEverything(TMsgBase& base, const ExercisePlan& plan) {
  MessageSeen seen = ReadCurrentMessage(base, static_cast<size_t>(plan.MaxLines) * 256);
  if (!BulkReadDifference(base, static_cast<size_t>(plan.MaxLines) * 256).empty()) return false;
  (void)base.GetCost();
  (void)base.GetSubArea();
  (void)base.GetNextSeeAlso();
  (void)base.GetDisplayNumber();
  (void)base.GetMsgPosition();
  (void)base.GetHeaderKludges();
  bool ended = base.TextEnded();
  for (uint16_t width : {79, 1, 254}) {
    ended = TextLines(base, width, static_cast<size_t>(plan.MaxLines)).size() <
                static_cast<size_t>(plan.MaxLines) &&
            ended;
  }
  // The line rules of a UTF-8 text (counted in characters), then the
  // default's again.
  base.PutTextCharset(Charset::Utf8);
  ended = TextLines(base, 79, static_cast<size_t>(plan.MaxLines)).size() <
              static_cast<size_t>(plan.MaxLines) &&
          ended;
  base.PutTextCharset(kDefaultCharset);
  base.RewindText();
  for (int64_t lines = 0; !base.TextEnded(); ++lines) {
    if (lines > plan.MaxLines) return false;
    (void)base.NextVisibleLine(40);
    (void)base.LineWasWrapped();
  }
  if (plan.EachMessage) plan.EachMessage(base);
  return ended;
}

// Forward from the first message, reading each; false past the bound.
bool WalkForward(TMsgBase& base, const ExercisePlan& plan, int64_t* visited) {
  int64_t steps = 0;
  for (base.SeekFrom(0); base.Found(); base.SeekNext()) {
    if (++steps > plan.MaxMessages) return false;
    if (!ReadEverything(base, plan)) return false;
  }
  if (visited) *visited = steps;
  return true;
}

bool WalkBack(TMsgBase& base, const ExercisePlan& plan) {
  int64_t steps = 0;
  for (base.SeekLast(); base.Found(); base.SeekPrevious()) {
    if (++steps > plan.MaxMessages) return false;
    base.ReadHeader();
    (void)base.GetMsgNumber();
  }
  return true;
}

bool SearchPersonal(TMsgBase& base, const ExercisePlan& plan) {
  int64_t steps = 0;
  for (base.FindPersonalFirst(plan.Name1, plan.Name2); base.PersonalFound();
       base.FindPersonalNext()) {
    if (++steps > plan.MaxMessages) return false;
  }
  return true;
}

void Change(TMsgBase& base, const ExercisePlan& plan) {
  (void)base.GetLastRead(1000);
  base.PutLastRead(0, base.GetLastRead(0) + 1);
  base.PutLastRead(2, 7);
  (void)base.CountMessages();
  (void)base.GetHighMsgNumber();

  base.SeekFrom(0);
  if (base.Found()) {
    base.ReadHeader();
    base.PutReceivedFlag(!base.GetReceivedFlag());
    base.RewriteHeader();
  }
  TestMessage m;
  m.MailType = plan.MailType;
  m.To = plan.Name1;
  m.Orig = {2, 240, 5, 1};
  m.Dest = {1, 105, 42, 3};
  m.Kludges = {"\x01MSGID: 2:240/5.1 12345678"};
  m.Text = "Eine Zeile\rund noch eine";
  m.Echo = true;
  if (Post(base, m) == 0) {
    ReadEverything(base, plan);
    base.DeleteMessage();
  }
  base.SeekFrom(0);
  base.DeleteMessage();  // without ReadHeader, as the message list deletes
}

}  // namespace

bool WalkAndReadAll(TMsgBase& base, const ExercisePlan& plan) {
  return WalkForward(base, plan, nullptr);
}

ExerciseResult ExerciseBase(TMsgBase& base, const ExercisePlan& plan) {
  ExerciseResult result;
  result.Bounded = WalkForward(base, plan, &result.Visited) && WalkBack(base, plan) &&
                   SearchPersonal(base, plan);
  Change(base, plan);
  ExercisePlan after = plan;
  // The message posted may still be walked (where deleting only marks it),
  // and its text lines count too.
  after.MaxMessages = plan.MaxMessages + 2;
  after.MaxLines = plan.MaxLines + 64;
  result.Bounded = WalkAndReadAll(base, after) && result.Bounded;
  return result;
}
