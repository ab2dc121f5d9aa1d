#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

#include "msgbase/core/address.h"
#include "msgbase/core/fileio.h"
#include "msgbase/factory.h"
#include "reader/attributform.h"
#include "reader/readertest.h"
#include "reader/textbuffer.h"

namespace {

const std::string kPid = "\x01PID: Varnel 0.35b";
const std::string kTear = "--- Varnel 0.35";
const std::string kOrigin = " * Origin : Not implemented yet(2:240/5.1)";

class ComposerTest : public ReaderTest {
 protected:
  void SetUp() override { ASSERT_TRUE(Ini().SetUserName("Max Mustermann").Ok()); }

  // A new message typed into the editor.
  void Compose(const QString& to, const QString& address, const QString& subject, const QString& text) {
    Main().WriteMailClick();
    ASSERT_TRUE(Main().InEditMode());
    Main().AnNameEdit->setText(to);
    Main().AnAdressEdit->setText(address);
    Main().SubjektEdit->setText(subject);
    Main().Memo1->setPlainText(text);
  }
  TAttributForm& Boxes() { return *Program().AttributForm; }

  // The text of message n of a *.MSG area, line by line, as read back.
  std::vector<std::string> ReadBack(const std::string& name, int32_t n, std::string* to = nullptr,
                                    std::string* subject = nullptr, FidoAddress* orig = nullptr,
                                    FidoAddress* dest = nullptr) {
    auto base = CreateMsgBase('F');
    base->AssignPath(Dir.File(name));
    EXPECT_EQ(base->OpenBase(), 0);
    base->SeekFrom(n);
    EXPECT_TRUE(base->Found());
    base->ReadHeader();
    if (to != nullptr) *to = base->GetToName();
    if (subject != nullptr) *subject = base->GetSubject();
    if (orig != nullptr) base->GetOrigAddr(*orig);
    if (dest != nullptr) base->GetDestAddr(*dest);
    std::vector<std::string> lines;
    base->RewindText();
    while (!base->TextEnded()) lines.push_back(base->NextTextLine(200));
    return lines;
  }
};

TEST_F(ComposerTest, SavingCallsTheSlotsInTheOrderOfTheInterface) {
  auto store = StartRecording(1);
  Compose("Erika Muster", "", "Hallo", QString::fromUtf8("Zeile 1\nGrüße"));
  // The attributes come from four boxes only.
  for (QCheckBox* box : {Boxes().msg_local, Boxes().msg_retrct, Boxes().msg_reqrct, Boxes().msg_priv,
                         Boxes().msg_crash, Boxes().msg_killsent}) {
    box->setChecked(true);
  }
  store->Clear();
  Main().MailOKClick();
  const std::vector<std::string> expected = {
      "AssignPath", "OpenBase", "PutMailType", "StartNewMessage", "PutFromName", "PutToName", "PutSubject",
      "PutOrigAddr", "PutDateText", "PutTimeText", "PutEcho", "AppendLine", "AppendLine", "AppendLine",
      "AppendLine", "AppendLine", "AppendLine", "AppendLine", "PutLocalFlag", "PutIsReceiptFlag",
      "PutReceiptReqFlag", "PutPrivateFlag", "SaveMessage", "CloseBase", "Destroy"};
  EXPECT_EQ(store->Names(), expected);
  EXPECT_EQ(store->Args("PutMailType"), std::vector<std::string>{"1"});
  EXPECT_EQ(store->Args("PutFromName"), std::vector<std::string>{"Max Mustermann"});
  EXPECT_EQ(store->Args("PutToName"), std::vector<std::string>{"Erika Muster"});
  EXPECT_EQ(store->Args("PutOrigAddr"), std::vector<std::string>{"2:240/5.1"});
  EXPECT_EQ(store->Args("PutEcho"), std::vector<std::string>{"1"});
  const std::string date = store->Args("PutDateText").at(0);
  const std::string time = store->Args("PutTimeText").at(0);
  EXPECT_TRUE(QRegularExpression("^\\d\\d-\\d\\d-\\d\\d$").match(QString::fromStdString(date)).hasMatch()) << date;
  EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(QString::fromStdString(time)).hasMatch()) << time;
  // Echomail: the typed lines (Windows-1252), two empty lines, tear and origin.
  EXPECT_EQ(store->Args("AppendLine"),
            (std::vector<std::string>{kPid, "Zeile 1", "Gr\xFC\xDF" "e", "", "", kTear, kOrigin}));
  for (const char* flag : {"PutLocalFlag", "PutIsReceiptFlag", "PutReceiptReqFlag", "PutPrivateFlag"}) {
    EXPECT_EQ(store->Args(flag), std::vector<std::string>{"1"}) << flag;
  }
  // The selected entry is displayed again, and the window is back in view mode.
  EXPECT_EQ(store->Names("SaveMessage").size(), 3u);
  EXPECT_GE(store->Args("AssignPath").size(), 2u);
  EXPECT_FALSE(Main().InEditMode());
  EXPECT_FALSE(Main().MailOK->isEnabled());
  EXPECT_TRUE(Main().WriteMail->isEnabled());
  ASSERT_EQ(store->Messages.size(), 1u);
  EXPECT_EQ(store->Messages.begin()->second.Subject, "Hallo");
}

TEST_F(ComposerTest, NetmailEndsWithTheTearLineAndCarriesARecipientAddressWhenGiven) {
  auto store = StartRecording(0);
  Compose("Erika Muster", "2:2448/300.7", "Netz", "Text");
  EXPECT_TRUE(Main().AnAdressEdit->isVisible());
  store->Clear();
  Main().MailOKClick();
  EXPECT_EQ(store->Args("PutMailType"), std::vector<std::string>{"2"});
  EXPECT_EQ(store->Args("PutDestAddr"), std::vector<std::string>{"2:2448/300.7"});
  EXPECT_EQ(store->Args("AppendLine"), (std::vector<std::string>{kPid, "Text", "", "", kTear}));
  EXPECT_EQ(Main().AnAdressLabel->text(), "2:2448/300.7");

  // Without an address no destination is given.
  Compose("Erika Muster", "", "Netz", "Text");
  store->Clear();
  Main().MailOKClick();
  EXPECT_EQ(store->Args("PutDestAddr").size(), 0u);
  EXPECT_EQ(store->Args("SaveMessage").size(), 1u);
}

TEST_F(ComposerTest, AReplyQuotesWithTheSendersInitialsAndPrefixesTheSubject) {
  auto store = StartRecording(1);
  SampleMessage& original = store->Messages[1];
  original.Subject = "Re: Test";
  original.Lines = {"\x01MSGID: 2:240/77.3 12345678", "Erste Zeile", "", "Zweite Zeile"};
  List().BuildMessageList(1);
  ASSERT_TRUE(List().SelectPosition(1));
  Main().ShowSelectedMessage();
  Main().ReplyMailClick();
  EXPECT_TRUE(Main().InEditMode());
  EXPECT_EQ(Main().AnNameEdit->text(), "Hans Meier");
  EXPECT_EQ(Main().AnAdressEdit->text(), "2:240/77.3");
  EXPECT_FALSE(Main().AnAdressEdit->isVisible());  // echomail
  EXPECT_EQ(Main().SubjektEdit->text(), "Re: Re: Test");
  EXPECT_EQ(Main().VonNameLabel->text(), "Max Mustermann");
  EXPECT_EQ(Main().VonAdressLabel->text(), "2:240/5.1");
  EXPECT_EQ(BufferLines(Main().Memo1),
            (QStringList{" HM> Erste Zeile", " HM> ", " HM> Zweite Zeile", " HM> "}));
  EXPECT_TRUE(Main().Memo1->textCursor().atEnd());

  store->Clear();
  Main().MailOKClick();
  // An echomail reply still names the replied-to sender's address.
  EXPECT_EQ(store->Args("PutDestAddr"), std::vector<std::string>{"2:240/77.3"});
  EXPECT_EQ(store->Args("PutSubject"), std::vector<std::string>{"Re: Re: Test"});
  EXPECT_EQ(store->Args("AppendLine"),
            (std::vector<std::string>{kPid, " HM> Erste Zeile", " HM> ", " HM> Zweite Zeile", " HM> ", "", "",
                                      kTear, kOrigin}));
}

TEST_F(ComposerTest, TheInitialsOfAnEmptyNameAreQuestionMarks) {
  auto store = StartRecording(1);
  store->Messages[1].From = "";
  store->Messages[1].Lines = {"x"};
  List().BuildMessageList(1);
  ASSERT_TRUE(List().SelectPosition(1));
  Main().ShowSelectedMessage();
  Main().ReplyMailClick();
  EXPECT_EQ(BufferLines(Main().Memo1).first(), " ?\?> x");
}

TEST_F(ComposerTest, AFailedSaveGivesTheCompositionBackAsTyped) {
  struct Case {
    const char* what;
    std::string ownAddress;
    QString recipientAddress;
    uint16_t open, save;
    const char* message;
  } cases[] = {
      {"no own address", "", "", 0, 0, "Eingabeformat Netzadresse: 9:9999/9999.9"},
      {"bad recipient address", kOwnAddress, "2:abc", 0, 0, "Eingabeformat Netzadresse: 9:9999/9999.9"},
      {"base does not open", kOwnAddress, "", 5, 0,
       "Fehler beim Öffnen der Area.\n\nArea: Doppel\nPfad: /doppel\nGrund: Zugriff verweigert: "
       "keine Schreibrechte, oder ein anderes Programm sperrt die Base."},
      {"save fails", kOwnAddress, "", 0, 39,
       "Fehler beim Schreiben der Nachricht.\n\nGrund: Der Datenträger ist voll."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto store = StartRecording(0);
    ASSERT_TRUE(Areas().SetAdresse(1, c.ownAddress).Ok());
    Compose("Erika Muster", c.recipientAddress, "Wichtig", "Zeile 1\nZeile 2\n");
    store->OpenResult = c.open;
    store->SaveResult = c.save;
    Ui.Shown.clear();
    Main().MailOKClick();
    ASSERT_FALSE(Ui.Messages().empty());
    EXPECT_EQ(Ui.Messages().back().Text, QString::fromUtf8(c.message));
    // Back in edit mode with everything as typed.
    EXPECT_TRUE(Main().InEditMode());
    EXPECT_TRUE(Main().Memo1->isVisible());
    EXPECT_TRUE(Main().AnNameEdit->isVisible());
    EXPECT_TRUE(Main().AnAdressEdit->isVisible());
    EXPECT_TRUE(Main().MailOK->isEnabled());
    EXPECT_TRUE(Main().MailAbort->isEnabled());
    EXPECT_FALSE(Main().WriteMail->isEnabled());
    EXPECT_FALSE(List().isEnabled());
    EXPECT_EQ(Main().AnNameEdit->text(), "Erika Muster");
    EXPECT_EQ(Main().AnAdressEdit->text(), c.recipientAddress);
    EXPECT_EQ(Main().SubjektEdit->text(), "Wichtig");
    EXPECT_EQ(BufferLines(Main().Memo1), (QStringList{"Zeile 1", "Zeile 2"}));
    EXPECT_TRUE(store->Messages.empty());

    // Corrected, it saves. (The own address is the area's, taken when the
    // composition began; that one can only be cancelled.)
    if (!c.ownAddress.empty()) {
      Main().AnAdressEdit->setText("2:2448/300.7");
      store->OpenResult = store->SaveResult = 0;
      Main().MailOKClick();
      EXPECT_FALSE(Main().InEditMode());
      ASSERT_EQ(store->Messages.size(), 1u);
      EXPECT_EQ(store->Messages.begin()->second.Lines,
                (std::vector<std::string>{kPid, "Zeile 1", "Zeile 2", "", "", kTear}));
    }
    EndProgram();
    ASSERT_TRUE(Areas().File().EraseSection("Area1").Ok());
    ASSERT_TRUE(Areas().SetAnzahlAreas(0).Ok());
  }
}

TEST_F(ComposerTest, CancellingStoresNothingAndKeepsTheTypedText) {
  auto store = StartRecording(1);
  Compose("Erika", "", "Entwurf", "Nur ein Entwurf");
  store->Clear();
  Main().MailAbortClick();
  EXPECT_FALSE(Main().InEditMode());
  EXPECT_FALSE(Main().Memo1->isVisible());
  EXPECT_FALSE(Main().AnNameEdit->isVisible());
  EXPECT_TRUE(store->Calls.empty());
  EXPECT_EQ(BufferLines(Main().Memo1), QStringList{"Nur ein Entwurf"});
  EXPECT_EQ(Main().VonNameLabel->text(), "Max Mustermann");
}

TEST_F(ComposerTest, ANetmailWrittenRightAfterStartIsSavedAsNetmail) {
  // The stored area is a netmail area; nothing is opened by hand.
  const std::string hudson = BuildAreaId("Hudson", 1, Dir.File("hmb"));
  ASSERT_TRUE(std::filesystem::create_directories(Dir.File("hmb")));
  for (const std::string& id : {FidoId("net"), hudson}) {
    SCOPED_TRACE(id);
    const int n = AddTestArea("Netmail", id[0] == 'F' ? "*.MSG" : "Hudson", id, 0);
    ASSERT_NE(PostSample(id, SampleMessage{}), 0);
    ASSERT_TRUE(Ini().SetAktiveArea(n).Ok());
    StartProgram();
    EXPECT_EQ(Program().ActiveAreaKind(), AreaKind::Netmail);
    Compose("Erika Muster", "1:105/42", "Netz", "Text");
    EXPECT_TRUE(Main().AnAdressEdit->isVisible());
    Main().MailOKClick();
    EXPECT_FALSE(Main().InEditMode());
    EndProgram();
  }
  // *.MSG: the addressing lines, and no origin line.
  FidoAddress orig, dest;
  const std::vector<std::string> lines = ReadBack("net", 2, nullptr, nullptr, &orig, &dest);
  EXPECT_EQ(AddressToText(orig), "2:240/5.1");
  EXPECT_EQ(AddressToText(dest), "1:105/42");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\x01INTL 1:105/42 2:240/5"), lines.end());
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind(" * Origin", 0) == 0; }),
            0);
  // Hudson: the message enters the netmail export list (one record).
  const std::string exportList = ResolvePathCase(Dir.File("hmb/NETMAIL.BBS"));
  ASSERT_TRUE(FileExists(exportList));
  EXPECT_EQ(FileSizeByName(exportList), 2);
}

TEST_F(ComposerTest, AnAreaOfKindThreeTakesNoMessages) {
  auto store = StartRecording(1);
  ASSERT_TRUE(Areas().SetKind(Program().ActiveAreaNumber(), 2).Ok());
  Program().OpenArea(Program().ActiveAreaNumber());
  ASSERT_EQ(Program().ActiveAreaKind(), AreaKind::ReadOnly);
  Main().WriteMailClick();
  EXPECT_FALSE(Main().InEditMode());
  Main().Erstellen1->trigger();
  Main().ReplyMailClick();
  Main().Antworten1->trigger();
  EXPECT_FALSE(Main().InEditMode());
}

TEST_F(ComposerTest, AReplySavedIntoAMsgAreaReadsBackWithQuotesAndTheFixedLines) {
  const int n = AddFidoArea("echo", 1);
  SampleMessage original;
  original.Subject = "Re: Test";
  original.To = "Max Mustermann";
  original.Orig = {2, 240, 77, 0};
  original.Lines = {"\x01MSGID: 2:240/77.3 12345678", "Wie geht es?"};
  ASSERT_EQ(PostSample(FidoId("echo"), original), 1);
  StartProgram();
  OpenArea(n);
  ShowLine(1);
  EXPECT_EQ(Main().VonAdressLabel->text(), "2:240/77.3");
  Main().ReplyMailClick();
  QStringList text = BufferLines(Main().Memo1);
  text.push_back(QString::fromUtf8("Danke, gut. Grüße aus Köln"));
  SetBufferLines(Main().Memo1, text);
  Main().MailOKClick();
  EXPECT_FALSE(Main().InEditMode());

  std::string to, subject;
  FidoAddress orig, dest;
  const std::vector<std::string> lines = ReadBack("echo", 2, &to, &subject, &orig, &dest);
  EXPECT_EQ(to, "Hans Meier");
  EXPECT_EQ(subject, "Re: Re: Test");
  EXPECT_EQ(orig.Net, 240);
  EXPECT_EQ(orig.Node, 5);
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[0], kPid);
  EXPECT_EQ(lines[1], " HM> Wie geht es?");
  // The quote ends with a bare prefix, then the typed line in Windows-1252.
  const auto typed = std::find(lines.begin(), lines.end(), "Danke, gut. Gr\xFC\xDF" "e aus K\xF6ln");
  ASSERT_NE(typed, lines.end());
  EXPECT_EQ(*(typed - 1), " HM> ");
  const auto tear = std::find(lines.begin(), lines.end(), kTear);
  ASSERT_NE(tear, lines.end());
  ASSERT_NE(tear + 1, lines.end());
  EXPECT_EQ(*(tear + 1), kOrigin);
  // The list was not rebuilt; the selected entry is shown again.
  EXPECT_EQ(List().Count(), 1);
  EXPECT_EQ(Main().SubjektLabel->text(), "Re: Test");
}

TEST_F(ComposerTest, ANetmailSavedIntoAMsgAreaKeepsBothAddresses) {
  const int n = AddFidoArea("net", 0);
  ASSERT_TRUE(std::filesystem::create_directory(Dir.File("net")));
  StartProgram();
  OpenArea(n);
  Compose("Erika Muster", "2:2448/300.7", "Hallo Erika", "Text");
  Main().MailOKClick();
  FidoAddress orig, dest;
  std::string to;
  const std::vector<std::string> lines = ReadBack("net", 1, &to, nullptr, &orig, &dest);
  EXPECT_EQ(to, "Erika Muster");
  EXPECT_EQ(AddressToText(orig), "2:240/5.1");
  EXPECT_EQ(AddressToText(dest), "2:2448/300.7");
  EXPECT_NE(std::find(lines.begin(), lines.end(), kTear), lines.end());
  EXPECT_EQ(std::find(lines.begin(), lines.end(), kOrigin), lines.end());
}

}  // namespace
