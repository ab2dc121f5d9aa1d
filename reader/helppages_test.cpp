/*
 * Checks the help book as a whole: the index comes first, links hit existing pages, and unknown
 * numbers fall back to the index.
 */
#include "reader/helppages.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

TEST(HelpTest, EveryLinkLeadsToAPageAndUnknownContextsToTheIndex) {
  ASSERT_EQ(HelpPages().front().Context, HelpIndex);
  QRegularExpression link("href=\"help:(\\d+)\"");
  for (const HelpPage& page : HelpPages()) {
    auto it = link.globalMatch(page.Html);
    while (it.hasNext()) {
      int target = it.next().captured(1).toInt();
      // A dead link would yield the index page, so comparing the contexts is what exposes it.
      EXPECT_EQ(FindHelpPage(HelpPages(), target).Context, target) << page.Title.toStdString();
    }
  }
  EXPECT_EQ(FindHelpPage(HelpPages(), 0).Context, HelpIndex);
  EXPECT_EQ(FindHelpPage(HelpPages(), 4711).Context, HelpIndex);
}
