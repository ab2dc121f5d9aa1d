// The personal-mail search: the index's recipient CRC picks the candidates,
// their headers confirm the name and that the message was not received.
#include <algorithm>

#include "msgbase/core/text.h"
#include "msgbase/jam/jammsgbase.h"
#include "msgbase/jam/jamsubfields.h"

namespace {

constexpr size_t SearchNameMax = 35;
constexpr size_t NameMax = 65;

}  // namespace

void TJamMsgBase::FindPersonalFirst(const std::string& name1, const std::string& name2) {
  searchName1_ = CutText(name1, SearchNameMax);
  searchName2_ = CutText(name2, SearchNameMax);
  searchCrc1_ = jam::NameCrc(searchName1_);
  searchCrc2_ = jam::NameCrc(searchName2_);
  curMsgNum_ = static_cast<int64_t>(BaseMsgNum()) - 1;
  FindPersonalNext();
}

void TJamMsgBase::FindPersonalNext() {
  lastResult_ = 0;
  const std::string upper1 = UpperText(searchName1_);
  const std::string upper2 = UpperText(searchName2_);
  const int64_t high = HighNumber();
  curMsgNum_ = std::max(curMsgNum_, static_cast<int64_t>(BaseMsgNum()) - 1);
  while (curMsgNum_ <= high) {
    ++curMsgNum_;
    if (curMsgNum_ > high) return;
    IndexEntry entry;
    bool have = false;
    lastResult_ = PositionIndexWindow(curMsgNum_, &entry, &have);
    if (lastResult_ != 0) {
      curMsgNum_ = high + 1;  // no match stands on an unreadable index
      return;
    }
    if (!have) continue;
    if (entry.ToCrc != searchCrc1_ && entry.ToCrc != searchCrc2_) continue;
    if (CountsAsDeleted(entry)) continue;
    RawHeader raw;
    if (ReadRawHeader(entry.HeaderOffset, &raw) != 0) continue;
    if ((GetU32(raw.Fixed.data() + jam::MhAttributes) & jam::AttrReceived) != 0) continue;
    bool match = false;
    jam::ForEachSubfield(raw.Subfields, [&](uint16_t id, const std::string& data) {
      if (id != jam::SfReceiverName) return;
      const std::string recipient = UpperText(CutText(data, NameMax));
      if (recipient == upper2 || recipient == upper1) match = true;
    });
    if (match) return;
  }
}
