/*
 * Computes the name CRC without regard to letter case; an empty text gives 0xFFFFFFFF.
 */
#include "msgbase/jam/jamlayout.h"

#include "msgbase/core/crc32.h"
#include "msgbase/core/text.h"

namespace jam {

uint32_t NameCrc(const std::string& text) {
  uint32_t crc = 0xFFFFFFFF;
  for (char c : text) crc = Crc32Update(crc, static_cast<uint8_t>(LowerChar(c)));
  return crc;
}

}  // namespace jam
