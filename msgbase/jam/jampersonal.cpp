// The personal-mail search: the index's recipient CRC picks the candidates,
// their headers confirm the name and that the message was not received.
#include <algorithm>

#include "msgbase/core/text.h"
#include "msgbase/jam/jammsgbase.h"
#include "msgbase/jam/jamsubfields.h"

namespace {

// Both search names are cut to this length before their CRCs are taken, so the CRC and the later
// comparison use the same text.
constexpr size_t kSearchNameMax = 35;

}  // namespace

void TJamMsgBase::FindPersonalFirst(const std::string& name1, const std::string& name2) {
  S.SearchName1 = CutText(name1, kSearchNameMax);
  S.SearchName2 = CutText(name2, kSearchNameMax);
  S.SearchCrc1 = jam::NameCrc(S.SearchName1);
  S.SearchCrc2 = jam::NameCrc(S.SearchName2);
  // One below the base number, because FindPersonalNext steps before it looks: base number 100
  // gives 99, and 100 is examined first.
  S.CurMsgNum = static_cast<int64_t>(BaseMsgNum()) - 1;
  FindPersonalNext();
}

void TJamMsgBase::FindPersonalNext() {
  S.LastResult = 0;
  const std::string upper1 = UpperText(S.SearchName1);
  const std::string upper2 = UpperText(S.SearchName2);
  const int64_t high = HighNumber();
  S.CurMsgNum = std::max(S.CurMsgNum, static_cast<int64_t>(BaseMsgNum()) - 1);
  while (S.CurMsgNum <= high) {
    ++S.CurMsgNum;
    // Leaves the position at high + 1, with LastResult still 0: running out of messages is not an
    // error.
    if (S.CurMsgNum > high) return;
    IndexEntry entry;
    bool have = false;
    S.LastResult = PositionIndexWindow(S.CurMsgNum, &entry, &have);
    if (S.LastResult != 0) {
      S.CurMsgNum = high + 1;  // no match stands on an unreadable index
      return;
    }
    if (!have) continue;
    // Needs just the index entry, so a header is read for candidates alone.
    if (entry.ToCrc != S.SearchCrc1 && entry.ToCrc != S.SearchCrc2) continue;
    if (CountsAsDeleted(entry)) continue;
    RawHeader raw;
    // An unreadable header costs only its own message; the search goes on and LastResult stays 0.
    if (ReadRawHeader(entry.HeaderOffset, &raw) != 0) continue;
    if ((GetU32(raw.Fixed.data() + jam::kMhAttributes) & jam::kAttrReceived) != 0) continue;
    bool match = false;
    jam::ForEachSubfield(raw.Subfields, [&](uint16_t id, const std::string& data) {
      if (id != jam::kSfReceiverName) return;
      const std::string recipient = UpperText(CutText(data, jam::kNameMax));
      if (recipient == upper2 || recipient == upper1) match = true;
    });
    if (match) return;
  }
}
