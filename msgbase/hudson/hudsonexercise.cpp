#include "msgbase/hudson/hudsonexercise.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "msgbase/hudson/hudsonmsgbase.h"

namespace {

constexpr int kStepLimit = 5000;

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

int ReadAll(THudsonMsgBase& base) {
  int steps = 0;
  base.ReadHeader();
  base.GetFromName();
  base.GetToName();
  base.GetSubject();
  base.GetDateText();
  base.GetTimeText();
  FidoAddress a;
  base.GetOrigAddr(a);
  base.GetDestAddr(a);
  base.GetSubArea();
  base.RewindText();
  while (!base.TextEnded() && steps < kStepLimit) {
    base.NextVisibleLine(static_cast<uint16_t>(1 + steps % 90));
    ++steps;
  }
  base.RewindText();
  for (int i = 0; i < 300 && !base.TextEnded(); ++i) base.NextTextChar();
  return steps;
}

int Exercise(THudsonMsgBase& base) {
  int steps = 0;
  if (base.OpenBase() != 0) return 0;
  base.LockBase();
  for (base.SeekFrom(0); base.Found() && steps < kStepLimit; base.SeekNext()) {
    steps += 1 + ReadAll(base);
  }
  base.SeekLast();
  for (int i = 0; base.Found() && i < 50; ++i, ++steps) {
    ReadAll(base);
    base.SeekPrevious();
  }
  base.UnlockBase();
  for (base.FindPersonalFirst("Sysop", "Anna"); base.PersonalFound() && steps < 2 * kStepLimit;
       base.FindPersonalNext()) {
    ++steps;
  }
  base.GetLastRead(0);
  base.PutLastRead(1, 5);
  base.CountMessages();
  std::array<uint16_t, 200> highest;
  base.GetHighestPerBoard(highest);

  base.SeekFrom(0);
  if (base.Found()) {
    base.ReadHeader();
    base.PutReceivedFlag(true);
    base.RewriteHeader();
    base.DeleteMessage();
  }
  base.PutMailType(static_cast<uint8_t>(steps % 3));
  base.StartNewMessage();
  base.PutOrigAddr({2, 240, 5, 1});
  base.PutDestAddr({2, 241, 6, 2});
  base.PutToName("Sysop");
  base.PutEcho(true);
  base.AppendLine("A text");
  base.SaveMessage();
  base.RewindText();
  base.NextTextLine(79);
  base.CloseBase();
  return steps;
}

}  // namespace

void WriteBaseFromBytes(const std::string& dir, const uint8_t* data, size_t size) {
  static const char* const names[] = {"MSGINFO.BBS", "MSGIDX.BBS",   "MSGTOIDX.BBS", "MSGHDR.BBS",
                                      "MSGTXT.BBS",  "LastRead.Bbs", "ECHOMAIL.BBS"};
  // The first seven bytes give each file's share of the rest in eighths
  // of a kilobyte; the last file takes what remains.
  size_t header = std::min<size_t>(size, 7);
  size_t offset = header;
  for (size_t i = 0; i < 7; ++i) {
    size_t want = i < header ? static_cast<size_t>(data[i]) * 128 : 0;
    if (i == 0 && i < header && data[i] & 1) want = 406;
    if (i == 6) want = size - offset;
    size_t take = std::min(want, size - offset);
    WriteFile(dir + "/" + names[i], data + offset, take);
    offset += take;
  }
}

int ExerciseBase(const std::string& dir) {
  int steps = 0;
  std::vector<uint8_t> first(3, 0);
  std::ifstream idx(dir + "/MSGIDX.BBS", std::ios::binary);
  idx.read(reinterpret_cast<char*>(first.data()), 3);
  for (int board : {1, static_cast<int>(first[2])}) {
    THudsonMsgBase base;
    base.AssignPath(std::string(board < 100 ? (board < 10 ? "00" : "0") : "") + std::to_string(board) + dir);
    steps += Exercise(base);
  }
  return steps;
}
