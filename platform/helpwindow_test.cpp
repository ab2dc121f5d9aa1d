#include "platform/helpwindow.h"

#include <QRegularExpression>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include "platform/helppages.h"

TEST(HelpTest, EveryLinkLeadsToAPageAndUnknownContextsToTheIndex) {
  ASSERT_EQ(HelpPages().front().Context, HelpIndex);
  QRegularExpression link("href=\"help:(\\d+)\"");
  for (const HelpPage& page : HelpPages()) {
    auto it = link.globalMatch(page.Html);
    while (it.hasNext()) {
      int target = it.next().captured(1).toInt();
      EXPECT_EQ(FindHelpPage(target).Context, target) << page.Title.toStdString();
    }
  }
  EXPECT_EQ(FindHelpPage(0).Context, HelpIndex);
  EXPECT_EQ(FindHelpPage(4711).Context, HelpIndex);
}

TEST(HelpTest, WindowShowsTheContextAndFollowsLinks) {
  THelpWindow window;
  window.ShowContext(HelpAreaList);
  EXPECT_EQ(window.CurrentContext(), HelpAreaList);
  EXPECT_TRUE(window.Browser()->toPlainText().contains("Area-Liste"));
  emit window.Browser()->anchorClicked(QUrl("help:1"));
  EXPECT_EQ(window.CurrentContext(), HelpIndex);
  EXPECT_TRUE(window.Browser()->toPlainText().contains("Hilfeindex"));
}
