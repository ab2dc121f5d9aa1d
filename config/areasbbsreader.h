// The areas of an AREAS.BBS in the style of Squish and ConfMail: the first
// line is the origin of every area, then one area per line,
// `<path> <tag> [links]`. A path starting with "$" is a Squish base, with
// "!" a JAM base; "#<path>" and a lone "P" in the path position mark
// passthrough areas (listed as skipped); any other path is a *.MSG
// directory. Lines starting with ";" are comments, and so is everything
// after a word that starts with ";". All its areas are echomail; none
// names an own address.
#pragma once

#include <string>

#include "config/areaimport.h"

AreaImportResult ReadAreasBbs(const std::string& path);

// A line of one of the path forms above and a tag, for telling the kind of
// a file by its content (the first line, the origin, aside).
bool LooksLikeAreasBbsLine(const std::string& line);
