#include "reader/charsets.h"

#include "config/charsetchoice.h"
#include "reader/program.h"

CharsetChoice ActiveAreaCharsets(const TProgram& program) {
  return AreaCharsetChoice(program.Ini(), program.Areas(), program.ActiveAreaNumber());
}
