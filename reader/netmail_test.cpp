// Netmail as a point writes it: the recipient looked up in the nodelist,
// the sender's system shown, the address book with its short names and
// completion, the own address by the recipient's zone, and the answer to
// an echomail by netmail.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "config/addressbook.h"
#include "msgbase/core/address.h"
#include "msgbase/factory.h"
#include "platform/widgets.h"
#include "reader/erweitertpage.h"
#include "reader/kurznamenpage.h"
#include "reader/nbform.h"
#include "reader/netmailfixture.h"
#include "reader/nodechoiceform.h"
#include "reader/textbuffer.h"

namespace {

// Adds to the netmail fixture a quick start with a nodelist, a filled-in new message and a view of
// the stored address book.
class NetmailUiTest : public NetmailTest {
 protected:
  // The program on a netmail area of the recording double, with the
  // nodelist in use.
  std::shared_ptr<RecordingStore> StartNetmail() {
    // The list files must exist before UseNodelist turns to them, and UseNodelist needs the
    // running program. The 0 given to StartRecording makes a netmail area, as 1 makes an echomail
    // area in the tests below.
    WriteNodelist();
    auto store = StartRecording(0);
    UseNodelist();
    return store;
  }
  // Opens the editor and fills every field by setText, which does not emit editingFinished. Short
  // names and missing names therefore stay unresolved until a test emits that signal, uses the
  // lookup or saves. A failed ASSERT in here leaves only this helper, not the calling test.
  void NewNetmail(const QString& to, const QString& address = QString()) {
    Main().WriteMailClick();
    ASSERT_TRUE(Main().InEditMode());
    Main().AnNameEdit->setText(to);
    Main().AnAdressEdit->setText(address);
    Main().SubjektEdit->setText("Hallo");
    Main().Memo1->setPlainText("Text");
  }
  // Makes a new object on the program's directory for each call, so that the checks look at what
  // was stored and not at the program's own copy.
  AddressBook Book() { return AddressBook::InDirectory(Dir.Path() + "/"); }
};

// Goes through the outcomes of the lookup one after another on the same message. Each step starts
// from the fields the last one left, so their order matters.
TEST_F(NetmailUiTest, TheLookupFillsTheAddressOffersAChoiceOrSaysItFoundNothing) {
  auto store = StartNetmail();
  EXPECT_FALSE(Main().NodelistBtn->isVisible());

  // One entry: its address, and the name as the list writes it.
  NewNetmail("erika muster");
  EXPECT_TRUE(Main().NodelistBtn->isVisible());
  // Emptied so that the next check sees only what this click shows. A single hit must fill the
  // fields without any dialog.
  Ui.Shown.clear();
  Main().NodelistBtnClick();
  EXPECT_TRUE(Ui.Shown.empty());
  EXPECT_EQ(Main().AnNameEdit->text(), "Erika Muster");
  EXPECT_EQ(Main().AnAdressEdit->text(), "2:2448/300");

  // Several: the choice, here the second one (the point).
  Main().AnNameEdit->setText("Hans Meier");
  Main().AnAdressEdit->clear();
  QStringList offered;
  // The action runs inside NodelistBtnClick, so it may hold references to locals of the test. It
  // collects the offered rows before it picks one.
  Ui.AnswerModal([&](QDialog& d) {
    auto& choice = static_cast<TNodeChoiceForm&>(d);
    for (int i = 0; i < choice.NodeList->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = choice.NodeList->topLevelItem(i);
      offered << item->text(0) + " " + item->text(1) + " " + item->text(2);
    }
    // Index 1 is the node 2:240/77; the point 2:240/5.3 stands at index 0.
    choice.NodeList->setCurrentItem(choice.NodeList->topLevelItem(1));
    choice.OKBtn->click();
  });
  Main().NodelistBtnClick();
  EXPECT_EQ(offered, (QStringList{"2:240/5.3 Hans Punkt K\u00f6ln", "2:240/77 Hans System Bonn"}));
  ASSERT_NE(Ui.Last(ShownDialog::Modal), nullptr);
  EXPECT_EQ(Ui.Last(ShownDialog::Modal)->Name, "NodeChoiceForm");
  EXPECT_EQ(Main().AnAdressEdit->text(), "2:240/77");
  // Cancelled, the fields stay.
  Ui.AnswerModal(mrCancel);
  Main().NodelistBtnClick();
  EXPECT_EQ(Main().AnAdressEdit->text(), "2:240/77");

  // None.
  Main().AnNameEdit->setText("Niemand Sonst");
  Ui.Shown.clear();
  Main().NodelistBtnClick();
  ASSERT_EQ(Ui.Messages().size(), 1u);
  EXPECT_EQ(Ui.Messages()[0].Title, "Nodeliste");
  // The message quotes the name and not the address still in the other field, and that address
  // must survive the failed lookup.
  EXPECT_EQ(Ui.Messages()[0].Text, "Nicht in der Nodeliste: Niemand Sonst");
  EXPECT_EQ(Main().AnAdressEdit->text(), "2:240/77");

  // An address without a name gives the name; an address the list lacks
  // is said, a malformed one gets the address format.
  Main().AnNameEdit->clear();
  Main().AnAdressEdit->setText("2:240/5.3");
  Main().NodelistBtnClick();
  EXPECT_EQ(Main().AnNameEdit->text(), "Hans Meier");
  Main().AnNameEdit->clear();
  Main().AnAdressEdit->setText("2:240/99");
  Ui.Shown.clear();
  Main().NodelistBtnClick();
  ASSERT_EQ(Ui.Messages().size(), 1u);
  EXPECT_EQ(Ui.Messages()[0].Text, "Nicht in der Nodeliste: 2:240/99");
  // 2:240 has no node part, so it cannot be an address at all. That gives the format hint, whereas
  // the well-formed 2:240/99 was reported as not listed.
  Main().AnAdressEdit->setText("2:240");
  Ui.Shown.clear();
  Main().NodelistBtnClick();
  ASSERT_EQ(Ui.Messages().size(), 1u);
  EXPECT_EQ(Ui.Messages()[0].Text, "Eingabeformat Netzadresse: 9:9999/9999.9");
  // Proves that both queued choices were really asked for; an unused answer would mean that a
  // dialog never opened.
  EXPECT_TRUE(Ui.AllAnswersUsed());
}

// The same lookup reached without the button: by key, and by leaving the address field.
TEST_F(NetmailUiTest, StrgNLooksUpAndAnAddressLeftWithoutANameGetsItQuietly) {
  auto store = StartNetmail();
  Activate(&Main());
  NewNetmail("Erika Muster");
  Main().AnNameEdit->setFocus();
  // Lets the focus change take effect before the key is sent.
  QApplication::processEvents();
  QTest::keyClick(Main().AnNameEdit, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(Main().AnAdressEdit->text(), "2:2448/300");

  // The address field left with a known address and no name.
  Main().AnNameEdit->clear();
  Main().AnAdressEdit->setText("2:240/77");
  // Emitted by hand, because setText does not send this signal.
  emit Main().AnAdressEdit->editingFinished();
  EXPECT_EQ(Main().AnNameEdit->text(), "Hans Meier");
  // An unknown one says nothing there.
  Main().AnNameEdit->clear();
  Main().AnAdressEdit->setText("2:240/99");
  Ui.Shown.clear();
  emit Main().AnAdressEdit->editingFinished();
  // The button reports this same address as not listed. On leaving the field a message would
  // interrupt the typing, so nothing may appear and the name stays empty.
  EXPECT_TRUE(Ui.Shown.empty());
  EXPECT_EQ(Main().AnNameEdit->text(), "");
}

// Uses StartRecording directly and not StartNetmail, so no nodelist is set up.
TEST_F(NetmailUiTest, WithoutANodelistTheLookupSaysWhy) {
  auto store = StartRecording(0);
  NewNetmail("Erika Muster");
  Ui.Shown.clear();
  Main().NodelistBtnClick();
  ASSERT_EQ(Ui.Messages().size(), 1u);
  EXPECT_EQ(Ui.Messages()[0].Text,
            QString::fromUtf8("Keine Nodeliste eingestellt (Einstellungen, Seite „Erweitert“)."));
  EXPECT_EQ(Main().AnAdressEdit->text(), "");
  // Echomail has no lookup.
  Ui.AnswerMessage(mrYes);
  Main().MailAbortClick();
  EXPECT_FALSE(Main().InEditMode());
  // The first run is ended before StartRecording begins another one on an echomail area.
  EndWithoutAreas();
  auto echo = StartRecording(1);
  Main().WriteMailClick();
  EXPECT_FALSE(Main().NodelistBtn->isVisible());
  Ui.Shown.clear();
  // The handler is called although its button is hidden: it must check the kind of area itself and
  // do nothing.
  Main().NodelistBtnClick();
  EXPECT_TRUE(Ui.Shown.empty());
}

// Three messages are posted: netmail 1 from the listed 2:240/5, netmail 2 from the unlisted
// 2:240/99, and an echomail from 2:240/5 again. As the echomail's sender is in the list, its empty
// label can only come from the kind of area.
TEST_F(NetmailUiTest, AShownNetmailNamesTheSendersSystemFromTheNodelist) {
  WriteNodelist();
  const int net = AddFidoArea("net", 0);
  const int echo = AddFidoArea("echo", 1);
  SampleMessage m;
  m.MailType = MailTypeNet;
  m.Orig = {2, 240, 5, 0};
  m.Lines = {"Text"};
  ASSERT_EQ(PostSample(FidoId("net"), m), 1);
  m.Orig = {2, 240, 99, 0};
  ASSERT_EQ(PostSample(FidoId("net"), m), 2);
  m.MailType = MailTypeEcho;
  m.Orig = {2, 240, 5, 0};
  ASSERT_EQ(PostSample(FidoId("echo"), m), 1);
  StartProgram();
  OpenArea(net);
  // Until the index is there, the address stands alone.
  Program().Nodelist->SetCacheDir(Dir.File("cache"));
  UseNodelist();
  ShowLine(1);
  EXPECT_EQ(Main().VonAdressLabel->text(), "2:240/5");
  EXPECT_EQ(Main().VonSystemLabel->text(), QString::fromUtf8("Boss Box, Köln"));
  EXPECT_EQ(Main().VonAdressLabel->toolTip(),
            QString::fromUtf8("Boss Box\nKöln\nSysop: Max Mustermann\nFlags: CM,XA,IBN"));
  ShowLine(2);
  // An unlisted sender leaves the system label empty, and only the tooltip tells why.
  EXPECT_EQ(Main().VonSystemLabel->text(), "");
  EXPECT_EQ(Main().VonAdressLabel->toolTip(), "Nicht in der Nodeliste");
  // Composing shows none of it; afterwards the shown message has it again.
  ShowLine(1);
  Main().WriteMailClick();
  // The label belongs to the message shown before, so it must be cleared while a new one is
  // written and filled again after the abort.
  EXPECT_EQ(Main().VonSystemLabel->text(), "");
  Main().MailAbortClick();
  EXPECT_EQ(Main().VonSystemLabel->text(), QString::fromUtf8("Boss Box, Köln"));
  // Echomail: nothing of the nodelist.
  OpenArea(echo);
  EXPECT_EQ(Main().SubjektLabel->text(), "Test");
  EXPECT_EQ(Main().VonSystemLabel->text(), "");
  EXPECT_EQ(Main().VonAdressLabel->toolTip(), "");
}

TEST_F(NetmailUiTest, TheShownNetmailGetsItsSystemOnceTheIndexIsBuilt) {
  WriteNodelist();
  const int net = AddFidoArea("net", 0);
  SampleMessage m;
  m.MailType = MailTypeNet;
  m.Orig = {2, 2448, 300, 0};
  ASSERT_EQ(PostSample(FidoId("net"), m), 1);
  // Makes the program open this area by itself at the start, which puts the message on screen
  // while the index is still being built.
  ASSERT_TRUE(Ini().SetAktiveArea(net).Ok());
  StartProgram();
  // The start began the build; the message is shown before it ends.
  ASSERT_EQ(Main().VonAdressLabel->text(), "2:2448/300");
  // No line is selected again after this. The end of the build alone must refresh the label of the
  // message already shown.
  Program().Nodelist->WaitForBuild();
  EXPECT_EQ(Main().VonSystemLabel->text(), "Erikas BBS, Berlin");
  // WriteNodelist yields 10 entries, while kTestNodelist alone yields 9 in
  // ThePageErweitertSetsTheNodelistDirectory. A change to the test lists moves both numbers.
  EXPECT_TRUE(Main().StatusZeile->text().contains(QString::fromUtf8("Nodeliste: 10 Einträge")))
      << Main().StatusZeile->text().toStdString();
}

TEST_F(NetmailUiTest, WhomANetmailWentToIsRememberedAndCompletedFrom) {
  auto store = StartNetmail();
  NewNetmail("Erika Muster", "2:2448/300");
  Main().MailOKClick();
  ASSERT_FALSE(Main().InEditMode());
  NewNetmail("Hans Meier", "2:240/77");
  Main().MailOKClick();
  // Written again to Erika: one entry, used last.
  NewNetmail("erika muster", "2:2448/300");
  Main().MailOKClick();
  std::vector<AddressBookEntry> entries = Book().Entries();
  // "erika muster" is matched without regard to case and updates the first entry, which keeps its
  // first spelling. The book lists the latest used first, so Erika moves back ahead of Hans.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Name, "Erika Muster");
  EXPECT_EQ(entries[0].Address, "2:2448/300");
  EXPECT_EQ(entries[1].Name, "Hans Meier");
  // Not strictly greater, because both messages may be sent within the same tick of the clock.
  EXPECT_GE(entries[0].LastUsed, entries[1].LastUsed);
  EXPECT_NE(entries[1].LastUsed, 0);

  // The name field completes from the book; the completion brings the
  // address.
  Main().WriteMailClick();
  QCompleter* completer = Main().AnNameEdit->completer();
  ASSERT_NE(completer, nullptr);
  // Stands for typing. The small "ha" finds "Hans Meier", so completion ignores case too.
  completer->setCompletionPrefix("ha");
  ASSERT_EQ(completer->completionCount(), 1);
  const QModelIndex hit = completer->completionModel()->index(0, 0);
  EXPECT_EQ(hit.data(Qt::DisplayRole).toString(), "Hans Meier  (2:240/77)");
  // The popup text carries name and address together. The handler must split the hit into the two
  // fields and not leave the whole text in the name field. The index belongs to completionModel(),
  // not to the completer's source model.
  emit completer->activated(hit);
  EXPECT_EQ(Main().AnNameEdit->text(), "Hans Meier");
  EXPECT_EQ(Main().AnAdressEdit->text(), "2:240/77");
  Ui.AnswerMessage(mrYes);
  Main().MailAbortClick();

  // Echomail neither completes nor remembers.
  EndWithoutAreas();
  auto echo = StartRecording(1);
  Main().WriteMailClick();
  // The completer has to be taken off again for echomail, as the same edit field serves both
  // kinds.
  EXPECT_EQ(Main().AnNameEdit->completer(), nullptr);
  Main().AnNameEdit->setText("Otto Echo");
  Main().AnAdressEdit->setText("2:240/1");
  Main().MailOKClick();
  // Otto Echo was sent with an address as well, yet the book still has the two entries from
  // before.
  EXPECT_EQ(Book().Entries().size(), 2u);
}

TEST_F(NetmailUiTest, AShortNameStandsForNameAndAddress) {
  // The book is written before the program starts. The fields are name, address, short name and
  // last use; 0 stands for never used.
  ASSERT_TRUE(
      Book()
          .WriteAll({{"Erika Muster", "2:2448/300", "em", 0}, {"Hans Meier", "2:240/77", "HM", 0}})
          .Ok());
  auto store = StartNetmail();
  // Leaving the field expands it.
  NewNetmail(" em ");
  emit Main().AnNameEdit->editingFinished();
  EXPECT_EQ(Main().AnNameEdit->text(), "Erika Muster");
  EXPECT_EQ(Main().AnAdressEdit->text(), "2:2448/300");
  // So do the lookup and saving at once.
  Main().AnNameEdit->setText("hm");
  Main().NodelistBtnClick();
  EXPECT_EQ(Main().AnAdressEdit->text(), "2:240/77");
  Main().AnNameEdit->setText("EM");
  // The address is empty and the name field is never left, so saving has to expand the short name
  // itself before the message goes out.
  Main().AnAdressEdit->clear();
  // Drops the calls recorded so far, so Args returns just those of this save.
  store->Clear();
  Main().MailOKClick();
  EXPECT_EQ(store->Args("PutToName"), std::vector<std::string>{"Erika Muster"});
  EXPECT_EQ(store->Args("PutDestAddr"), std::vector<std::string>{"2:2448/300"});
  // A name that is no short name stays as typed.
  NewNetmail("emma");
  emit Main().AnNameEdit->editingFinished();
  EXPECT_EQ(Main().AnNameEdit->text(), "emma");
}

// Covers the page together with OK and Cancel of the notebook, because the table is checked and
// stored only when OK is pressed.
TEST_F(NetmailUiTest, ThePageKurznamenListsAndEditsTheAddressBook) {
  ASSERT_TRUE(Book()
                  .WriteAll({{"Erika Muster", "2:2448/300", "em", 1800000000},
                             {"Hans Meier", "2:240/77", "", 0}})
                  .Ok());
  StartProgram(false);
  auto open = [this](ScriptedUiServices::ModalAction action) {
    Ui.AnswerModal(std::move(action));
    Main().Einstellungen1Click();
  };
  auto page = [](QDialog& d) { return static_cast<TNBForm&>(d).KurznamenPage; };
  // The cell must have an item, since item() returns null for one that was never filled. New rows
  // therefore need their items from the start.
  auto cell = [](TKurznamenPage* p, int row, int column) {
    return p->Kurznamen->item(row, column)->text();
  };
  // Listed; a short name given, a row added, one removed; OK stores.
  open([&](QDialog& d) {
    TKurznamenPage* p = page(d);
    ASSERT_EQ(p->Kurznamen->rowCount(), 2);
    EXPECT_EQ(cell(p, 0, TKurznamenPage::ShortName), "em");
    EXPECT_EQ(cell(p, 0, TKurznamenPage::Name), "Erika Muster");
    EXPECT_EQ(cell(p, 0, TKurznamenPage::Address), "2:2448/300");
    EXPECT_FALSE(cell(p, 0, TKurznamenPage::LastUsed).isEmpty());
    // A last use of 0 is shown as an empty cell and not as a date.
    EXPECT_EQ(cell(p, 1, TKurznamenPage::LastUsed), "");
    p->Kurznamen->item(1, TKurznamenPage::ShortName)->setText("hm");
    // The new row is appended, so it has index 2 below the two loaded ones.
    p->NeuBtnClick();
    p->Kurznamen->item(2, TKurznamenPage::ShortName)->setText("kiwi");
    p->Kurznamen->item(2, TKurznamenPage::Name)->setText("Kiwi Sysop");
    p->Kurznamen->item(2, TKurznamenPage::Address)->setText("21:1/100");
    // The delete button acts on the current cell's row. Removing Erika from row 0 moves the other
    // two up, which gives the stored order Hans, Kiwi.
    p->Kurznamen->setCurrentCell(0, 0);
    p->LoeschenBtnClick();
    static_cast<TNBForm&>(d).BitBtn2->click();
  });
  EXPECT_EQ(Book().Entries(),
            (std::vector<AddressBookEntry>{{"Hans Meier", "2:240/77", "hm", 0},
                                           {"Kiwi Sysop", "21:1/100", "kiwi", 0}}));
  // A wrong entry keeps the notebook open and stores nothing; Cancel
  // neither.
  ASSERT_TRUE(Ini().SetUserName("Vorher").Ok());
  open([&](QDialog& d) {
    TKurznamenPage* p = page(d);
    // Changed along with the faulty table to show that the table is checked before anything is
    // written. If the name were written first, "Nachher" would remain after Cancel.
    static_cast<TNBForm&>(d).RName->setText("Nachher");
    // Row 0 already has "hm", and short names are compared without case, so "HM" counts as a
    // duplicate.
    p->Kurznamen->item(1, TKurznamenPage::ShortName)->setText("HM");
    Ui.Shown.clear();
    static_cast<TNBForm&>(d).BitBtn2->click();
    ASSERT_EQ(Ui.Messages().size(), 1u);
    EXPECT_EQ(Ui.Messages()[0].Text, "Kurzname doppelt vergeben: HM");
    // Accepts either sign that OK did not close the dialog, since the scripted run may not really
    // show it.
    EXPECT_TRUE(d.isVisible() || d.result() == mrNone);
    // The duplicate is taken back first, so that the second OK gets as far as the address check;
    // 21:1 fails there for want of a node number.
    p->Kurznamen->item(1, TKurznamenPage::ShortName)->setText("kiwi");
    p->Kurznamen->item(1, TKurznamenPage::Address)->setText("21:1");
    static_cast<TNBForm&>(d).BitBtn2->click();
    ASSERT_EQ(Ui.Messages().size(), 2u);
    EXPECT_EQ(Ui.Messages()[1].Text, "Falsche Netzadresse bei Kiwi Sysop: 21:1");
    static_cast<TNBForm&>(d).BitBtn1->click();
  });
  EXPECT_EQ(Ini().UserName(), "Vorher");
  EXPECT_EQ(Book().Entries().size(), 2u);
  EXPECT_EQ(Book().Entries()[1].Address, "21:1/100");
}

TEST_F(NetmailUiTest, ThePageErweitertSetsTheNodelistDirectory) {
  StartProgram(false);
  // Set before OK starts the first build.
  Program().Nodelist->SetCacheDir(Dir.File("cache"));
  std::filesystem::create_directories(Dir.File("nodelist"));
  WriteWholeFile(Dir.File("nodelist/NODELIST.352"), std::string(kTestNodelist));
  Ui.AnswerModal([&](QDialog& d) {
    TErweitertPage* p = static_cast<TNBForm&>(d).ErweitertPage;
    EXPECT_EQ(p->NodelistDir->text(), "");
    EXPECT_EQ(p->NodelistInfo->text(),
              QString::fromUtf8("Keine Nodeliste eingestellt (Einstellungen, Seite „Erweitert“)."));
    // The directory dialog opens from within the notebook, so its answer is queued here, directly
    // before the click that asks for it.
    Ui.AnswerDirectory(QString::fromStdString(Dir.File("nodelist")));
    p->NodelistWahlClick();
    static_cast<TNBForm&>(d).BitBtn2->click();
  });
  Main().Einstellungen1Click();
  EXPECT_EQ(Ui.Last(ShownDialog::Directory)->Title, "Verzeichnis der Nodeliste");
  EXPECT_EQ(Ini().Nodeliste(), Dir.File("nodelist"));
  // The lists are read from now on.
  Program().Nodelist->WaitForBuild();
  ASSERT_NE(Program().Nodelist->Index(), nullptr);
  Ui.AnswerModal([&](QDialog& d) {
    EXPECT_EQ(static_cast<TNBForm&>(d).ErweitertPage->NodelistInfo->text(),
              QString::fromUtf8("Nodeliste: 9 Einträge"));
    static_cast<TNBForm&>(d).BitBtn1->click();
  });
  Main().Einstellungen1Click();
}

TEST_F(NetmailUiTest, TheOwnAddressFollowsTheRecipientsZoneUnlessPicked) {
  // One own address in zone 2 and one in zone 21, so the zone alone decides between them.
  ASSERT_TRUE(Ini().WriteOwnAddresses({{"2:240/5.1", "fidonet"}, {"21:1/100.7", "fsxnet"}}).Ok());
  auto store = StartNetmail();
  NewNetmail("Kiwi Sysop");
  // isVisibleTo tells whether the box would show along with the main window, whether or not that
  // window is on screen.
  EXPECT_TRUE(Main().VonAdressBox->isVisibleTo(&Main()));
  // Without a recipient address there is no zone to go by, and the first own address is used.
  EXPECT_EQ(Main().VonAdressLabel->text(), "2:240/5.1");
  // Only setText is called, so the sender must follow each change of the text and not wait until
  // the field is left. Zone 21 gives 21:1/100.7, zone 2 below gives 2:240/5.1 again.
  Main().AnAdressEdit->setText("21:1/100");
  EXPECT_EQ(Main().VonAdressLabel->text(), "21:1/100.7");
  EXPECT_EQ(Main().VonAdressBox->currentText(), "21:1/100.7");
  Main().AnAdressEdit->setText("2:2448/300");
  EXPECT_EQ(Main().VonAdressLabel->text(), "2:240/5.1");
  Main().AnAdressEdit->setText("21:1/100");
  store->Clear();
  Main().MailOKClick();
  EXPECT_EQ(store->Args("PutOrigAddr"), std::vector<std::string>{"21:1/100.7"});

  // Picked by the user, it stays.
  NewNetmail("Kiwi Sysop", "21:1/100");
  ASSERT_EQ(Main().VonAdressLabel->text(), "21:1/100.7");
  const int fido = Main().VonAdressBox->findText("2:240/5.1");
  ASSERT_GE(fido, 0);
  // QComboBox emits activated only for a choice by the user, not for setCurrentIndex. The test
  // therefore sets the index and sends the signal itself; that signal is what marks the address as
  // picked.
  Main().VonAdressBox->setCurrentIndex(fido);
  emit Main().VonAdressBox->activated(fido);
  // Zone 21 would bring 21:1/100.7 back if the choice were still automatic.
  Main().AnAdressEdit->setText("21:1/101");
  EXPECT_EQ(Main().VonAdressLabel->text(), "2:240/5.1");
  store->Clear();
  Main().MailOKClick();
  EXPECT_EQ(store->Args("PutOrigAddr"), std::vector<std::string>{"2:240/5.1"});
  EXPECT_FALSE(Main().VonAdressBox->isVisibleTo(&Main()));
}

TEST_F(NetmailUiTest, AnEchomailIsAnsweredByNetmailInTheFirstNetmailArea) {
  const int echo = AddFidoArea("echo", 1);
  // A second echomail area stands before the netmail area, so the program must search by kind and
  // cannot just take the next one.
  AddFidoArea("zweite", 1);
  const int net = AddFidoArea("net", 0);
  // The target area has its own address, which must become the sender of the answer.
  ASSERT_TRUE(Areas().SetAdresse(net, "2:240/5.9").Ok());
  ASSERT_TRUE(std::filesystem::create_directory(Dir.File("net")));
  SampleMessage original;
  original.Subject = "Frage";
  // The header names the node 2:240/77, the MSGID line the point 2:240/77.3. The answer must go to
  // the point, so the MSGID has to win over the header.
  original.Orig = {2, 240, 77, 0};
  original.Lines = {"\x01MSGID: 2:240/77.3 12345678", "Wie geht es?"};
  ASSERT_EQ(PostSample(FidoId("echo"), original), 1);
  StartProgram();
  OpenArea(echo);
  ShowLine(1);
  ASSERT_TRUE(Main().AntwortNetmail1->isEnabled());
  Main().AntwortNetmail1->trigger();
  ASSERT_TRUE(Main().InEditMode());
  EXPECT_TRUE(Main().AnAdressEdit->isVisible());
  EXPECT_EQ(Main().AnNameEdit->text(), "Hans Meier");
  EXPECT_EQ(Main().AnAdressEdit->text(), "2:240/77.3");
  EXPECT_EQ(Main().VonAdressLabel->text(), "2:240/5.9");
  EXPECT_EQ(Main().SubjektEdit->text(), "Re: Frage");
  // The kludge line is not quoted. The quote mark HM comes from the initials of Hans Meier.
  EXPECT_EQ(BufferLines(Main().Memo1), (QStringList{" HM> Wie geht es?", ""}));
  EXPECT_TRUE(Main().DateiAnhaengen1->isEnabled());
  EXPECT_EQ(Main().Panel4->Caption(), QString::fromUtf8("echo → net"));
  Main().MailOKClick();
  ASSERT_FALSE(Main().InEditMode());
  EXPECT_EQ(Main().StatusZeile->text(), QString::fromUtf8(" Nachricht gespeichert in „net“"));
  // The echomail stays shown and untouched; the netmail is in its area.
  EXPECT_EQ(Program().ActiveAreaNumber(), echo);
  EXPECT_EQ(Main().SubjektLabel->text(), "Frage");
  EXPECT_EQ(Main().Panel4->Caption(), "echo");
  EXPECT_EQ(List().Count(), 1);
  // Opens the stored area with a message base of its own, apart from the program, to see what is
  // really on disk.
  auto base = CreateMsgBase('F');
  base->AssignPath(Dir.File("net"));
  ASSERT_EQ(base->OpenBase(), 0);
  // The getters below need a found message whose header has been read, hence the order SeekFrom,
  // Found, ReadHeader.
  base->SeekFrom(1);
  ASSERT_TRUE(base->Found());
  base->ReadHeader();
  FidoAddress orig, dest;
  base->GetOrigAddr(orig);
  base->GetDestAddr(dest);
  EXPECT_EQ(AddressToText(dest), "2:240/77.3");
  EXPECT_EQ(AddressToText(orig), "2:240/5.9");
  EXPECT_EQ(base->GetSubject(), "Re: Frage");
  EXPECT_TRUE(base->GetPrivateFlag());
  base->CloseBase();
  // The recipient is remembered as for any netmail, although the answer began in an echomail area.
  EXPECT_EQ(Book().Entries().size(), 1u);

  // Cancelled, nothing is written and the echomail is shown again.
  Main().AntwortNetmail1->trigger();
  // No answer is queued here, unlike the aborts above that follow changes: an untouched answer is
  // dropped without a question.
  Main().MailAbortClick();
  EXPECT_FALSE(Main().InEditMode());
  EXPECT_FALSE(Main().AnAdressEdit->isVisible());
  EXPECT_EQ(Main().SubjektLabel->text(), "Frage");
  EXPECT_EQ(Main().Panel4->Caption(), "echo");
}

TEST_F(NetmailUiTest, WithoutANetmailAreaTheAnswerByNetmailSaysSo) {
  const int echo = AddFidoArea("echo", 1);
  ASSERT_EQ(PostSample(FidoId("echo"), SampleMessage{}), 1);
  StartProgram();
  OpenArea(echo);
  ShowLine(1);
  Ui.Shown.clear();
  // The handler must refuse before it opens the editor, so the program stays in reading mode and
  // shows just the one message.
  Main().AntwortNetmail1Click();
  EXPECT_FALSE(Main().InEditMode());
  ASSERT_EQ(Ui.Messages().size(), 1u);
  EXPECT_EQ(Ui.Messages()[0].Text,
            QString::fromUtf8("Es gibt keine Netmail-Area für die Antwort."));
}

}  // namespace
