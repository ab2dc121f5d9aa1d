// The attributes of a netmail as saved in each format: every box that
// stands for a request, the delivery requests as bits (JAM) or one FLAGS
// line, and files attached or requested through the subject.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>

#include "config/areaid.h"
#include "msgbase/core/delivery.h"
#include "msgbase/core/msgbuilder.h"
#include "msgbase/factory.h"
#include "platform/text1252.h"
#include "platform/widgets.h"
#include "reader/attributform.h"
#include "reader/netmailfixture.h"

namespace {

using Boxes = TAttributForm;

// Letter picks the message base in CreateMsgBase and is what StoresAttribute is asked about.
// MakeArea also uses it as the directory name, so no two rows may share a letter.
struct Format {
  const char* Type;  // as the area settings name it
  char Letter;
};
// *.MSG has to stay first: FilesAreAttachedAndRequestedThroughTheSubject takes kFormats[0] and
// counts on the 71 characters of its subject.
const Format kFormats[] = {
    {"*.MSG", 'F'}, {"Hudson", 'H'}, {"Squish", 'S'}, {"Jam", 'J'}, {"Ezycom", 'E'}};

// Takes a message through the program and back: MakeArea creates the base and makes it the active
// area, StartProgram follows, Save writes through the main window, and ReadBack opens the stored
// files with a base object of its own. Messages are addressed by number, counted from 1 in the
// order they were saved.
class NetmailAttributesTest : public NetmailTest {
 protected:
  TAttributForm& Box() { return *Program().AttributForm; }

  // An empty netmail area of the format in <scratch>/<type>; its AreaId.
  std::string MakeArea(const Format& f) {
    const std::string dir = Dir.File(std::string(1, f.Letter));
    std::filesystem::create_directories(dir + "/AREA1");
    std::string path = dir;
    // Squish and Jam are given a base name inside the directory, <scratch>/S/netmail for example;
    // the other formats are given the directory itself.
    if (f.Letter == 'S' || f.Letter == 'J') path += "/netmail";
    const std::string id = BuildAreaId(f.Type, f.Letter == 'E' ? 12 : 1, path);
    auto base = CreateMsgBase(f.Letter);
    base->AssignPath(AreaIdLocation(id));
    EXPECT_EQ(base->CreateBase(0, 0), 0) << id;
    const int n = AddTestArea(std::string("Netmail ") + f.Type, f.Type, id, 0);
    EXPECT_TRUE(Ini().SetAktiveArea(n).Ok());
    return id;
  }

  // A netmail with exactly these boxes ticked, saved.
  void Save(const std::vector<QCheckBox * TAttributForm::*>& ticked,
            const QString& subject = "Test") {
    Main().WriteMailClick();
    // A failed ASSERT returns from Save only; the calling test goes on and then fails in ReadBack
    // as well.
    ASSERT_TRUE(Main().InEditMode());
    Main().AnNameEdit->setText("Erika Muster");
    Main().AnAdressEdit->setText("2:2448/300");
    Main().SubjektEdit->setText(subject);
    Main().Memo1->setPlainText("Text");
    // Has to come before the loop: it removes the ticks the composition started with, so that the
    // stored attributes come from the boxes in ticked alone.
    Main().SetAttributeTicks({});
    // Pointers to members are resolved on the form of the program running now, so one table of
    // boxes serves every format although each format starts a program of its own.
    for (auto box : ticked) (Box().*box)->setChecked(true);
    Main().MailOKClick();
    // A refused save leaves the window in edit mode, as a missing attached file does; this catches
    // it before the stored message is looked at.
    ASSERT_FALSE(Main().InEditMode());
  }

  // What message n of the area holds: its attributes, its delivery bits
  // and the delivery its FLAGS lines name.
  struct Stored {
    AttributeSet Attributes;
    DeliveryRequest Bits;
    DeliveryRequest Lines;
    std::vector<std::string> FlagsLines;
    std::string Subject;
  };
  Stored ReadBack(const std::string& id, int32_t n) {
    Stored s;
    // The first character of the area id is taken as the format letter, so the id alone is enough
    // to open the base.
    auto base = CreateMsgBase(id[0]);
    base->AssignPath(AreaIdLocation(id));
    EXPECT_EQ(base->OpenBase(), 0);
    base->SeekFrom(n);
    // EXPECT, not ASSERT: gtest's ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_TRUE(base->Found()) << n;
    base->ReadHeader();
    // Calls each getter in the table through its member pointer. An attribute missing from
    // kSettableAttributes would not show up here, even if it was stored.
    for (const AttributeSlots& a : kSettableAttributes) {
      if ((*base.*a.Get)()) s.Attributes.insert(a.Attribute);
    }
    s.Bits = base->GetDeliveryRequest();
    s.Subject = base->GetSubject();
    base->RewindText();
    for (const std::string& line : TextLines(*base, 200)) {
      const DeliveryRequest named = DeliveryFromFlagsLine(line);
      // Ordinary text, such as the body that Save writes, names no delivery and is passed over.
      if (!named.Any()) continue;
      // Every line that names a delivery is kept, so comparing with a vector of one element also
      // proves that there is no second one.
      s.FlagsLines.push_back(line);
      s.Lines = named;
    }
    base->CloseBase();
    return s;
  }
};

// Saves one message per box and format and reads it back at once. The counter n runs along with
// the rows: "local" is message 1, "echoed" message 13, and the message with several requests is
// number 14.
TEST_F(NetmailAttributesTest, EachBoxIsSavedAsItsAttributeInEveryFormat) {
  // The file must really exist, because saving with f/att ticked looks for the files named in the
  // subject and refuses when one is gone.
  const std::string attached = Dir.File("brief.txt");
  WriteWholeFile(attached, std::string("Anhang"));
  struct Row {
    const char* caption;
    QCheckBox* TAttributForm::*box;
    AttributeSet stored;  // empty: nothing (a box that describes a stored message)
  } rows[] = {
      {"local", &Boxes::msg_local, {MsgAttribute::Local}},
      {"privat", &Boxes::msg_priv, {MsgAttribute::Private}},
      {"crash", &Boxes::msg_crash, {MsgAttribute::Crash}},
      {"kill/s", &Boxes::msg_killsent, {MsgAttribute::KillSent}},
      {"f/att", &Boxes::msg_fattach, {MsgAttribute::FileAttach}},
      {"f/req", &Boxes::msg_filereq, {MsgAttribute::FileRequest}},
      {"f/reqrct", &Boxes::msg_reqrct, {MsgAttribute::ReceiptRequest}},
      {"f/reqaud", &Boxes::msg_reqaud, {MsgAttribute::AuditRequest}},
      {"rücksch", &Boxes::msg_retrct, {MsgAttribute::IsReceipt}},
      {"sent", &Boxes::msg_sent, {}},
      {"rcvd", &Boxes::msg_rcvd, {}},
      {"deleted", &Boxes::msg_deleted, {}},
      {"echoed", &Boxes::msg_echoed, {}},
  };
  for (const Format& f : kFormats) {
    SCOPED_TRACE(f.Type);
    const std::string id = MakeArea(f);
    StartProgram();
    int32_t n = 0;
    for (const Row& row : rows) {
      SCOPED_TRACE(row.caption);
      // The test for empty comes first because begin() of an empty set must not be dereferenced.
      // It makes kept true for sent, rcvd, deleted and echoed, so no question is expected for them
      // although nothing is stored.
      const bool kept = row.stored.empty() || StoresAttribute(f.Letter, *row.stored.begin());
      // What the format has no place for is saved only when the user says
      // so.
      Ui.Shown.clear();
      // The answer is queued before Save, since the question comes up inside MailOKClick.
      if (!kept) Ui.AnswerMessage(mrYes);
      Save({row.box}, row.box == &Boxes::msg_fattach ? QString::fromStdString(attached) : "Test");
      if (!kept) {
        ASSERT_EQ(Ui.Messages().size(), 1u);
        EXPECT_EQ(Ui.Messages()[0].Text,
                  QString::fromUtf8("Diese Area kann nicht speichern: %1. Trotzdem speichern?")
                      .arg(QString::fromUtf8(row.caption)));
      } else {
        EXPECT_TRUE(Ui.Messages().empty());
      }
      const Stored s = ReadBack(id, ++n);
      EXPECT_EQ(s.Attributes, kept ? row.stored : AttributeSet{});
      EXPECT_EQ(s.Bits, DeliveryRequest{});
      EXPECT_TRUE(s.FlagsLines.empty());
    }
    // Every request at once.
    Save({&Boxes::msg_local, &Boxes::msg_priv, &Boxes::msg_crash, &Boxes::msg_killsent,
          &Boxes::msg_filereq, &Boxes::msg_reqrct});
    // f/att, f/reqaud and rücksch are left out of this combination; the remaining six are expected
    // back from every format.
    EXPECT_EQ(ReadBack(id, ++n).Attributes,
              (AttributeSet{MsgAttribute::Local, MsgAttribute::Private, MsgAttribute::Crash,
                            MsgAttribute::KillSent, MsgAttribute::FileRequest,
                            MsgAttribute::ReceiptRequest}));
    EXPECT_TRUE(Ui.AllAnswersUsed());
    EndWithoutAreas();
  }
}

// Message 1 asks for hold, message 2 for direct and immediate, message 3 for all three together
// with crash. Jam must answer with bits and no line, the other formats with exactly one line and
// no bits.
TEST_F(NetmailAttributesTest, HoldDirectAndImmediateAreBitsInJamAndOneFlagsLineElsewhere) {
  for (const Format& f : kFormats) {
    SCOPED_TRACE(f.Type);
    const std::string id = MakeArea(f);
    StartProgram();
    Save({&Boxes::msg_hold});
    Save({&Boxes::msg_direct, &Boxes::msg_immediate});
    Save({&Boxes::msg_hold, &Boxes::msg_direct, &Boxes::msg_immediate, &Boxes::msg_crash});
    // The values stand in the order hold, direct, immediate. Message 2 is compared with asked[1],
    // {false, true, true}.
    const DeliveryRequest asked[] = {{true, false, false}, {false, true, true}, {true, true, true}};
    for (int32_t n = 1; n <= 3; ++n) {
      SCOPED_TRACE(n);
      const Stored s = ReadBack(id, n);
      const DeliveryRequest& want = asked[n - 1];
      if (f.Letter == 'J') {
        EXPECT_EQ(s.Bits, want);
        EXPECT_TRUE(s.FlagsLines.empty());
      } else {
        EXPECT_EQ(s.Bits, DeliveryRequest{});
        EXPECT_EQ(s.FlagsLines, std::vector<std::string>{FlagsKludge(want)});
      }
    }
    // Crash is an attribute and not part of DeliveryRequest, so it has to survive in each format
    // beside the bits or the FLAGS line.
    EXPECT_EQ(ReadBack(id, 3).Attributes.count(MsgAttribute::Crash), 1u);

    // Shown again, the boxes are ticked from what was stored.
    ASSERT_TRUE(Program().MessageForm != nullptr);
    Program().MessageForm->BuildMessageList(1);
    // Position 2 is the message with direct and immediate but without hold, so both ticked and
    // unticked boxes are checked.
    ASSERT_TRUE(Program().MessageForm->SelectPosition(2));
    Main().ShowSelectedMessage();
    EXPECT_FALSE(Box().msg_hold->isChecked());
    EXPECT_TRUE(Box().msg_direct->isChecked());
    EXPECT_TRUE(Box().msg_immediate->isChecked());
    // This ending would also fit a caption with hold in front of it; the check of msg_hold above
    // rules that out.
    EXPECT_TRUE(Main().AttribPanel->Caption().endsWith("  direkt  sofort"))
        << Main().AttribPanel->Caption().toStdString();
    EndWithoutAreas();
  }
}

TEST_F(NetmailAttributesTest, EchomailKeepsTheFourAttributesAndNoDeliveryRequests) {
  auto store = StartRecording(1);
  Main().WriteMailClick();
  Main().AnNameEdit->setText("Erika");
  // findChildren goes through the whole form, so the netmail boxes are ticked too. Saving itself
  // must ignore them; that the dialog hides them is not enough.
  for (QCheckBox* box : Box().findChildren<QCheckBox*>()) box->setChecked(true);
  Main().ZeigeAttribute();
  // The netmail boxes have no place on the line of an echomail.
  EXPECT_FALSE(Main().AttribPanel->Caption().contains("hold"));
  // Emptied right before saving, so the calls checked below are those that MailOKClick made.
  store->Clear();
  Main().MailOKClick();
  for (const char* slot : {"PutCrashFlag", "PutKillSentFlag", "PutFileAttachFlag",
                           "PutFileRequestFlag", "PutAuditReqFlag", "PutSentFlag"}) {
    EXPECT_TRUE(store->Args(slot).empty()) << slot;
  }
  // Guards the loop below: without a message, begin() could not be dereferenced.
  ASSERT_EQ(store->Messages.size(), 1u);
  for (const std::string& line : store->Messages.begin()->second.Lines) {
    EXPECT_EQ(line.find("FLAGS"), std::string::npos) << line;
  }
}

// The checks run inside the open dialog, so each AnswerModal is queued before the click that opens
// it. The strip makes the dialog 40 pixels higher in netmail, 316 against 276.
TEST_F(NetmailAttributesTest, TheNetmailStripOfTheDialogShowsInNetmailOnly) {
  auto store = StartRecording(0);
  Ui.AnswerModal([this](QDialog& d) {
    EXPECT_TRUE(Box().Panel2->isVisibleTo(&d));
    EXPECT_EQ(d.size(), QSize(341, 316));
    Box().msg_hold->setChecked(true);
    Box().BitBtn1->click();
  });
  Main().AttribPanelClick();
  Main().AttribPanelMouseUp();
  EXPECT_TRUE(Main().AttribPanel->Caption().endsWith("  hold"));
  EndWithoutAreas();
  auto echo = StartRecording(1);
  Ui.AnswerModal([this](QDialog& d) {
    EXPECT_FALSE(Box().Panel2->isVisibleTo(&d));
    EXPECT_EQ(d.size(), QSize(341, 276));
  });
  Main().AttribPanelClick();
}

TEST_F(NetmailAttributesTest, FilesAreAttachedAndRequestedThroughTheSubject) {
  const std::string id = MakeArea(kFormats[0]);
  const QString a = QString::fromStdString(Dir.File("a.zip"));
  const QString b = QString::fromStdString(Dir.File("b.zip"));
  WriteWholeFile(a.toStdString(), std::string("a"));
  WriteWholeFile(b.toStdString(), std::string("b"));
  StartProgram();
  // Not in view mode.
  EXPECT_FALSE(Main().DateiAnhaengen1->isEnabled());
  EXPECT_FALSE(Main().DateiRequesten1->isEnabled());
  Main().WriteMailClick();
  EXPECT_TRUE(Main().DateiAnhaengen1->isEnabled());
  EXPECT_TRUE(Main().DateiRequesten1->isEnabled());
  Main().AnNameEdit->setText("Erika Muster");
  Main().AnAdressEdit->setText("2:2448/300");
  Main().SubjektEdit->setText("Hier die Dateien");

  // Attached: the chosen paths in place of the subject, then more after
  // them; f/att ticked.
  Ui.AnswerFiles({a});
  // The first choice goes through the menu action, which also proves that it is connected; the
  // later ones call the handler directly.
  Main().DateiAnhaengen1->trigger();
  EXPECT_EQ(Ui.Last(ShownDialog::OpenFile)->Title, QString::fromUtf8("Datei anhängen"));
  EXPECT_TRUE(Ui.Last(ShownDialog::OpenFile)->FileOptions.MultiSelect);
  EXPECT_EQ(Main().SubjektEdit->text(), a);
  EXPECT_TRUE(Box().msg_fattach->isChecked());
  Ui.AnswerFiles({b});
  Main().DateiAnhaengen1Click();
  EXPECT_EQ(Main().SubjektEdit->text(), a + " " + b);
  // Too long for the 71 characters of *.MSG: refused, nothing cut.
  const QString longPath = QString::fromStdString(Dir.File(std::string(60, 'x') + ".zip"));
  // The names alone are too long, whatever the scratch path: "a.zip", "b.zip" and the 64
  // characters of this one make 76 with two spaces.
  Ui.AnswerFiles({longPath});
  Ui.Shown.clear();
  Main().DateiAnhaengen1Click();
  ASSERT_EQ(Ui.Messages().size(), 1u);
  EXPECT_TRUE(Ui.Messages()[0].Text.startsWith("Die Dateinamen passen nicht in den Betreff"));
  EXPECT_EQ(Main().SubjektEdit->text(), a + " " + b);
  Main().MailOKClick();
  ASSERT_FALSE(Main().InEditMode());
  Stored s = ReadBack(id, 1);
  EXPECT_EQ(s.Subject, ToCp1252(a + " " + b));
  EXPECT_EQ(s.Attributes.count(MsgAttribute::FileAttach), 1u);

  // A file gone before saving: said, and the composition comes back.
  Main().WriteMailClick();
  Main().AnNameEdit->setText("Erika Muster");
  Main().AnAdressEdit->setText("2:2448/300");
  // The first file exists and the second does not, so the message must name only the missing one.
  // The subject is typed here, which shows that saving does its own check.
  Main().SubjektEdit->setText(a + " " + Dir.Path().c_str() + "/weg.zip");
  Box().msg_fattach->setChecked(true);
  Ui.Shown.clear();
  Main().MailOKClick();
  EXPECT_TRUE(Main().InEditMode());
  ASSERT_EQ(Ui.Messages().size(), 1u);
  EXPECT_EQ(Ui.Messages()[0].Text,
            QString::fromStdString("Datei nicht gefunden: " + Dir.Path() + "/weg.zip"));
  EXPECT_EQ(Main().SubjektEdit->text(), a + " " + Dir.Path().c_str() + "/weg.zip");

  // Requested: only the names; they need not exist here.
  Box().msg_fattach->setChecked(false);
  Main().SubjektEdit->setText("Bitte");
  // FILES.ZIP is never created, and its directory "liste" must not appear in the subject.
  Ui.AnswerFiles({QString::fromStdString(Dir.File("liste/FILES.ZIP")), b});
  Main().DateiRequesten1Click();
  EXPECT_EQ(Main().SubjektEdit->text(), "FILES.ZIP b.zip");
  EXPECT_TRUE(Box().msg_filereq->isChecked());
  Main().MailOKClick();
  ASSERT_FALSE(Main().InEditMode());
  // The refused save stored nothing, so this message is number 2; a leftover would show here with
  // the wrong subject and f/att set.
  s = ReadBack(id, 2);
  EXPECT_EQ(s.Subject, "FILES.ZIP b.zip");
  EXPECT_EQ(s.Attributes.count(MsgAttribute::FileRequest), 1u);
  EXPECT_EQ(s.Attributes.count(MsgAttribute::FileAttach), 0u);
  // A cancelled dialog changes nothing.
  Main().WriteMailClick();
  Main().SubjektEdit->setText("Bleibt");
  Ui.CancelFile();
  Main().DateiAnhaengen1Click();
  EXPECT_EQ(Main().SubjektEdit->text(), "Bleibt");
  EXPECT_FALSE(Box().msg_fattach->isChecked());
}

TEST_F(NetmailAttributesTest, EchomailHasNoFilesToAttach) {
  auto store = StartRecording(1);
  Main().WriteMailClick();
  EXPECT_FALSE(Main().DateiAnhaengen1->isEnabled());
  EXPECT_FALSE(Main().DateiRequesten1->isEnabled());
  // Calls the handler past the disabled menu entry: it must refuse by itself and open no file
  // dialog.
  Main().DateiAnhaengen1Click();
  EXPECT_EQ(Ui.Count(ShownDialog::OpenFile), 0);
}

}  // namespace
