// The areas of a husky fidoconfig (the configuration hpt and its tools
// share).
//
// Read: NetmailArea, EchoArea, LocalArea, BadArea and DupeArea lines
// (`<keyword> <tag> <path> [options] [links]`), EchoAreaDefaults and
// NetmailAreaDefaults (their options go before those of every following
// area of that group until the next defaults line; "OFF" ends them), the
// first `address` (the default own address), `include` (relative to the
// including file; loops refused), `set NAME=value` with `[NAME]` expanded
// in later lines (else the environment variable NAME; an unknown name stays
// as written, and nothing in a line is ever run as a command), `ifdef`,
// `ifndef`, `if A == B` / `if A != B`, `elseif`, `else`, `endif`, comments
// (`#` at the start of a word; `commentChar` changes it). Blocks
// (`<keyword> begin` ... `<keyword> end`) and every other keyword are
// ignored.
//
// Options are matched in any letter case: `-b Squish|Jam|Msg|Passthrough`,
// `-a <aka>`, `-d <description>`, `-pass`; the others are skipped with
// their arguments; what is neither option nor argument is a link. A path
// without `-b` is a *.MSG directory; passthrough areas (`-b Passthrough`,
// `-pass` or `passthrough` as the path) are listed as skipped. Netmail
// areas are netmail, echo and local areas echomail, bad and dupe areas
// read-only.
#pragma once

#include <string>

#include "config/areaimport.h"

// The areas of the file and the files it includes, in file order; the
// areas' own addresses come from -a, the defaults, or the first address.
AreaImportResult ReadFidoconfig(const std::string& path);

// A keyword (lower case) that only a fidoconfig has, for telling the kind
// of a file by its content.
bool IsFidoconfigKeyword(const std::string& keyword);
