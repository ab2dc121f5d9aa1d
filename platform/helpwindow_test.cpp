/*
 * Drives a help window through a two-page book: a direct jump, a followed link and an unknown
 * context.
 */
#include "platform/helpwindow.h"

#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

// The index links to page 3, so both directions have a target.
HelpBook TwoPages() {
  return {{kHelpIndexContext, "Hilfeindex", "<p><a href=\"help:3\">Die Area-Liste</a></p>"},
          {3, "Die Area-Liste", "<p>Die Area-Liste zeigt die Areas.</p>"}};
}

}  // namespace

TEST(HelpTest, WindowShowsTheContextAndFollowsLinks) {
  THelpWindow window(TwoPages());
  window.ShowContext(3);
  EXPECT_EQ(window.CurrentContext(), 3);
  EXPECT_TRUE(window.Browser()->toPlainText().contains("Area-Liste"));
  // Emitting the browser's signal stands in for a mouse click on a link.
  emit window.Browser()->anchorClicked(QUrl("help:1"));
  EXPECT_EQ(window.CurrentContext(), kHelpIndexContext);
  EXPECT_TRUE(window.Browser()->toPlainText().contains("Hilfeindex"));
  // No page has context 4711, so the lookup falls back to the index.
  window.ShowContext(4711);
  EXPECT_EQ(window.CurrentContext(), kHelpIndexContext);
}
