// The pages a help window shows: the program hands its own pages to the UI
// services, so this layer knows how to show help but not what it says.
// Context 1 is the index and the first page of every book.
#pragma once

#include <QString>
#include <vector>

inline constexpr int kHelpIndexContext = 1;

struct HelpPage {
  int Context;
  QString Title;
  QString Html;  // the body; links to other pages as <a href="help:N">
};

using HelpBook = std::vector<HelpPage>;

// The page of a context; an unknown context gives the index. The book must
// not be empty.
const HelpPage& FindHelpPage(const HelpBook& book, int context);
