// The manual page varnel-mb(1), made at build time from the command table,
// so that it lists exactly the subcommands, options and exit statuses the
// tool has.
#pragma once

#include <iosfwd>
#include <string>

// Writes the page in man(7) form, in ASCII; version as in "0.35".
void WriteManPage(std::ostream& out, const std::string& version);
