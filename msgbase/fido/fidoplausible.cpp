/*
 * Scans the four text fields of a buffered header for control characters, after a length check
 * that keeps those scans inside the buffer.
 */
#include "msgbase/fido/fidoplausible.h"

#include "msgbase/fido/fidomsgbase.h"

namespace {

struct TextField {
  size_t Offset;
  size_t Size;
};

constexpr TextField kTextFields[] = {{fido::kFromOffset, 36},
                                     {fido::kToOffset, 36},
                                     {fido::kSubjectOffset, 72},
                                     {fido::kDateOffset, 20}};

bool HoldsText(const uint8_t* bytes, const TextField& field) {
  for (size_t i = field.Offset; i < field.Offset + field.Size; ++i) {
    // A zero ends the check early; a field filled to its last byte needs none, and bytes from 0x80
    // up count as text.
    if (bytes[i] == 0) return true;
    if (bytes[i] < 0x20) return false;
  }
  return true;
}

}  // namespace

bool IsPlausibleStoredHeader(const uint8_t* bytes, size_t count, int64_t fileSize) {
  if (fileSize < fido::kTextStart || count < static_cast<size_t>(fido::kTextStart)) return false;
  for (const TextField& field : kTextFields) {
    if (!HoldsText(bytes, field)) return false;
  }
  return true;
}
