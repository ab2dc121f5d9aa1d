#include "msgbase/hudson/hudsonexercise.h"

#include <algorithm>
#include <array>
#include <vector>

#include "msgbase/core/testdir.h"
#include "msgbase/hudson/hudsonmsgbase.h"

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
    WriteWholeFile(dir + "/" + names[i], std::vector<uint8_t>(data + offset, data + offset + take));
    offset += take;
  }
}

ExerciseResult ExerciseBase(const std::string& dir) {
  ExerciseResult total;
  std::vector<uint8_t> idx = ReadWholeFile(dir + "/MSGIDX.BBS");
  for (int board : {1, idx.size() >= 3 ? static_cast<int>(idx[2]) : 0}) {
    THudsonMsgBase base;
    base.AssignPath(std::string(board < 100 ? (board < 10 ? "00" : "0") : "") +
                    std::to_string(board) + dir);
    if (base.OpenBase() != 0) continue;
    ExercisePlan plan;
    plan.Name2 = "Anna";
    plan.MailType = static_cast<uint8_t>(board % 3);
    base.LockBase();
    ExerciseResult result = ExerciseBase(base, plan);
    base.UnlockBase();
    std::array<uint16_t, 200> highest;
    base.GetHighestPerBoard(highest);
    base.CloseBase();
    total.Bounded = total.Bounded && result.Bounded;
    total.Visited += result.Visited;
  }
  return total;
}
