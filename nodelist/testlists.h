// Made-up lists for the tests and the benchmark: a nodelist of any number
// of nodes in the published form, and a point list in Boss form for them.
#pragma once

#include <cstdint>
#include <string>

#include "msgbase/core/types.h"

// A nodelist of zone 2 with `nodes` nodes below regions, hosts and hubs
// (every keyword occurs), about 150 bytes a line, CR LF, ended by 0x1A.
// Node i (from 0) is GeneratedNodeAddress(i), its sysop "Sysop <i>".
std::string GenerateNodelist(int nodes, const std::string& firstLine);
FidoAddress GeneratedNodeAddress(int i);

// `points` points in Boss form, spread over the first nodes of
// GenerateNodelist; point j (from 0) has the sysop "Pointuser <j>".
std::string GeneratePointList(int points, int nodes);
FidoAddress GeneratedPointAddress(int j, int nodes);

// Sets a file's times of change and access, in seconds since 1970.
void SetFileTimeForTest(const std::string& path, int64_t seconds);
