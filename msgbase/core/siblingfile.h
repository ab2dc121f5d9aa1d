// The spelling of a file added to an existing base (a last-read file beside
// the data files): other Linux programs open only the spelling they expect,
// so the new file follows the name and extension letter case of a file the
// base already has.
#pragma once

#include <string>

// base: the base path as the area gives it, without extension; existingExt:
// the extension of a file every such base has (".sqd"); ext: the extension
// of the file wanted (".sql"). The result is the existing file's directory
// and name in their spelling on disk, with ext in the letter case of the
// existing extension (NETMAIL.SQD -> NETMAIL.SQL, netmail.sqd -> netmail.sql).
// Without that file: base + ext as given.
std::string SiblingFileName(const std::string& base, const std::string& existingExt,
                            const std::string& ext);
