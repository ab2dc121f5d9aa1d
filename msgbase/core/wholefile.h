// A whole file in one read, and a whole file written so that a crash never
// leaves half of it: for the configuration files and the caches, which are
// small and rewritten as a whole. All access goes through the file-system
// seam; paths are used as given (resolve their letter case first).
#pragma once

#include <cstdint>
#include <string>

// The file's bytes, read to its end (not trusting its size: it may grow).
// A missing file (2 or 3) is an empty text with *exists false and result 0;
// any other failure is its error code, with an empty text.
uint16_t ReadFileWhole(const std::string& path, std::string* bytes, bool* exists);

// Writes the bytes to a new file beside the path, forces it to disk and
// renames it over the path in one step: the path holds the old contents or
// all the new ones. On failure the temporary file is removed again.
uint16_t WriteFileReplacing(const std::string& path, const std::string& bytes);
