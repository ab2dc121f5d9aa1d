/*
 * Runs the tool on string streams and picks its JSON Lines apart by plain text search, enough for
 * the flat objects the tests look at.
 */
#include "tools/mbtesting.h"

#include <sstream>

#include "tools/varnelmb.h"

Result Tool(const std::vector<std::string>& args, const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out, err;
  int status = RunVarnelMb(args, in, out, err);
  return {status, out.str(), err.str()};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string JsonValue(const std::string& object, const std::string& key) {
  const std::string start = "\"" + key + "\":\"";
  const size_t at = object.find(start);
  if (at == std::string::npos) return std::string();
  const size_t from = at + start.size();
  // A backslash is skipped together with the character after it, so the escaped quotes in Fido
  // \"Box\" do not end the value.
  size_t end = from;
  while (end < object.size() && object[end] != '"') end += object[end] == '\\' ? 2 : 1;
  return object.substr(from, end - from);
}
