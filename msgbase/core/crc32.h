// One step of the reflected CRC-32 (polynomial 0xEDB88320). No initial value
// and no final inversion: callers apply their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

uint32_t Crc32Update(uint32_t crc, uint8_t byte);

// Convenience: Crc32Update over every byte of a text, starting from crc.
uint32_t Crc32Text(uint32_t crc, const std::string& text);
