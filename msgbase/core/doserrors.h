// The DOS error codes the file helpers pass up, named once. Every result of
// the file-system seam and of the helpers is one of these or 0 (success);
// the formats add codes of their own beside them.
#pragma once

#include <cstdint>

inline constexpr uint16_t DosErrInvalidFunction = 1;  // locking not installed (counts as success)
inline constexpr uint16_t DosErrFileNotFound = 2;
inline constexpr uint16_t DosErrPathNotFound = 3;
inline constexpr uint16_t DosErrTooManyFiles = 4;
inline constexpr uint16_t DosErrAccessDenied = 5;  // also a sharing conflict, retried
inline constexpr uint16_t DosErrBadHandle = 6;
inline constexpr uint16_t DosErrNoMemory = 8;
inline constexpr uint16_t DosErrSeek = 25;  // a negative byte offset
inline constexpr uint16_t DosErrWriteFault = 29;
inline constexpr uint16_t DosErrReadFault = 30;
inline constexpr uint16_t DosErrGeneralFailure = 31;
inline constexpr uint16_t DosErrLockViolation = 33;  // the range is locked elsewhere
inline constexpr uint16_t DosErrDiskFull = 39;
inline constexpr uint16_t DosErrFileExists = 80;
inline constexpr uint16_t DosErrFileNotOpen = 103;
inline constexpr uint16_t DosErrNegativeSeek = 131;  // a negative record position
