// Test support for the fuzz targets of the formats and for the tests that
// replay their findings: the input taken apart field by field, files put
// through the file-system seam, a message varied by the input for the
// read-back check, and one input run on a fresh in-memory file system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "msgbase/core/msgbuilder.h"

// Reads an input from its start; what is missing reads as zero bytes.
class InputCursor {
 public:
  InputCursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  // The next n bytes, fewer at the end of the input.
  std::vector<uint8_t> Bytes(size_t n);
  // The next n bytes, zero-filled where the input has run out.
  std::vector<uint8_t> Padded(size_t n);
  std::vector<uint8_t> Rest() { return Bytes(size_ - pos_); }
  size_t Left() const { return size_ - pos_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// Writes the bytes as the whole file at the path through the seam, making
// missing directories; an error code.
uint16_t PutFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
// The whole file through the seam; empty when it cannot be read.
std::vector<uint8_t> GetFileBytes(const std::string& path);

// A number that changes with the input's size and with its first and last
// bytes.
uint32_t InputSeed(const uint8_t* data, size_t size);

// A message whose fields, control lines, text and attributes the seed picks
// from the cases the read-back normalisation knows (msgbuilder.h,
// storedform.h), of the given mail type.
TestMessage VariedMessage(uint32_t seed, uint8_t mailType);

// The outcome of one input: empty when all went well, otherwise what went
// wrong (a walk that did not end, a saved message that reads back otherwise).
using FuzzVerdict = std::string;

// Runs the body on a fresh in-memory file system installed for its
// duration.
FuzzVerdict RunInMemory(const std::function<FuzzVerdict()>& body);

// For a fuzz target: prints the verdict and aborts unless it is empty.
void AbortOnFailure(const FuzzVerdict& verdict);

// The inputs kept in a folder (files ending in .fuzz), each with its verdict
// under the function, for the tests that replay former findings.
struct ReplayedInput {
  std::string File;
  FuzzVerdict Verdict;
};
std::vector<ReplayedInput> ReplayFolder(
    const std::string& folder, const std::function<FuzzVerdict(const uint8_t*, size_t)>& run);
