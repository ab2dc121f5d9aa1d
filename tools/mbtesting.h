// Test support: varnel-mb run in the test's own process, and its output
// read back line by line and key by key.
#pragma once

#include <string>
#include <vector>

struct Result {
  int status;
  std::string out, err;
};

// Runs varnel-mb with these arguments and this standard input.
Result Tool(const std::vector<std::string>& args, const std::string& input = "");

// The lines of an output, without their line ends.
std::vector<std::string> Lines(const std::string& text);

// The text of a key with a string value in one JSON object line, as it
// stands between the quotes ("" when the key is missing).
std::string JsonValue(const std::string& object, const std::string& key);
