#include "msgbase/squish/squishexercise.h"

#include <fstream>

#include "msgbase/squish/squishmsgbase.h"

namespace squishtest {

namespace {

// Every message from the first on: header, addresses, flags and all lines.
bool WalkAndRead(TSquishMsgBase& b) {
  size_t limit = b.IndexInMemory().size() + 1;
  size_t steps = 0;
  for (b.SeekFrom(0); b.Found(); b.SeekNext()) {
    if (++steps > limit) return false;
    b.ReadHeader();
    FidoAddress a;
    b.GetOrigAddr(a);
    b.GetDestAddr(a);
    b.GetFromName();
    b.GetToName();
    b.GetSubject();
    b.GetDateText();
    b.GetTimeText();
    b.GetEchoedFlag();
    b.GetReceivedFlag();
    b.GetReplyTo();
    b.GetReplyNext();
    b.GetDisplayNumber();
    b.RewindText();
    // Every line takes at least one byte, and the text is at most the file.
    for (long lines = 0; !b.TextEnded(); ++lines) {
      if (lines > 64 * 1024 * 1024) return false;
      b.NextTextLine(79);
    }
  }
  return true;
}

void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

uint16_t Post(TSquishMsgBase& b, const std::string& text) {
  b.StartNewMessage();
  b.PutFromName("Fuzz");
  b.PutToName("Sysop");
  b.PutSubject("Test");
  b.PutDateText("01-02-03");
  b.PutTimeText("04:05");
  b.AppendLine(text);
  return b.SaveMessage();
}

}  // namespace

bool ExerciseBase(const std::string& basePath) {
  bool bounded = true;
  {
    TSquishMsgBase b;
    b.AssignPath(basePath);
    b.OpenBase();
    bounded = WalkAndRead(b) && bounded;
    b.SeekLast();
    size_t limit = b.IndexInMemory().size() + 1;
    size_t steps = 0;
    for (b.FindPersonalFirst("Sysop", "Hans Meier"); b.PersonalFound(); b.FindPersonalNext()) {
      if (++steps > limit) {
        bounded = false;
        break;
      }
    }
    b.SeekFrom(1);
    b.ReadHeader();
    b.PutReceivedFlag(true);
    b.RewriteHeader();
    Post(b, "Eine neue Nachricht");
    b.SeekFrom(0);
    b.DeleteMessage();
    if (b.LockBase()) {
      Post(b, std::string(300, 'x'));
      Post(b, "kurz");
      b.SeekFrom(2);
      b.DeleteMessage();
      b.UnlockBase();
    }
    b.PutLastRead(0, b.GetLastRead(0) + 1);
    b.CountMessages();
    b.CloseBase();
  }
  TSquishMsgBase again;
  again.AssignPath(basePath);
  again.OpenBase();
  bounded = WalkAndRead(again) && bounded;
  again.CloseBase();
  return bounded;
}

bool ExerciseInput(const uint8_t* data, size_t size, const std::string& directory) {
  if (size < 2) return true;
  size_t split = static_cast<size_t>(data[0]) | (static_cast<size_t>(data[1]) << 8);
  data += 2;
  size -= 2;
  if (split > size) split = size;
  std::string base = directory + "/area";
  WriteBytes(base + ".sqd", data, size - split);
  WriteBytes(base + ".sqi", data + (size - split), split);
  return ExerciseBase(base);
}

}  // namespace squishtest
