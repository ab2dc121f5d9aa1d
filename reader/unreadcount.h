// What the unread counts read of one area, on an open base: the count of
// messages above the last-read pointer and of all messages, the unread mail
// addressed to the user, and the files whose changes change them. Free of
// the windows, so the counting worker runs it on its own objects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "msgbase/core/charsetkludge.h"

class TMsgBase;

// "Unread" is what lies above the area's last-read pointer.
struct AreaCount {
  int32_t Unread = 0;
  int32_t Total = 0;
  int32_t LastRead = 0;
  bool operator==(const AreaCount&) const = default;
};

// The count of an open base: the messages above the pointer are walked (no
// header read), the total is the base's own count.
AreaCount CountAreaMessages(TMsgBase& base);

// The number of the first message above `after` (0 when there is none).
int32_t FirstMessageAbove(TMsgBase& base, int32_t after);

// One unread message to the user, its texts as stored, in the message's
// charset.
struct PersonalHit {
  int32_t Number = 0;
  std::string From;
  std::string Subject;
  std::string Date;  // MM-DD-YY
  std::string Time;  // HH:MM
  Charset TextCharset = kDefaultCharset;
};

// The messages of an open base above its last-read pointer that are
// addressed to name (UTF-8; looked for in the area's charset and in UTF-8,
// any letter case) and not marked received, in the order of the base;
// their charset by the area's setting.
std::vector<PersonalHit> FindUnreadPersonal(TMsgBase& base, const std::string& name,
                                            const CharsetChoice& charsets = {});

// The files of the base an AreaId names that exist now, and the directory
// where the format's new files appear, by their real spelling: what a file
// watch looks at to see another program change the area.
std::vector<std::string> BaseWatchPaths(const std::string& areaId);
