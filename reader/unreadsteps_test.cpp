// Next unread (the button, the menu entry, the space bar at the end of the
// text) across areas with the question, and catching up an area.
#include "reader/unreadsteps.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <cctype>

#include "msgbase/core/filesystem.h"
#include "platform/widgets.h"
#include "reader/messagelistmodel.h"
#include "reader/readonlyfallback.h"
#include "reader/unreadtest.h"

namespace {

class UnreadStepsTest : public UnreadTest {
 protected:
  // Eins: 3 messages, read up to 1; Zwei: 2, all read; Drei: 3, read up to 1.
  void MakeThreeAreas() {
    struct Area {
      const char* name;
      int posted;
      int32_t lastRead;
    } areas[] = {{"Eins", 3, 1}, {"Zwei", 2, 2}, {"Drei", 3, 1}};
    for (const Area& a : areas) {
      const std::string id = Id('J', a.name);
      ids.push_back(id);
      Post(id, a.posted);
      SetLastRead(id, a.lastRead);
      Add(a.name, kFormats[2], id);
    }
    ASSERT_TRUE(Ini().SetAktiveArea(1).Ok());
  }
  QString Shown() { return Main().SubjektLabel->text(); }
  std::vector<std::string> ids;
};

TEST_F(UnreadStepsTest, NextUnreadGoesThroughTheAreaThenAsksForTheNextAreaWithUnreadMail) {
  MakeThreeAreas();
  StartProgram();
  ASSERT_EQ(Shown(), "Nachricht 1");  // the last-read message
  Main().NextUnreadClick();
  EXPECT_EQ(Shown(), "Nachricht 2");
  EXPECT_EQ(LastRead(ids[0]), 2);
  EXPECT_EQ(List().SelectedNumber(), 2);
  Main().NaechsteUngelesene1->trigger();
  EXPECT_EQ(Shown(), "Nachricht 3");
  ASSERT_TRUE(WaitForCounts());
  EXPECT_EQ(Entry(1), "Eins   0/3");

  // Nothing more here: Zwei has nothing unread, so Drei is offered.
  Ui.Shown.clear();
  Ui.AnswerMessage(mrNo);
  Main().NextUnread->click();
  ASSERT_EQ(Ui.Messages().size(), 1u);
  EXPECT_EQ(Ui.Messages()[0].Text, "Weiter in Drei?");
  EXPECT_EQ(Ui.Messages()[0].Buttons, MsgButtons::YesNo);
  EXPECT_EQ(Program().ActiveAreaNumber(), 1);  // No stays
  EXPECT_EQ(Shown(), "Nachricht 3");

  Ui.AnswerMessage(mrYes);
  Main().NextUnreadClick();
  EXPECT_EQ(Program().ActiveAreaNumber(), 3);
  EXPECT_EQ(Program().AreaForm->SelectedPosition(), 3);
  EXPECT_EQ(Shown(), "Nachricht 2");  // the first above the pointer
  EXPECT_EQ(LastRead(ids[2]), 2);
  Main().NextUnreadClick();
  EXPECT_EQ(Shown(), "Nachricht 3");
  ASSERT_TRUE(WaitForCounts());

  // Read everywhere.
  Ui.Shown.clear();
  Main().NextUnreadClick();
  ASSERT_EQ(Ui.Messages().size(), 1u);
  EXPECT_EQ(Ui.Messages()[0].Text, "Keine ungelesenen Nachrichten mehr.");
  EXPECT_EQ(Program().ActiveAreaNumber(), 3);
}

TEST_F(UnreadStepsTest, TheSearchForTheNextAreaGoesRoundFromTheOpenOne) {
  MakeThreeAreas();
  ASSERT_TRUE(Ini().SetAktiveArea(3).Ok());
  StartProgram();
  // From Drei round to Eins (Zwei has nothing).
  EXPECT_EQ(NextAreaWithUnread(Program()), 1);
  ASSERT_TRUE(CatchUpArea(Program(), 1, nullptr));
  ASSERT_TRUE(WaitForCounts());
  EXPECT_EQ(NextAreaWithUnread(Program()), 0);  // the open one is not the next
}

TEST_F(UnreadStepsTest, TheSpaceBarPagesDownAndAtTheEndGoesToTheNextUnread) {
  const std::string id = Id('S', "lang");
  for (int i = 1; i <= 2; ++i) {
    SampleMessage m;
    m.Subject = "Lang " + std::to_string(i);
    for (int line = 0; line < 200; ++line) m.Lines.push_back("Zeile " + std::to_string(line));
    ASSERT_NE(PostSample(id, m), 0);
  }
  ASSERT_TRUE(Ini().SetAktiveArea(Add("Lang", kFormats[1], id)).Ok());
  StartProgram();
  Activate(&Main());
  Main().PaintBox1->repaint();
  ASSERT_EQ(Shown(), "Lang 1");
  TScrollBox& box = *Main().ScrollBox1;
  ASSERT_GT(box.MaxPosition(), 0);
  const int page = box.PaintBox()->height() - box.Increment();
  PressKey(&Main(), Qt::Key_Space);
  EXPECT_EQ(box.Position(), std::min(page, box.MaxPosition()));
  EXPECT_EQ(Shown(), "Lang 1");
  // At the end of the text the next space goes on.
  box.SetPosition(box.MaxPosition());
  PressKey(&Main(), Qt::Key_Space);
  EXPECT_EQ(Shown(), "Lang 2");
  EXPECT_EQ(box.Position(), 0);
  // Composing, the space is the editor's.
  Main().WriteMailClick();
  PressKey(&Main(), Qt::Key_Space);
  EXPECT_TRUE(Main().InEditMode());
  Main().MailAbortClick();
}

TEST_F(UnreadStepsTest, CatchingUpSetsThePointerToTheHighestMessage) {
  MakeThreeAreas();
  StartProgram();
  ASSERT_EQ(Entry(1), "Eins   2/3");
  ASSERT_TRUE(List().MsgOutline->model()->index(2, 0).data(TMessageListModel::UnreadRole).toBool());
  // The open area from the menu.
  Main().Aufholen1->trigger();
  EXPECT_EQ(LastRead(ids[0]), 3);
  EXPECT_FALSE(
      List().MsgOutline->model()->index(2, 0).data(TMessageListModel::UnreadRole).toBool());
  ASSERT_TRUE(WaitForCounts());
  EXPECT_EQ(Entry(1), "Eins   0/3");
  EXPECT_FALSE(Bold(1));
  // Another area from the area list's context menu; the open one stays.
  ASSERT_TRUE(Program().AreaForm->SelectPosition(3));
  Program().AreaForm->AreaAufholen->trigger();
  EXPECT_EQ(LastRead(ids[2]), 3);
  EXPECT_EQ(Program().ActiveAreaNumber(), 1);
  ASSERT_TRUE(WaitForCounts());
  EXPECT_EQ(Entry(3), "Drei   0/3");
  EXPECT_TRUE(Ui.Messages().empty());
}

// The last-read file of *.MSG areas cannot be written; everything else can.
class LastReadRefused : public ReadOnlyFallbackFileSystem {
 public:
  LastReadRefused() : ReadOnlyFallbackFileSystem(PosixFileSystem()) {}
  uint16_t Open(const std::string& path, OpenAccess access, OpenDisposition disposition,
                std::unique_ptr<FsFile>* file) override {
    std::string tail = path.size() >= 8 ? path.substr(path.size() - 8) : path;
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (tail == "lastread" && access == OpenAccess::ReadWrite) return DosErrAccessDenied;
    return ReadOnlyFallbackFileSystem::Open(path, access, disposition, file);
  }
};

TEST_F(UnreadStepsTest, ACatchUpThatCannotBeStoredOrOpenedSaysSo) {
  const std::string fido = Id('F', "netmail");
  Post(fido, 2);
  const int net = Add("Netmail", kFormats[0], fido);
  const int gone = Add("Weg", kFormats[1], Id('S', "weg"));
  ASSERT_TRUE(Ini().SetAktiveArea(net).Ok());
  StartProgram();
  {
    LastReadRefused refused;
    ScopedFileSystem use(&refused);
    EXPECT_FALSE(CatchUpArea(Program(), net, &Main()));
    ASSERT_TRUE(WaitForCounts());
  }
  ASSERT_EQ(Ui.Messages().size(), 1u);
  EXPECT_EQ(Ui.Messages()[0].Text,
            QString::fromUtf8("Der Lesezeiger der Area Netmail kann nicht geschrieben werden."));
  EXPECT_EQ(Ui.Messages()[0].Icon, MsgIcon::Error);
  EXPECT_EQ(Entry(net), "Netmail   2/2");
  // A base that is not there is not made for it.
  EXPECT_FALSE(CatchUpArea(Program(), gone, nullptr));
  ASSERT_EQ(Ui.Messages().size(), 2u);
  EXPECT_TRUE(Ui.Messages()[1].Text.startsWith(QString::fromUtf8("Fehler beim Öffnen der Area.")))
      << Ui.Messages()[1].Text.toStdString();
  EXPECT_TRUE(Ui.Messages()[1].Text.contains("Weg"));
  EXPECT_FALSE(FileExists(Dir.File("weg.sqd")));
}

TEST_F(UnreadStepsTest, WithoutAnAreaCatchingUpAndNextUnreadDoNothingButSaySo) {
  StartProgram();
  Main().Aufholen1Click();
  ASSERT_EQ(Ui.Messages().size(), 1u);
  EXPECT_EQ(Ui.Messages()[0].Title, "Keine Area");
  Main().NextUnreadClick();
  ASSERT_EQ(Ui.Messages().size(), 2u);
  EXPECT_EQ(Ui.Messages()[1].Text, "Keine ungelesenen Nachrichten mehr.");
}

}  // namespace
