// The subcommands of varnel-mb. Each gets its parsed arguments (the area
// identifier first) and returns the exit status.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "config/profile.h"
#include "msgbase/core/charsetkludge.h"
#include "msgbase/core/msgbase.h"
#include "tools/mbargs.h"

struct CommandContext {
  ParsedArgs Args;
  std::istream& In;
  std::ostream& Out;
  std::ostream& Err;
};

// Writes "varnel-mb: <text>" (and " (Code n)" when a code is given).
void ReportError(std::ostream& err, const std::string& text, int code = -1);

// The profile the program would use, or the one --profile names.
ProfileLocation CommandProfile(CommandContext& c);
// The number of the profile's area that names the same base as the area
// identifier; 0 when none does.
int32_t ProfileAreaNumber(CommandContext& c, const std::string& areaId);

// The base of the area identifier, assigned and (when open) opened; null
// after reporting the error, with *status the exit status. Where the
// profile's area file holds that base, the base learns the area's own
// address as the program's does (*.MSG takes the zone its headers lack).
std::unique_ptr<TMsgBase> OpenArea(CommandContext& c, bool open, int* status);

// One message as the export writes it (JSON, one line): the current
// message, header read, with its whole text as stored; "area" first when
// an area identifier is given, "text" only when asked for.
void WriteMessageObject(std::ostream& out, TMsgBase& base, const CharsetChoice& charsets,
                        const std::string& text, const std::string& areaId, bool withText);

int CmdCreate(CommandContext& c);
int CmdCount(CommandContext& c);
int CmdList(CommandContext& c);
int CmdShow(CommandContext& c);
int CmdExport(CommandContext& c);
int CmdPost(CommandContext& c);
int CmdDelete(CommandContext& c);
int CmdLastRead(CommandContext& c);
int CmdPersonal(CommandContext& c);
int CmdDemo(CommandContext& c);
int CmdCheck(CommandContext& c);  // mbcheck.cpp
int CmdSearch(CommandContext& c);  // mbsearch.cpp
