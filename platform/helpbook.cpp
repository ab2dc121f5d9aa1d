/*
 * Looks a page up in two passes, first for the exact context and then for the index, so an unknown
 * context still gets a page.
 */
#include "platform/helpbook.h"

const HelpPage& FindHelpPage(const HelpBook& book, int context) {
  for (const HelpPage& page : book) {
    if (page.Context == context) return page;
  }
  for (const HelpPage& page : book) {
    if (page.Context == kHelpIndexContext) return page;
  }
  // Reached only when the book has no index page; front() needs a book that is not empty.
  return book.front();
}
