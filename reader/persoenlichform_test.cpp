// "Persönliche Post" at start: the unread messages to the user that are not
// marked received, from every area; a double click opens one in its area.
#include "reader/persoenlichform.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTreeWidget>

#include "reader/unreadtest.h"

namespace {

class PersonalMailTest : public UnreadTest {
 protected:
  static constexpr const char* kUser = "Max Mustermann";
  void SetUp() override {
    ASSERT_TRUE(Ini().SetUserName(kUser).Ok());
    // Eins (Squish): 1 to another, 2 to the user but read, 3 to the user,
    // 4 to the user in other letters, 5 to the user and received.
    eins = Id('S', "eins");
    Post(eins, 1);
    Post(eins, 3, kUser, 2);
    SampleMessage received;
    received.To = kUser;
    received.Received = true;
    received.Subject = "Schon gelesen";
    ASSERT_EQ(PostSample(eins, received), 5);
    SetLastRead(eins, 2);
    // Zwei (*.MSG): one to the user, unread.
    zwei = Id('F', "zwei");
    Post(zwei, 1, "max mustermann");
    Add("Eins", kFormats[1], eins);
    Add("Zwei", kFormats[0], zwei);
    ASSERT_TRUE(Ini().SetAktiveArea(1).Ok());
  }
  TPersoenlichForm* Window() { return Program().PersoenlichForm; }
  QStringList Row(int r) {
    QStringList texts;
    QTreeWidgetItem* item = Window()->PostList->topLevelItem(r);
    for (int c = 0; c < 4; ++c) texts << item->text(c);
    return texts;
  }
  std::string eins, zwei;
};

TEST_F(PersonalMailTest, TheUnreadMailToTheUserIsListedAtStart) {
  StartProgram();
  ASSERT_NE(Window(), nullptr);
  EXPECT_TRUE(Window()->isVisible());
  EXPECT_EQ(Window()->windowTitle(), QString::fromUtf8("Persönliche Post"));
  ASSERT_EQ(Window()->PostList->topLevelItemCount(), 3);
  EXPECT_EQ(Row(0), QStringList({"Eins", "Hans Meier", "Nachricht 3", "03-07-96 09:05:00"}));
  EXPECT_EQ(Row(1)[2], "Nachricht 4");
  EXPECT_EQ(Row(2), QStringList({"Zwei", "Hans Meier", "Nachricht 1", "03-07-96 09:05"}));
  // Enter opens the selected message, as a double click does.
  Activate(Window());
  Window()->PostList->setFocus();
  Window()->PostList->setCurrentItem(Window()->PostList->topLevelItem(2));
  QTest::keyClick(Window()->PostList, Qt::Key_Return);
  EXPECT_TRUE(QTest::qWaitFor([&] { return Program().ActiveAreaNumber() == 2; }, 5000));
  EXPECT_EQ(Main().SubjektLabel->text(), "Nachricht 1");
  // Escape closes it, as it does a dialog.
  Activate(Window());
  QTest::keyClick(Window()->PostList, Qt::Key_Escape);
  EXPECT_FALSE(Window()->isVisible());
}

TEST_F(PersonalMailTest, ADoubleClickOpensTheMessageInItsArea) {
  StartProgram();
  ASSERT_NE(Window(), nullptr);
  Window()->PostList->setCurrentItem(Window()->PostList->topLevelItem(2));
  Window()->PostListDblClick();
  EXPECT_EQ(Program().ActiveAreaNumber(), 2);
  EXPECT_EQ(Program().AreaForm->SelectedPosition(), 2);
  EXPECT_EQ(Main().SubjektLabel->text(), "Nachricht 1");
  EXPECT_EQ(LastRead(zwei), 1);
  // Back in the first area, the second of its messages.
  Window()->PostList->setCurrentItem(Window()->PostList->topLevelItem(1));
  Window()->PostListDblClick();
  EXPECT_EQ(Program().ActiveAreaNumber(), 1);
  EXPECT_EQ(Main().SubjektLabel->text(), "Nachricht 4");
  EXPECT_EQ(List().SelectedNumber(), 4);
  EXPECT_TRUE(Ui.Messages().empty());
}

TEST_F(PersonalMailTest, NamesAndSubjectsShowInTheAreasCharset) {
  // Zwei is kept in CP437: "Grüße" and "Jürgen" as its bytes.
  ASSERT_TRUE(Areas().WriteCharsetSetting(2, {"CP437", false}).Ok());
  SampleMessage m;
  m.To = kUser;
  m.From = "J\x81rgen";
  m.Subject = std::string("Gr\x81\xE1") + "e";
  ASSERT_EQ(PostSample(zwei, m), 2);
  StartProgram();
  ASSERT_NE(Window(), nullptr);
  ASSERT_EQ(Window()->PostList->topLevelItemCount(), 4);
  EXPECT_EQ(Row(3)[1], QString::fromUtf8("Jürgen"));
  EXPECT_EQ(Row(3)[2], QString::fromUtf8("Grüße"));
}

TEST_F(PersonalMailTest, NoWindowWhenSwitchedOffWithoutANameOrWithoutMail) {
  struct Case {
    const char* what;
    std::function<void()> set;
  } cases[] = {
      {"switched off", [this] { ASSERT_TRUE(Ini().SetPersoenlichePost(false).Ok()); }},
      {"no name",
       [this] {
         ASSERT_TRUE(Ini().SetPersoenlichePost(true).Ok());
         ASSERT_TRUE(Ini().SetUserName("").Ok());
       }},
      {"all read",
       [this] {
         ASSERT_TRUE(Ini().SetUserName(kUser).Ok());
         SetLastRead(eins, 5);
         SetLastRead(zwei, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.set();
    StartProgram();
    EXPECT_EQ(Window(), nullptr);
    EndProgram();
  }
}

TEST_F(PersonalMailTest, AMessageWhoseAreaIsGoneSaysSo) {
  StartProgram();
  ASSERT_NE(Window(), nullptr);
  Ui.AnswerMessage(mrYes);
  ASSERT_TRUE(Program().AreaForm->SelectPosition(2));
  Program().AreaForm->AreaEraseClick();
  Ui.Shown.clear();
  Window()->PostList->setCurrentItem(Window()->PostList->topLevelItem(2));
  Window()->PostListDblClick();
  ASSERT_EQ(Ui.Messages().size(), 1u);
  EXPECT_EQ(Ui.Messages()[0].Text, "Die Area dieser Nachricht gibt es nicht mehr.");
  EXPECT_EQ(Program().ActiveAreaNumber(), 1);
}

}  // namespace

namespace {

// A user with an umlaut in the name: the messages to him store it in their
// area's charset (CP437 here) or, with a CHRS of their own, in UTF-8.
TEST_F(PersonalMailTest, ANameWithUmlautsIsFoundInTheAreasCharsetAndInUtf8) {
  ASSERT_TRUE(Ini().SetUserName("Jürgen Müller").Ok());
  ASSERT_TRUE(Areas().WriteCharsetSetting(2, {"CP437", false}).Ok());
  SampleMessage oem;
  oem.To = "J\x81rgen M\x81ller";
  oem.Subject = "In CP437";
  ASSERT_EQ(PostSample(zwei, oem), 2);
  SampleMessage utf8;
  utf8.To = "jürgen müller";
  utf8.Subject = "In UTF-8";
  utf8.Lines = {"\x01" "CHRS: UTF-8 4", "Hallo"};
  ASSERT_EQ(PostSample(zwei, utf8), 3);
  StartProgram();
  ASSERT_NE(Window(), nullptr);
  ASSERT_EQ(Window()->PostList->topLevelItemCount(), 2);
  EXPECT_EQ(Row(0)[2], "In CP437");
  EXPECT_EQ(Row(1)[2], "In UTF-8");
}

}  // namespace
