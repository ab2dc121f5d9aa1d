// Writes the manual page of varnel-mb at build time:
//   varnel-mb-manpage VERSION OUTPUT
#include <fstream>
#include <iostream>

#include "tools/mbmanpage.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "Aufruf: varnel-mb-manpage VERSION AUSGABEDATEI\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  WriteManPage(out, argv[1]);
  out.close();
  if (!out) {
    std::cerr << "varnel-mb-manpage: " << argv[2] << " kann nicht geschrieben werden\n";
    return 1;
  }
  return 0;
}
