#include "msgbase/core/exercise.h"

#include <sstream>

#include "msgbase/core/fuzzkit.h"
#include "msgbase/core/msgbuilder.h"

namespace {

// Every getter and the whole text of the current message, byte by byte,
// at once (which must give the same bytes) and by lines; thoroughly also by
// lines at widths that cut nearly every word, by visible lines and from the
// positions given back. False when the text did not end within the bound,
// or when read at once it is not the text read byte by byte.
bool ReadEverything(TMsgBase& base, const ExercisePlan& plan, bool thoroughly) {
  MessageSeen seen = ReadCurrentMessage(base, static_cast<size_t>(plan.MaxLines) * 256);
  if (!BulkReadDifference(base, static_cast<size_t>(plan.MaxLines) * 256).empty()) return false;
  (void)base.GetCost();
  (void)base.GetSubArea();
  (void)base.GetNextSeeAlso();
  (void)base.GetDisplayNumber();
  (void)base.GetMsgPosition();
  (void)base.GetHeaderKludges();
  const size_t bound = static_cast<size_t>(plan.MaxLines);
  bool ended = TextLines(base, 79, bound).size() < bound && base.TextEnded();
  if (thoroughly) {
    // The first lines show how a width cuts the words.
    for (uint16_t width : {uint16_t{1}, uint16_t{6}}) TextLines(base, width, 60);
    // The line rules of a UTF-8 text (counted in characters), then the
    // default's again.
    base.PutTextCharset(Charset::Utf8);
    ended = TextLines(base, 79, bound).size() < bound && ended;
    base.PutTextCharset(kDefaultCharset);
    base.RewindText();
    for (int64_t lines = 0; !base.TextEnded(); ++lines) {
      if (lines > plan.MaxLines) return false;
      (void)base.NextVisibleLine(40);
      (void)base.LineWasWrapped();
    }
    ended = LinesFromTheirPositions(base, 254, bound).size() < bound && ended;
  }
  if (plan.EachMessage) plan.EachMessage(base);
  return ended;
}

// The header fields of the current message, as a list line shows them.
void ReadListLine(TMsgBase& base) {
  base.ReadHeader();
  (void)base.GetMsgNumber();
  (void)base.GetFromName();
  (void)base.GetToName();
  (void)base.GetSubject();
  (void)base.GetReplyTo();
  (void)base.GetDeletedFlag();
}

// Forward from the first message to the end, reading the texts (or only
// the headers); false past the bound. Only the thorough exercise reads every
// message so; otherwise the texts of the first 16 and the headers of the
// first 64 are read, and the walk goes on to its end.
bool WalkForward(TMsgBase& base, const ExercisePlan& plan, bool texts, int64_t* visited) {
  const bool thoroughly = (plan.Parts & kPartThorough) != 0;
  int64_t steps = 0;
  for (base.SeekFrom(0); base.Found(); base.SeekNext()) {
    if (++steps > plan.MaxMessages) return false;
    if (texts && (thoroughly || steps <= 16)) {
      if (!ReadEverything(base, plan, thoroughly)) return false;
    } else if (thoroughly || steps <= 64) {
      ReadListLine(base);
    }
  }
  if (visited) *visited = steps;
  return true;
}

// The message list: the headers under the base lock.
bool List(TMsgBase& base, const ExercisePlan& plan, int64_t* visited) {
  const bool locked = base.LockBase();
  const bool bounded = WalkForward(base, plan, false, visited);
  if (locked) base.UnlockBase();
  return bounded;
}

// One message as the display shows it: the one the seed names, else the
// first.
bool Show(TMsgBase& base, const ExercisePlan& plan) {
  base.SeekFrom(static_cast<int32_t>(plan.Seed % 8));
  if (!base.Found()) base.SeekFrom(0);
  return !base.Found() || ReadEverything(base, plan, true);
}

// Under the base lock, as the message list reads.
bool WalkBack(TMsgBase& base, const ExercisePlan& plan) {
  const bool locked = base.LockBase();
  int64_t steps = 0;
  bool bounded = true;
  for (base.SeekLast(); base.Found(); base.SeekPrevious()) {
    if (++steps > plan.MaxMessages) {
      bounded = false;
      break;
    }
    if (steps <= 64 || (plan.Parts & kPartThorough)) {
      base.ReadHeader();
      (void)base.GetMsgNumber();
    }
  }
  if (locked) base.UnlockBase();
  return bounded;
}

bool SearchPersonal(TMsgBase& base, const ExercisePlan& plan) {
  int64_t steps = 0;
  for (base.FindPersonalFirst(plan.Name1, plan.Name2); base.PersonalFound();
       base.FindPersonalNext()) {
    if (++steps > plan.MaxMessages) return false;
  }
  return true;
}

// A message through every setter and append slot, some flags set and
// cleared again.
uint16_t PostThroughEverySetter(TMsgBase& base, const ExercisePlan& plan) {
  base.PutMailType(plan.MailType);
  base.StartNewMessage();
  base.PutOrigAddr({2, 240, 5, 1});
  base.PutDestAddr({1, 105, 42, 3});
  base.PutFromName("Hans Meier");
  base.PutToName(plan.Name1);
  base.PutSubject("Test");
  base.PutCost(7);
  base.PutReplyTo(1);
  base.PutReplyNext(2);
  base.PutNextSeeAlso(3);
  base.PutDateText("03-07-96");
  base.PutTimeText("09:05");
  base.PutEcho(true);
  base.AppendKludge("\x01MSGID: 2:240/5.1 12345678");
  base.AppendLine("Eine Zeile");
  base.AppendText("und noch eine");
  base.AppendChar('!');
  for (const AttributeSlots& a : kSettableAttributes) (base.*a.Put)(true);
  base.PutSentFlag(false);
  base.PutReceivedFlag(false);
  return base.SaveMessage();
}

void Change(TMsgBase& base, const ExercisePlan& plan) {
  base.PutUserName(plan.Name2);
  (void)base.GetLastRead(1000);
  base.PutLastRead(0, base.GetLastRead(0) + 1);
  base.PutLastRead(2, 7);
  (void)base.CountMessages();
  (void)base.GetHighMsgNumber();

  base.SeekFrom(0);
  if (base.Found()) {
    // Back to the first message from the next by its position.
    const int32_t position = base.GetMsgPosition();
    base.SeekNext();
    base.PutMsgPosition(position);
    base.ReadHeader();
    base.PutReceivedFlag(!base.GetReceivedFlag());
    base.RewriteHeader();
  }
}

void Save(TMsgBase& base, const ExercisePlan& plan) {
  if (PostThroughEverySetter(base, plan) == 0) {
    ReadEverything(base, plan, false);
    base.DeleteMessage();
  }
  base.SeekFrom(0);
  base.DeleteMessage();  // without ReadHeader, as the message list deletes
}

std::string Shown(const MessageSeen& m) {
  std::ostringstream out;
  PrintTo(m, &out);
  return out.str();
}

// Saves the message of the seed; when its save returns 0, a new object must
// find it under its number and read it back as the format stores it.
std::string CheckReadBack(TMsgBase& base, const ExercisePlan& plan) {
  if (plan.Form == nullptr || !plan.Reopen) return "";
  const TestMessage m = VariedMessage(plan.Seed, plan.MailType);
  if (Post(base, m) != 0) return "";
  const int32_t number = base.GetMsgNumber();
  std::unique_ptr<TMsgBase> fresh = plan.Reopen();
  if (!fresh) return "the base does not open again after a save that returned 0";
  fresh->PutMailType(m.MailType);
  fresh->SeekFrom(number);
  if (!fresh->Found()) {
    return "message " + std::to_string(number) + " saved, but SeekFrom does not find it";
  }
  const MessageSeen seen = ReadCurrentMessage(*fresh);
  const int32_t found = fresh->GetMsgNumber();
  fresh->CloseBase();
  if (found != number) {
    return "message " + std::to_string(number) + " saved, SeekFrom stands on " +
           std::to_string(found);
  }
  const MessageSeen expected = ExpectedSeen(m, *plan.Form);
  if (seen == expected) return "";
  return "message " + std::to_string(number) + " saved as\n  " + Shown(expected) +
         "\nreads back as\n  " + Shown(seen);
}

}  // namespace

bool WalkAndReadAll(TMsgBase& base, const ExercisePlan& plan) {
  return WalkForward(base, plan, true, nullptr);
}

uint32_t PartsOfSeed(uint32_t seed) {
  static constexpr uint32_t kChoices[] = {
      kPartRead,   kPartList,  kPartShow,    kPartBack, kPartChange | kPartAfter,
      kPartSave | kPartAfter, kPartReadBack, kPartCreation};
  return kChoices[seed % (sizeof kChoices / sizeof kChoices[0])];
}

ExerciseResult ExerciseBase(TMsgBase& base, const ExercisePlan& plan) {
  ExerciseResult result;
  auto run = [&result](bool bounded) { result.Bounded = bounded && result.Bounded; };
  if (plan.Parts & kPartRead) run(WalkForward(base, plan, true, &result.Visited));
  if (plan.Parts & kPartList) run(List(base, plan, (plan.Parts & kPartRead) ? nullptr : &result.Visited));
  if (plan.Parts & kPartShow) run(Show(base, plan));
  if (plan.Parts & kPartBack) run(WalkBack(base, plan) && SearchPersonal(base, plan));
  if (plan.Parts & kPartChange) Change(base, plan);
  if (plan.Parts & kPartSave) Save(base, plan);
  if (plan.Parts & kPartReadBack) result.ReadBack = CheckReadBack(base, plan);
  if (plan.Parts & kPartAfter) {
    ExercisePlan after = plan;
    // The messages posted may still be walked (where deleting only marks
    // them), and their text lines count too.
    after.MaxMessages = plan.MaxMessages + 3;
    after.MaxLines = plan.MaxLines + (1 << 16);
    run(WalkAndReadAll(base, after));
  }
  return result;
}

std::string ExerciseResult::Failure() const {
  if (!Bounded) return "a walk or a text did not end within its bound";
  return ReadBack.empty() ? std::string() : "read-back check: " + ReadBack;
}

void ExerciseCreation(TMsgBase& fresh) {
  (void)fresh.CheckBase();
  (void)fresh.BaseExists();
  fresh.CreateBase(0, 0);
  (void)fresh.BaseExists();
}
