// Walking and building the subfield area behind a message header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "msgbase/core/bytes.h"
#include "msgbase/jam/jamlayout.h"

namespace jam {

// Calls fn(id, data) for each subfield of the area. A subfield whose data
// runs past the end of the area gets the bytes up to that end and ends the
// walk; so does a subfield header cut by the end.
template <typename Fn>
void ForEachSubfield(const std::vector<uint8_t>& area, Fn fn) {
  size_t p = 0;
  while (area.size() - p >= kSubfieldHeaderSize) {
    const uint16_t id = GetU16(area.data() + p + kSfId);
    const uint32_t length = GetU32(area.data() + p + kSfDataLength);
    const size_t dataStart = p + kSubfieldHeaderSize;
    const size_t available = area.size() - dataStart;
    const size_t n = length < available ? length : available;
    fn(id, std::string(reinterpret_cast<const char*>(area.data() + dataStart), n));
    if (length > available) return;
    p = dataStart + length;
  }
}

// Appends one subfield (high id 0) to an area.
inline void AppendSubfield(std::vector<uint8_t>* area, uint16_t id, const std::string& data) {
  size_t at = area->size();
  area->resize(at + kSubfieldHeaderSize + data.size());
  uint8_t* p = area->data() + at;
  PutU16(p + kSfId, id);
  PutU16(p + kSfHighId, 0);
  PutU32(p + kSfDataLength, static_cast<uint32_t>(data.size()));
  for (size_t i = 0; i < data.size(); ++i)
    p[kSubfieldHeaderSize + i] = static_cast<uint8_t>(data[i]);
}

}  // namespace jam
