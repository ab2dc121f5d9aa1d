// The areas of GoldED's configuration (GOLDED.CFG and its INCLUDE files,
// relative to the including file; loops refused):
//
//   AREADEF <echoid> "<description>" <group> <type> <format> <path or board>
//           <aka or .> (<attributes>) ["<origin>"]
//
// Types Net (netmail), Echo and Local (echomail); formats Opus and FTS1
// (*.MSG), Hudson (a board number under HUDSONPATH), Ezycom (an area number
// under EZYCOMMSGBASE), Squish and JAM. "." is the main address, the first
// ADDRESS (or AKA). The origin, when given, becomes the area's; else the
// first ORIGIN line's. EMail, News, Goldbase, PCBoard and any other type or
// format, and the areas GoldED takes from other programs through AREAFILE,
// are listed as skipped with the reason. Keywords in any letter case;
// ";" starts a comment; other keywords are ignored.
#pragma once

#include <string>

#include "config/areaimport.h"

AreaImportResult ReadGoldedConfig(const std::string& path);

// A keyword (lower case) that only GoldED's configuration has, for telling
// the kind of a file by its content.
bool IsGoldedKeyword(const std::string& keyword);
