/*
 * Plays the user on the area configuration dialog and checks what ends up in the area file. Most
 * tests pass a lambda to Run, which queues it, opens the dialog modally for one area and returns
 * the modal result; the others set widgets on the dialog directly. What was stored is then read
 * back through Areas(), and messages through the recorded list in Ui. Field contents survive from
 * one run to the next within a test, and several cases depend on that or guard against it.
 */
#include "reader/areakonfigform.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include "reader/areaform.h"
#include "msgbase/core/fileio.h"
#include "platform/colors.h"
#include "platform/forms.h"
#include "reader/uitestfixture.h"

namespace {

class AreaKonfigTest : public UiTest {
 protected:
  void SetUp() override {
    // The active area is written before StartProgram, so it is in place when the program comes up.
    // The areas in these tests count from 1.
    ASSERT_TRUE(Ini().SetAktiveArea(0).Ok());
    StartProgram(false);
  }
  TAreaKonfigForm& Dialog() { return *Program().AreaKonfigForm; }
  // Opens the dialog on area n as the area list does and lets the action
  // play the user.
  int Run(int n, int tag, ScriptedUiServices::ModalAction action) {
    // The action has to be queued before Run, because Run returns only after the dialog has
    // closed.
    Ui.AnswerModal(std::move(action));
    // Tag 0 means a new area, any other value an existing one: Run(3, 0, ...) opens area 3 as new,
    // Run(1, 1, ...) area 1 as existing. The difference shows at Cancel, which erases the section
    // of a new area only.
    return Dialog().Run(n, tag == 0 ? AreaEditMode::New : AreaEditMode::Existing);
  }
  static QColor Background(QWidget* w) { return w->palette().color(QPalette::Base); }
  // What every area needs before OK stores it: a kind and an own address.
  static void Complete(TAreaKonfigForm& d) {
    // Widgets can be set from code even while they are disabled, so this also serves the cases
    // with an empty or unknown type.
    d.AreaKindEchomail->setChecked(true);
    d.AreaAKA->setEditText("2:240/5");
  }
  // The warning OK gave last; "" when none.
  QString Refusal() {
    const ShownDialog* box = Ui.Last(ShownDialog::Message);
    // A message with another icon, such as the error after a failed write, counts as no refusal
    // and also gives "".
    return box != nullptr && box->Icon == MsgIcon::Warning ? box->Text : QString();
  }
};

}  // namespace

// The type must match exactly, letter case included: "Hudson" opens the fields and the number,
// "hudson" opens nothing.
TEST_F(AreaKonfigTest, TheTypeDecidesWhichFieldsAreOpen) {
  struct Case {
    const char* type;
    bool enabled;
    bool number;
  } cases[] = {{"", false, false},      {"*.MSG", true, false},  {"Squish", true, false},
               {"Jam", true, false},    {"Hudson", true, true},  {"Ezycom", true, true},
               {"hudson", false, false}, {"JAM", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Each case starts from an empty type, so fields opened by the case before cannot make the
    // next one pass.
    Dialog().BaseType->setEditText("");
    Dialog().FormActivate();  // a fresh dialog: everything closed
    // The text change alone has to open the fields; nothing else is called after it.
    Dialog().BaseType->setEditText(QString::fromUtf8(c.type));
    TAreaKonfigForm& d = Dialog();
    for (QWidget* field : std::initializer_list<QWidget*>{d.AreaName, d.AreaPath, d.Origin, d.AreaAKA}) {
      EXPECT_EQ(field->isEnabled(), c.enabled) << field->objectName().toStdString();
      // A closed field is gray as well as disabled, so colour and state have to change together.
      EXPECT_EQ(Background(field), c.enabled ? ColorFromValue(ColorWindow) : QColor(192, 192, 192));
    }
    EXPECT_EQ(d.Button1->isEnabled(), c.enabled);
    EXPECT_EQ(d.AreaKind->isEnabled(), c.enabled);
    // isVisibleTo tells whether the field would show once the dialog does. Plain isVisible is
    // false for every child of a hidden dialog.
    EXPECT_EQ(d.AreaNum->isVisibleTo(&d), c.number);
    EXPECT_EQ(d.Label2->isVisibleTo(&d), c.number);
  }
  // Going from Hudson to Squish hides the number again.
  Dialog().BaseType->setEditText("Hudson");
  Dialog().BaseType->setEditText("Squish");
  EXPECT_FALSE(Dialog().AreaNum->isVisibleTo(&Dialog()));
}

// The id is a type letter, the number where the type has one, and the path. Hudson pads the number
// to three digits and Ezycom to four: 5 with C:\MB gives H005C:\MB, 42 with D:\EZY gives
// E0042D:\EZY. *.MSG takes the letter F, the unknown Xyz gives X, and an empty type leaves the
// bare path.
TEST_F(AreaKonfigTest, OkBuildsTheAreaIdFromTypeNumberAndPath) {
  struct Case {
    const char* type;
    int number;
    const char* path;
    const char* full;
  } cases[] = {
      {"Hudson", 5, "C:\\MB", "H005C:\\MB"},     {"Hudson", 123, "C:\\MB", "H123C:\\MB"},
      {"Ezycom", 1010, "/ezy", "E1010/ezy"},     {"Ezycom", 42, "D:\\EZY", "E0042D:\\EZY"},
      {"Ezycom", 345, "/ezy", "E0345/ezy"},      {"*.MSG", 0, "C:\\NETMAIL", "FC:\\NETMAIL"},
      {"Squish", 0, "C:\\SQ\\AREA1", "SC:\\SQ\\AREA1"}, {"Jam", 7, "/jam/area1", "J/jam/area1"},
      {"", 0, "/leer", "/leer"},                 {"Xyz", 3, "/x", "X/x"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.full);
    // Every case is stored as a new area of its own, so no result can come from an earlier case.
    ++n;
    EXPECT_EQ(Run(n, 0,
                  [&c](QDialog& dialog) {
                    auto& d = static_cast<TAreaKonfigForm&>(dialog);
                    d.BaseType->setEditText(QString::fromUtf8(c.type));
                    // The type has to be set first because it decides the range of the number, and
                    // a spin box cuts a value to its range. Set while Hudson's limit still holds,
                    // the 1010 of the third case would become 200.
                    d.AreaNum->setValue(c.number);
                    d.AreaPath->setText(QString::fromUtf8(c.path));
                    Complete(d);
                    d.OKBtn->click();
                  }),
              mrOk);
    EXPECT_EQ(Areas().Full(n), c.full);
    // The number is stored even where the id leaves it out: Jam with 7 gives J/jam/area1, yet
    // AreaNr is 7.
    EXPECT_EQ(Areas().AreaNr(n), c.number);
  }
}

TEST_F(AreaKonfigTest, OkWritesAllEightKeys) {
  // The addresses must be in the ini before Run, since the dialog fills its list from there when
  // it opens.
  ASSERT_TRUE(Ini().WriteOwnAddresses({{"2:240/5", ""}, {"21:1/2", ""}}).Ok());
  Run(1, 0, [](QDialog& dialog) {
    auto& d = static_cast<TAreaKonfigForm&>(dialog);
    d.BaseType->setEditText("Ezycom");
    d.AreaName->setText(QString::fromUtf8("Grüße"));
    d.AreaNum->setValue(12);
    d.AreaPath->setText("/ezy");
    // Longer than an origin may be: 100 characters go in and the record below holds 80.
    d.Origin->setText(QString(100, 'o'));
    // A failed ASSERT leaves only this lambda, not the test. It stops before index 1 is chosen
    // from a list without a second entry.
    ASSERT_EQ(d.AreaAKA->count(), 2);
    d.AreaAKA->setCurrentIndex(1);
    d.AreaKindEchomail->setChecked(true);
    d.OKBtn->click();
  });
  // The 1 after the address is the kind, Echomail; the last value is the id built from Ezycom, 12
  // and /ezy.
  AreaRecord expected{"Grüße", "/ezy", 12, "Ezycom", std::string(80, 'o'), "21:1/2", 1, "E0012/ezy"};
  EXPECT_EQ(Areas().ReadArea(1), expected);
  // This fixes the names and the order of the keys. A key written without need, such as one for
  // the charset, would make it fail.
  EXPECT_EQ(Areas().File().ReadSection("Area1"),
            (std::vector<std::string>{"Name", "Path/File", "AreaNr", "BaseType", "Origin", "Adresse", "Kind", "Full"}));
}

TEST_F(AreaKonfigTest, OkNeedsAKindAndAnOwnAddress) {
  struct Case {
    const char* what;
    // The index of the radio button: -1 for none, 0 for Netmail, 1 for Echomail.
    int kind;
    const char* address;
    const char* refusal;  // "" when OK stores the area
  } cases[] = {
      {"no kind", -1, "2:240/5", "Bitte die Art der Area wählen: Netmail oder Echomail."},
      {"no address", 0, "  ", "Bitte die eigene Netzadresse für diese Area angeben."},
      {"both", 1, "2:240/5", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the last case, which expects no warning, would still find the one from the case
    // before.
    Ui.Shown.clear();
    const int result = Run(1, 0, [&c](QDialog& dialog) {
      auto& d = static_cast<TAreaKonfigForm&>(dialog);
      d.BaseType->setEditText("Jam");
      d.SetAreaKindIndex(c.kind);
      // Blanks alone count as no address: the second case enters two of them and is refused.
      d.AreaAKA->setEditText(c.address);
      d.OKBtn->click();
    });
    EXPECT_EQ(Refusal(), QString::fromUtf8(c.refusal));
    // Refused, the dialog stayed open until its close box.
    EXPECT_EQ(result, *c.refusal != '\0' ? mrCancel : mrOk);
    // A refused OK must not leave a half-filled area behind. All cases use area 1, so the one that
    // stores it has to come last.
    EXPECT_EQ(Areas().IsArea(1), *c.refusal == '\0');
  }
  EXPECT_EQ(Areas().Kind(1), 1);
}

TEST_F(AreaKonfigTest, TheNumberFollowsTheFormat) {
  Dialog().BaseType->setEditText("Hudson");
  EXPECT_EQ(Dialog().AreaNum->minimum(), 1);
  EXPECT_EQ(Dialog().AreaNum->maximum(), 200);
  Dialog().BaseType->setEditText("Ezycom");
  EXPECT_EQ(Dialog().AreaNum->minimum(), 1);
  EXPECT_EQ(Dialog().AreaNum->maximum(), 1024);

  // A stored Ezycom area 1010 shows as 1010, and OK keeps it.
  AddArea("Ezy", "Ezycom", "E1010/ezy", 1);
  // AddArea is given only name, type, id and kind. Path, number and address need keys of their
  // own, because OK builds the id anew from the fields instead of keeping the stored one.
  ASSERT_TRUE(Areas().SetPathFile(1, "/ezy").Ok());
  ASSERT_TRUE(Areas().SetAreaNr(1, 1010).Ok());
  ASSERT_TRUE(Areas().SetAdresse(1, "2:240/5").Ok());
  Run(1, 1, [](QDialog& dialog) {
    auto& d = static_cast<TAreaKonfigForm&>(dialog);
    EXPECT_EQ(d.AreaNum->value(), 1010);
    d.OKBtn->click();
  });
  EXPECT_EQ(Areas().AreaNr(1), 1010);
  EXPECT_EQ(Areas().Full(1), "E1010/ezy");

  // A stored Hudson board 250 that no board can be: OK does not move the
  // area to another board unasked.
  AddArea("Hud", "Hudson", "H250/hmb", 1);
  ASSERT_TRUE(Areas().SetPathFile(2, "/hmb").Ok());
  ASSERT_TRUE(Areas().SetAreaNr(2, 250).Ok());
  ResetActiveForm();  // the dialog comes up anew
  ASSERT_TRUE(Areas().SetAdresse(2, "2:240/5").Ok());
  Run(2, 1, [this](QDialog& dialog) {
    auto& d = static_cast<TAreaKonfigForm&>(dialog);
    d.OKBtn->click();
    // With a maximum of 200 the spin box cannot show the stored 250. Storing what it shows instead
    // would turn the area into another board, so OK asks first. The warning is read while the
    // dialog is still open.
    EXPECT_EQ(Refusal(), QString::fromUtf8("Die gespeicherte Nummer passt nicht zu Hudson: bitte "
                                           "eine Nummer von 1 bis 200 wählen."));
    EXPECT_EQ(d.result(), mrNone);
    // A number chosen by hand lifts the refusal: 20 is padded to three digits and the id becomes
    // H020/hmb.
    d.AreaNum->setValue(20);
    d.OKBtn->click();
  });
  EXPECT_EQ(Areas().Full(2), "H020/hmb");
}

// Kind 2 has no radio button, so neither is checked. A new area would be refused in that state,
// but here OK goes through, changes the name and leaves the 2 in place.
TEST_F(AreaKonfigTest, AnAreaThatTakesNoMessagesKeepsItsKind) {
  AddArea("Bad", "Squish", "S/sq/bad", 2);
  ASSERT_TRUE(Areas().SetAdresse(1, "2:240/5").Ok());
  Run(1, 1, [](QDialog& dialog) {
    auto& d = static_cast<TAreaKonfigForm&>(dialog);
    EXPECT_FALSE(d.AreaKindNetmail->isChecked());
    EXPECT_FALSE(d.AreaKindEchomail->isChecked());
    d.AreaName->setText("Bad Area");
    d.OKBtn->click();
  });
  EXPECT_EQ(Areas().Kind(1), 2);
  EXPECT_EQ(Areas().Name(1), "Bad Area");
}

TEST_F(AreaKonfigTest, EscapeCancelsAsTheCancelButtonDoes) {
  // Puts a section into the file beforehand, so that its removal can be seen.
  ASSERT_TRUE(Areas().File().WriteString("Area4", "Name", "Rest").Ok());
  const int result = Run(4, 0, [](QDialog& dialog) {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key at once, so the dialog has dealt with it before the action
    // returns.
    QApplication::sendEvent(&dialog, &escape);
  });
  EXPECT_EQ(result, mrCancel);
  // The result alone would not tell Escape from the close box, which also gives mrCancel but
  // erases nothing. The missing section shows that Escape did the work of the Cancel button.
  EXPECT_FALSE(Areas().File().SectionExists("Area4"));
}

TEST_F(AreaKonfigTest, CancelRemovesTheSectionOfANewAreaOnly) {
  ASSERT_TRUE(Areas().File().WriteString("Area3", "Name", "Rest").Ok());
  EXPECT_EQ(Run(3, 0, [](QDialog& d) { static_cast<TAreaKonfigForm&>(d).CancelBtn->click(); }), mrCancel);
  EXPECT_FALSE(Areas().File().SectionExists("Area3"));

  AddArea("Alt", "Squish", "S/sq/alt", 1);
  // For an existing area the same button must leave the section alone, or backing out of a change
  // would delete the area.
  EXPECT_EQ(Run(1, 1, [](QDialog& d) { static_cast<TAreaKonfigForm&>(d).CancelBtn->click(); }), mrCancel);
  EXPECT_EQ(Areas().Name(1), "Alt");
  // The close box: Cancel without the button's handler, nothing erased.
  ASSERT_TRUE(Areas().File().WriteString("Area2", "Name", "Rest").Ok());
  // The empty action presses nothing and leaves the dialog open; the scripted services then end it
  // with mrCancel.
  EXPECT_EQ(Run(2, 0, [](QDialog&) {}), mrCancel);
  EXPECT_TRUE(Areas().File().SectionExists("Area2"));
}

TEST_F(AreaKonfigTest, OwnAddressesAreOfferedOnceEach) {
  ASSERT_TRUE(Ini().WriteOwnAddresses({{"", "a"}, {"2:240/5.1", "fidonet"}, {"", "b"}}).Ok());
  // Each activation must rebuild the list and not append to it: after three of them there is still
  // one entry. The two entries without an address are left out.
  for (int i = 0; i < 3; ++i) Dialog().FormActivate();
  ASSERT_EQ(Dialog().AreaAKA->count(), 1);
  EXPECT_EQ(Dialog().AreaAKA->itemText(0), "2:240/5.1");
}

TEST_F(AreaKonfigTest, AnExistingAreaShowsItsValuesAndANewAreaKeepsThem) {
  // The id says /HMB while the path key set below says /hmb. The dialog has to show the key, and
  // the id of area 2 at the end is built from it.
  AddArea("Netz", "Hudson", "H007/HMB", 0);
  AreaFile areas = Areas();
  ASSERT_TRUE(areas.SetPathFile(1, "/hmb").Ok());
  ASSERT_TRUE(areas.SetAreaNr(1, 7).Ok());
  ASSERT_TRUE(areas.SetOrigin(1, "Mein Origin").Ok());
  ASSERT_TRUE(areas.SetAdresse(1, "2:240/5").Ok());
  Run(1, 1, [](QDialog& dialog) {
    auto& d = static_cast<TAreaKonfigForm&>(dialog);
    EXPECT_EQ(d.AreaName->text(), "Netz");
    EXPECT_EQ(d.AreaPath->text(), "/hmb");
    EXPECT_EQ(d.AreaNum->value(), 7);
    EXPECT_EQ(d.BaseType->currentText(), "Hudson");
    EXPECT_EQ(d.Origin->text(), "Mein Origin");
    EXPECT_EQ(d.AreaAKA->currentText(), "2:240/5");
    EXPECT_EQ(d.AreaKindIndex(), 0);
    EXPECT_TRUE(d.AreaNum->isVisibleTo(&d));
    d.CancelBtn->click();
  });
  // A new area starts with what the dialog showed last, here area 1. Kind and address carry over
  // too, so OK has nothing to refuse although nothing was entered.
  Run(2, 0, [](QDialog& dialog) {
    auto& d = static_cast<TAreaKonfigForm&>(dialog);
    EXPECT_EQ(d.AreaName->text(), "Netz");
    EXPECT_EQ(d.AreaNum->value(), 7);
    EXPECT_EQ(d.AreaAKA->currentText(), "2:240/5");
    EXPECT_TRUE(d.AreaName->isEnabled());
    d.OKBtn->click();
  });
  EXPECT_EQ(Areas().Full(2), "H007/hmb");
}

TEST_F(AreaKonfigTest, TheDotButtonCutsTheChosenFile) {
  struct Case {
    const char* type;
    const char* chosen;
    const char* path;
  } cases[] = {
      {"Squish", "/sq/area1.sqd", "/sq/area1"},  {"*.MSG", "/fido/net/1.msg", "/fido/net"},
      {"Hudson", "/hmb/MSGINFO.BBS", "/hmb"},    {"Ezycom", "/ezy/area1/MsgH001.BBS", "/ezy/area1"},
      {"Jam", "/jam/a.b/area", "/jam/a.b/area"}, {"Jam", "/Jam/Area.JHR", "/Jam/Area"},
      {"Xyz", "kein-punkt", "kein-punkt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    Dialog().BaseType->setEditText(QString::fromUtf8(c.type));
    // The answer has to be queued before the click, which asks for the file and uses it at once.
    Ui.AnswerFile(QString::fromUtf8(c.chosen));
    Dialog().Button1Click();
    EXPECT_EQ(Dialog().AreaPath->text(), QString::fromUtf8(c.path));
    const ShownDialog* shown = Ui.Last(ShownDialog::OpenFile);
    EXPECT_EQ(shown->Title, QString::fromUtf8("Pfad/Datei der Area auswählen"));
    EXPECT_EQ(shown->FileOptions.FileName, "*.*");
    EXPECT_TRUE(shown->FileOptions.MultiSelect);
  }
  // A cancelled file dialog must not empty the path; it keeps the value from the last case.
  Ui.CancelFile();
  Dialog().Button1Click();
  EXPECT_EQ(Dialog().AreaPath->text(), "kein-punkt");
}

TEST_F(AreaKonfigTest, ThePathKeepsItsLetterCase) {
  // Linux file names are case-sensitive: the stored path must name what the
  // user typed, also for a base that does not exist yet.
  const int result = Run(1, 0, [](QDialog& dialog) {
    auto& d = static_cast<TAreaKonfigForm&>(dialog);
    d.BaseType->setEditText("Squish");
    d.AreaPath->setText(QString::fromUtf8("/home/müller/Fido/netmail"));
    // Read back before OK too, since letter case could be lost in the edit field as well as in
    // building the id.
    EXPECT_EQ(d.AreaPath->text(), QString::fromUtf8("/home/müller/Fido/netmail"));
    Complete(d);
    d.OKBtn->click();
  });
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(Areas().Full(1), "S/home/müller/Fido/netmail");
}

TEST_F(AreaKonfigTest, AFailedWriteKeepsTheDialogOpen) {
  // A directory where the area file should be: it cannot be written.
  ASSERT_TRUE(ForceDirectory(Dir.File("AREAS.VNL")));
  const int result = Run(1, 0, [](QDialog& dialog) {
    auto& d = static_cast<TAreaKonfigForm&>(dialog);
    d.BaseType->setEditText("Jam");
    Complete(d);
    d.OKBtn->click();
    // A dialog that had closed with OK would have mrOk here; mrNone means it is still waiting and
    // the input is not lost.
    EXPECT_EQ(d.result(), mrNone);
    // Cancel must still close the dialog while the area file cannot be written, or there would be
    // no way out.
    d.CancelBtn->click();
  });
  EXPECT_EQ(result, mrCancel);
  const ShownDialog* error = Ui.Last(ShownDialog::Message);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->Icon, MsgIcon::Error);
  EXPECT_TRUE(error->Text.startsWith("Kann nicht nach ")) << error->Text.toStdString();
}

TEST_F(AreaKonfigTest, TheAreasCharsetAndWhetherItsMessagesNameTheirOwn) {
  Run(1, 0, [](QDialog& dialog) {
    auto& d = static_cast<TAreaKonfigForm&>(dialog);
    d.BaseType->setEditText("Jam");
    EXPECT_TRUE(d.Zeichensatz->isEnabled());
    EXPECT_EQ(d.Zeichensatz->currentText(), "wie im Programm");
    EXPECT_EQ(d.Zeichensatz->count(), 17);
    EXPECT_FALSE(d.ChrsIgnorieren->isChecked());
    EXPECT_EQ(d.ChrsIgnorieren->text(), "CHRS-Angaben ignorieren");
    Complete(d);
    d.OKBtn->click();
  });
  // Not chosen: no key of its own.
  EXPECT_EQ(Areas().CharsetSetting(1), AreaCharsetSetting{});
  // The same eight keys as for any area; a charset key is added only for a choice that differs
  // from the default.
  EXPECT_EQ(Areas().AreaKeys(1).size(), 8u);

  Run(1, 1, [](QDialog& dialog) {
    auto& d = static_cast<TAreaKonfigForm&>(dialog);
    d.Zeichensatz->setCurrentText("CP437");
    d.ChrsIgnorieren->setChecked(true);
    d.OKBtn->click();
  });
  EXPECT_EQ(Areas().CharsetSetting(1), (AreaCharsetSetting{"CP437", true}));
  Run(1, 1, [](QDialog& dialog) {
    auto& d = static_cast<TAreaKonfigForm&>(dialog);
    EXPECT_EQ(d.Zeichensatz->currentText(), "CP437");
    EXPECT_TRUE(d.ChrsIgnorieren->isChecked());
    // Index 0 is "wie im Programm". Choosing it and clearing the box must bring back the default
    // setting.
    d.Zeichensatz->setCurrentIndex(0);
    d.ChrsIgnorieren->setChecked(false);
    d.OKBtn->click();
  });
  EXPECT_EQ(Areas().CharsetSetting(1), AreaCharsetSetting{});
  // Without a type the choice is closed like the other fields.
  Run(2, 0, [](QDialog& dialog) {
    auto& d = static_cast<TAreaKonfigForm&>(dialog);
    d.BaseType->setEditText("Xyz");
    // Area 2 is new, so the fields come up as area 1 left them, with a known type. Activating
    // again with the unknown Xyz closes them.
    d.FormActivate();
    EXPECT_FALSE(d.Zeichensatz->isEnabled());
    EXPECT_FALSE(d.ChrsIgnorieren->isEnabled());
    d.CancelBtn->click();
  });
}
