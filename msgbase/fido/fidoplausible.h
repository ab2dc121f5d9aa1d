// Whether the bytes of a file look like an FTS-0001 stored message. The
// format has no signature, so a directory of another program's files (or
// of damaged ones) is told apart by what every stored message has: a
// header of 190 bytes whose name, subject and date fields hold text.
#pragma once

#include <cstddef>
#include <cstdint>

// The first bytes of a message file (at least the 190 of the header when
// the file has them) and the file's size. Plausible when the file holds a
// whole header and the four text fields (sender, recipient, subject, date)
// hold no control character before their first zero byte or their end.
// Any bytes after a field's zero and every number field may hold anything:
// writers leave garbage there, and no number has a range to check.
bool IsPlausibleStoredHeader(const uint8_t* bytes, size_t count, int64_t fileSize);
