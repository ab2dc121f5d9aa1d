/*
 * Runs the settings notebook the way a user would and checks what ends up in the ini file. A test
 * queues a lambda with AnswerModal, then calls the main window's menu handler; the lambda runs
 * while the dialog is open, changes widgets and usually ends with BitBtn2 (OK) or BitBtn1
 * (Cancel). Afterwards the test reads the result through Ini() or opens the notebook again to see
 * what it loads. The lambda must be queued before the menu handler is called, which is why Open
 * does both in that order.
 */
#include "reader/nbform.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "reader/erweitertpage.h"
#include "reader/mainform.h"
#include "reader/uitestfixture.h"

namespace {

class NBFormTest : public UiTest {
 protected:
  // The name is stored before the program starts, so the notebook has a known value to show in
  // RName.
  void SetUp() override {
    ASSERT_TRUE(Ini().SetUserName("Hans Meier").Ok());
    StartProgram(false);
  }
  TNBForm& Notebook() { return *Program().NBForm; }
  // Opens the notebook from the main window's menu; the action plays the user.
  void Open(ScriptedUiServices::ModalAction action) {
    Ui.AnswerModal(std::move(action));
    Main().Einstellungen1Click();
  }
  // The cast is unchecked. It holds because Open queues its action directly before the call that
  // shows the notebook.
  static TNBForm& Nb(QDialog& d) { return static_cast<TNBForm&>(d); }
  // Moves the current row without a mouse event. Tests that read the edit fields afterwards rely
  // on the row change alone loading them.
  static void Select(TNBForm& nb, int row) {
    nb.NetzAdr->setCurrentRow(row);
  }
  std::vector<OwnAddress> Stored() { return Ini().OwnAddresses(); }
};

}  // namespace

// The order of the tabs matters beyond their looks: ContextMenuShortcutsWorkAsKeys reaches
// NetzAdressen by index 1. In the menu texts the part after \t is the shortcut label, and whether
// the keys really work is checked there too.
TEST_F(NBFormTest, PagesAndMenuAsDesigned) {
  QStringList tabs;
  for (int i = 0; i < Notebook().TabbedNotebook1->count(); ++i) tabs << Notebook().TabbedNotebook1->tabText(i);
  EXPECT_EQ(tabs,
            QStringList({"Allgemeines", "NetzAdressen", "Kurznamen", "Schablonen", "Erweitert"}));
  QStringList entries;
  for (QAction* a : Notebook().PopupMenu1->actions()) entries << a->text();
  EXPECT_EQ(entries, QStringList({QString::fromUtf8("NetzAdresse &hinzufügen\tUmsch+Einfg"),
                                  QString::fromUtf8("NetzAdresse &löschen\tUmsch+Entf"),
                                  QString::fromUtf8("NetzAdresse &übernehmen\tUmsch+F2")}));
  EXPECT_EQ(Notebook().windowTitle(), "Einstellungen");
}

TEST_F(NBFormTest, PersonalMailAtStartIsShownAndStoredOnOkOnly) {
  // Default on; switched off and cancelled it stays on; with OK it is off.
  Open([](QDialog& d) {
    EXPECT_TRUE(Nb(d).ErweitertPage->PersoenlichePost->isChecked());
    EXPECT_EQ(Nb(d).ErweitertPage->PersoenlichePost->text(),
              QString::fromUtf8("Persönliche Post beim Start"));
    Nb(d).ErweitertPage->PersoenlichePost->setChecked(false);
    Nb(d).BitBtn1->click();
  });
  EXPECT_TRUE(Ini().PersoenlichePost());
  Open([](QDialog& d) {
    Nb(d).ErweitertPage->PersoenlichePost->setChecked(false);
    Nb(d).BitBtn2->click();
  });
  EXPECT_FALSE(Ini().PersoenlichePost());
  // This action presses no button, as the opening serves only to see that the stored value is
  // loaded.
  Open([](QDialog& d) { EXPECT_FALSE(Nb(d).ErweitertPage->PersoenlichePost->isChecked()); });
}

TEST_F(NBFormTest, AddingTwiceAndOkStoresTwoEmptyAddresses) {
  Open([](QDialog& d) {
    EXPECT_EQ(Nb(d).RName->text(), "Hans Meier");
    // A new entry starts as 0:0/0 with an empty domain. Two equal entries are both kept, so the
    // count becomes 2 and not 1.
    Nb(d).NetzAdressehinzufgen1Click();
    Nb(d).NetzAdressehinzufgen1Click();
    Nb(d).BitBtn2->click();
  });
  EXPECT_EQ(Ini().NetzeAnzahl(), 2);
  EXPECT_EQ(Stored(), (std::vector<OwnAddress>{{"0:0/0", ""}, {"0:0/0", ""}}));
}

TEST_F(NBFormTest, TakingOverReplacesTheSelectedEntryAndItsDomain) {
  ASSERT_TRUE(Ini().WriteOwnAddresses({{"2:240/5", "fidonet"}, {"21:1/1", "gernet"}}).Ok());
  Open([](QDialog& d) {
    TNBForm& nb = Nb(d);
    // Row 1 is 21:1/1 with gernet. Taking over must change both the list text and DomainList[1],
    // or the address would be stored with its old domain.
    Select(nb, 1);
    EXPECT_EQ(nb.AdrEdit->text(), "21:1/1");
    EXPECT_EQ(nb.Domain->currentText(), "gernet");
    nb.AdrEdit->setText("1:2/3.4");
    nb.Domain->setCurrentText("fidonet");
    nb.NetzAdressbernehmen1Click();
    EXPECT_EQ(nb.NetzAdr->currentRow(), 1);
    // With an empty edit field taking over does nothing.
    Select(nb, 0);
    // Row 0 is now selected and only its address is cleared. OK must still store 2:240/5 with
    // fidonet, so the empty field neither blanks nor removes the entry.
    nb.AdrEdit->clear();
    nb.NetzAdressbernehmen1Click();
    nb.BitBtn2->click();
  });
  EXPECT_EQ(Stored(), (std::vector<OwnAddress>{{"2:240/5", "fidonet"}, {"1:2/3.4", "fidonet"}}));
}

TEST_F(NBFormTest, EveryClickOnAnEntryLoadsItAgain) {
  ASSERT_TRUE(Ini().WriteOwnAddresses({{"2:240/5", "fidonet"}, {"21:1/2", "fsxnet"}}).Ok());
  Open([](QDialog& d) {
    TNBForm& nb = Nb(d);
    nb.show();
    QListWidget* list = nb.NetzAdr;
    // Item views receive mouse events on their viewport, and visualItemRect gives coordinates in
    // that same viewport.
    const QPoint second = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second);
    EXPECT_EQ(nb.AdrEdit->text(), "21:1/2");
    // Typed over, then the same entry clicked again: its values come back.
    nb.AdrEdit->setText("3:3/3");
    nb.Domain->setEditText("anders");
    // The row is already current, so this click changes no selection. A handler tied only to the
    // change of the current row would leave 3:3/3 and "anders" in the fields.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second);
    EXPECT_EQ(nb.AdrEdit->text(), "21:1/2");
    EXPECT_EQ(nb.Domain->currentText(), "fsxnet");
    nb.BitBtn1->click();
  });
}

TEST_F(NBFormTest, DeletingTheOnlyEntryStoresNone) {
  ASSERT_TRUE(Ini().WriteOwnAddresses({{"2:240/5", "fidonet"}}).Ok());
  Open([](QDialog& d) {
    TNBForm& nb = Nb(d);
    Select(nb, 0);
    nb.NetzAdresselschen1Click();
    EXPECT_EQ(nb.NetzAdr->count(), 0);
    // The domain must go together with its address, since the two lists are matched by index.
    EXPECT_TRUE(nb.DomainList.isEmpty());
    // Nothing selected: the commands do nothing.
    nb.NetzAdresselschen1Click();
    nb.NetzAdressbernehmen1Click();
    nb.BitBtn2->click();
  });
  // With the count at 0 nothing is read as an own address, although the key of entry 1 still holds
  // its old value.
  EXPECT_EQ(Ini().NetzeAnzahl(), 0);
  // The old keys above the count stay in the file; readers stop at Anzahl.
  EXPECT_EQ(Ini().NetzAdresse(1), "2:240/5");
}

TEST_F(NBFormTest, DeletingSelectsTheFirstAndCancelForgetsIt) {
  ASSERT_TRUE(Ini().WriteOwnAddresses({{"1:1/1", "a"}, {"2:2/2", "b"}, {"3:3/3", "c"}}).Ok());
  Open([](QDialog& d) {
    TNBForm& nb = Nb(d);
    // Deleting row 2 of a, b, c leaves a and b and makes row 0 current, not the neighbouring row
    // 1.
    Select(nb, 2);
    nb.NetzAdresselschen1Click();
    EXPECT_EQ(nb.NetzAdr->count(), 2);
    EXPECT_EQ(nb.NetzAdr->currentRow(), 0);
    EXPECT_EQ(nb.DomainList, QStringList({"a", "b"}));
    nb.BitBtn1->click();
  });
  EXPECT_EQ(Ini().NetzeAnzahl(), 3);
  // The second opening must refill the list from the ini. If the notebook kept its working copy
  // after Cancel, only two entries would show.
  Open([](QDialog& d) {
    TNBForm& nb = Nb(d);
    ASSERT_EQ(nb.NetzAdr->count(), 3);
    EXPECT_EQ(nb.NetzAdr->item(2)->text(), "3:3/3");
    EXPECT_EQ(nb.DomainList[2], "c");
    nb.BitBtn1->click();
  });
}

TEST_F(NBFormTest, OkWritesTheHintSettingAndTheName) {
  Open([](QDialog& d) {
    TNBForm& nb = Nb(d);
    nb.CheckBox1->setChecked(false);
    nb.RName->clear();
    // Real key strokes are sent, so the length limit of the field acts as it does for a user: of
    // 40 characters 30 remain.
    QTest::keyClicks(nb.RName, QString(40, 'x'));
    EXPECT_EQ(nb.RName->text().size(), 30);
    nb.BitBtn2->click();
  });
  EXPECT_FALSE(Ini().FHelp());
  EXPECT_EQ(Ini().UserName(), std::string(30, 'x'));
  // OK must also update the running program, not just the file, so that the setting counts without
  // a restart.
  EXPECT_FALSE(Program().FHelp);
  // Cancel writes nothing.
  Open([](QDialog& d) {
    Nb(d).RName->setText("Anders");
    Nb(d).BitBtn1->click();
  });
  EXPECT_EQ(Ini().UserName(), std::string(30, 'x'));

  // A stored name of 35 characters, as FidoNet names may be, stays whole.
  const std::string full = "Hans-Christian Meier-Oberndorfer Jr";
  ASSERT_TRUE(Ini().SetUserName(full).Ok());
  // QLineEdit cuts text given to setText at its maximum length as well. With a fixed limit of 30
  // this name would lose its last five characters on loading, and OK would store the shortened
  // one.
  Open([&full](QDialog& d) {
    EXPECT_EQ(Nb(d).RName->text().toStdString(), full);
    Nb(d).BitBtn2->click();
  });
  EXPECT_EQ(Ini().UserName(), full);
}

TEST_F(NBFormTest, ContextMenuShortcutsWorkAsKeys) {
  ASSERT_TRUE(Ini().WriteOwnAddresses({{"2:240/5", "fidonet"}}).Ok());
  Main().Einstellungen1Click();  // fills the list (closed at once)
  TNBForm& nb = Notebook();
  nb.TabbedNotebook1->setCurrentIndex(1);
  Activate(&nb);
  // The keys are pressed with the focus on the list, after its page is in front and the window is
  // active.
  nb.NetzAdr->setFocus();
  PressKey(&nb, Qt::Key_Insert, Qt::ShiftModifier);
  ASSERT_EQ(nb.NetzAdr->count(), 2);
  EXPECT_EQ(nb.NetzAdr->item(1)->text(), "0:0/0");
  nb.NetzAdr->setCurrentRow(1);
  nb.AdrEdit->setText("2:240/6");
  nb.NetzAdr->setFocus();
  // Row 1 was added as 0:0/0 and now takes 2:240/6 from the edit field. The delete key that
  // follows removes this same row, leaving one address and one domain.
  PressKey(&nb, Qt::Key_F2, Qt::ShiftModifier);
  EXPECT_EQ(nb.NetzAdr->item(1)->text(), "2:240/6");
  PressKey(&nb, Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(nb.NetzAdr->count(), 1);
  EXPECT_EQ(nb.DomainList.size(), 1);
  nb.hide();
}

TEST_F(NBFormTest, TheProgramsCharsetIsChosenOnThePageErweitert) {
  // Untouched, OK writes no charset key.
  Open([](QDialog& d) {
    EXPECT_EQ(Nb(d).ErweitertPage->Zeichensatz->currentText(), "CP1252");
    EXPECT_EQ(Nb(d).ErweitertPage->Zeichensatz->count(), 16);
    Nb(d).BitBtn2->click();
  });
  // CP1252 is shown although no key exists, so it comes from the default. Pressing OK must not
  // turn that default into a stored choice.
  EXPECT_FALSE(Ini().File().ValueExists("Optionen", "Zeichensatz"));
  Open([](QDialog& d) {
    Nb(d).ErweitertPage->Zeichensatz->setCurrentText("CP850");
    Nb(d).BitBtn2->click();
  });
  EXPECT_EQ(Ini().Zeichensatz(), "CP850");
  // Cancel writes nothing; the next opening shows what is stored.
  Open([](QDialog& d) {
    EXPECT_EQ(Nb(d).ErweitertPage->Zeichensatz->currentText(), "CP850");
    Nb(d).ErweitertPage->Zeichensatz->setCurrentText("UTF-8");
    Nb(d).BitBtn1->click();
  });
  EXPECT_EQ(Ini().Zeichensatz(), "CP850");
  // A name typed into the file that the program does not know shows the default.
  ASSERT_TRUE(Ini().SetZeichensatz("EBCDIC").Ok());
  // EBCDIC was written past the combo box, which offers no such entry; the box must fall back to
  // CP1252 and not show an empty or foreign text.
  Open([](QDialog& d) {
    EXPECT_EQ(Nb(d).ErweitertPage->Zeichensatz->currentText(), "CP1252");
    Nb(d).BitBtn1->click();
  });
}
