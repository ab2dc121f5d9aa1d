// The pages of the program's help ("VARNEL.HLP"), built into the program.
// Context 1 is the index; each window has a page of its own.
#pragma once

#include <QString>
#include <vector>

enum HelpContext : int {
  HelpIndex = 1,
  HelpMainWindow = 2,
  HelpAreaList = 3,
  HelpAreaSettings = 4,
  HelpSettings = 5,
  HelpMessageList = 6,
  HelpComposing = 7,
  HelpAttributes = 8,
  HelpPrinting = 9,
  HelpKeys = 10,
};

struct HelpPage {
  int Context;
  QString Title;
  QString Html;  // the body; links to other pages as <a href="help:N">
};

const std::vector<HelpPage>& HelpPages();
// The page of a context; an unknown context gives the index.
const HelpPage& FindHelpPage(int context);
