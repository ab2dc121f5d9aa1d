// varnel-mb: reads, lists, exports, posts and deletes messages of one
// message area from the command line.
#include <iostream>
#include <string>
#include <vector>

#include "tools/varnelmb.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  int status = RunVarnelMb(args, std::cin, std::cout, std::cerr);
  std::cout.flush();
  return std::cout ? status : kExitFailed;
}
