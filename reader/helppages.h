// The pages of the program's help ("VARNEL.HLP"), built into the program.
// Context 1 is the index; each window has a page of its own.
#pragma once

#include "platform/helpbook.h"

enum HelpContext : int {
  HelpIndex = kHelpIndexContext,
  HelpMainWindow = 2,
  HelpAreaList = 3,
  HelpAreaSettings = 4,
  HelpSettings = 5,
  HelpMessageList = 6,
  HelpComposing = 7,
  HelpAttributes = 8,
  HelpPrinting = 9,
  HelpKeys = 10,
  HelpNetmail = 11,
  HelpUnread = 12,
  HelpImport = 13,
  HelpSearch = 14,
};

const HelpBook& HelpPages();
