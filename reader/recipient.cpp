/*
 * Links the recipient and sender fields of the message editor with the address book, the nodelist
 * and the user's own addresses. SetUp connects the signals and needs the form's fields to exist;
 * Begin then prepares the fields for each message, and the automatic steps work for netmail alone.
 * A name or address found by any route is written into the fields, and the changed recipient
 * address in turn selects the sender address, until the user picks one. Address book, INI and area
 * file texts pass as UTF-8, while the address functions work in code page 1252.
 */
#include "reader/recipient.h"

#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStandardItemModel>

#include "config/addressbook.h"
#include "config/ownaddress.h"
#include "msgbase/core/address.h"
#include "nodelist/nodelist.h"
#include "platform/text1252.h"
#include "platform/uiservices.h"
#include "reader/mainform.h"
#include "reader/nodechoiceform.h"
#include "reader/nodelistservice.h"
#include "reader/program.h"

namespace {

// The roles of a completion: the name the field takes, and its address.
constexpr int kNameRole = Qt::UserRole;
// The list shows "Name  (Address)", but completion must match and insert the bare name; the
// address travels along for TakeCompletion.
constexpr int kAddressRole = Qt::UserRole + 1;

// False for 0:0/0 as well as for unreadable text, so callers can treat a zero address as none.
bool ParsedAddress(const QString& text, FidoAddress* address) {
  return TryParseNetAddress(ToCp1252(text.trimmed()), address) && !address->IsZero();
}

}  // namespace

TRecipient::TRecipient(TMainForm& form) : form_(form), program_(form.Program) {}

void TRecipient::SetUp() {
  completions_ = new QStandardItemModel(this);
  completer_ = new QCompleter(completions_, this);
  completer_->setCompletionRole(kNameRole);
  completer_->setCaseSensitivity(Qt::CaseInsensitive);
  completer_->setCompletionMode(QCompleter::PopupCompletion);
  // The overload with the index is needed: the text alone would not tell two entries of the same
  // name apart.
  connect(completer_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
          [this](const QModelIndex& index) { TakeCompletion(index); });

  connect(form_.AnNameEdit, &QLineEdit::editingFinished, this, [this] {
    if (netmail_ && form_.InEditMode()) ExpandShortName();
  });
  // An address typed without a name gives the name, where the list has it.
  connect(form_.AnAdressEdit, &QLineEdit::editingFinished, this, [this] {
    if (!netmail_ || !form_.InEditMode() || !form_.AnNameEdit->text().trimmed().isEmpty()) return;
    LookUpAddress(form_.AnAdressEdit->text(), true);
  });
  // textChanged also fires for setText, so an address from a completion or the nodelist moves the
  // sender address just as typing does.
  connect(form_.AnAdressEdit, &QLineEdit::textChanged, this, [this] {
    if (netmail_) FollowRecipientAddress();
  });
  connect(form_.VonAdressBox, &QComboBox::currentTextChanged, this,
          [this](const QString& text) { form_.VonAdressLabel->setText(text); });
  // activated comes from the user's choice alone, not from setCurrentIndex; otherwise
  // FollowRecipientAddress would switch itself off.
  connect(form_.VonAdressBox, qOverload<int>(&QComboBox::activated), this,
          [this] { ownPicked_ = true; });
}

// ownPicked_ is cleared first, or a choice made for the previous message would still block
// FollowRecipientAddress. That method also reads the area and own addresses, so OfferOwnAddresses
// has to run before it.
void TRecipient::Begin(int32_t area, bool netmail) {
  netmail_ = netmail;
  ownPicked_ = false;
  form_.AnNameEdit->setCompleter(netmail ? completer_ : nullptr);
  if (!netmail) return;
  LoadCompletions();
  OfferOwnAddresses(area);
  FollowRecipientAddress();
}

void TRecipient::OfferOwnAddresses(int32_t area) {
  QComboBox* box = form_.VonAdressBox;
  // Without the blocker, clearing and refilling would send passing values to VonAdressLabel.
  const QSignalBlocker blocker(box);
  box->clear();
  areaAddress_ = FromUtf8(program_.Areas().Adresse(area));
  if (!areaAddress_.isEmpty()) box->addItem(areaAddress_);
  ownAddresses_ = ParsedOwnAddresses(program_.Ini().OwnAddresses());
  for (const FidoAddress& own : ownAddresses_) {
    const QString text = FromCp1252(AddressToText(own));
    // The area's address is usually one of the user's own; an equal text is not listed twice.
    if (box->findText(text) < 0) box->addItem(text);
  }
  // An area without an address finds nothing, and index -1 leaves the box without a selection.
  box->setCurrentIndex(box->findText(areaAddress_));
}

void TRecipient::FollowRecipientAddress() {
  if (ownPicked_) return;
  FidoAddress recipient;
  // Runs at each keystroke, so a half-typed address is normal here and counts as no recipient.
  if (!ParsedAddress(form_.AnAdressEdit->text(), &recipient)) recipient = FidoAddress{};
  FidoAddress area;
  if (!ParsedAddress(areaAddress_, &area)) area = FidoAddress{};
  const FidoAddress chosen = ChooseOwnAddress(ownAddresses_, area, recipient);
  // Nothing fits: the area's address stays as stored, so that saving
  // tells what is wrong with it.
  const QString text = chosen.IsZero() ? areaAddress_ : FromCp1252(AddressToText(chosen));
  QComboBox* box = form_.VonAdressBox;
  int i = box->findText(text);
  // The chosen address can be spelt differently from the area's stored text and so be absent from
  // the box.
  if (i < 0 && !text.isEmpty()) {
    box->addItem(text);
    i = box->count() - 1;
  }
  box->setCurrentIndex(i);
  // Set directly, because the box sends no signal when its text stays the same, as after the
  // blocked filling in OfferOwnAddresses.
  form_.VonAdressLabel->setText(text);
}

void TRecipient::LoadCompletions() {
  if (completions_ == nullptr) return;
  completions_->clear();
  for (const AddressBookEntry& e : AddressBook::InDirectory(program_.ProgramDir).Complete("")) {
    // The model takes ownership of the item with appendRow, and clear() deletes it at the next
    // loading.
    auto* item = new QStandardItem(FromUtf8(e.Name + "  (" + e.Address + ")"));
    item->setData(FromUtf8(e.Name), kNameRole);
    item->setData(FromUtf8(e.Address), kAddressRole);
    completions_->appendRow(item);
  }
}

void TRecipient::TakeCompletion(const QModelIndex& index) {
  form_.AnNameEdit->setText(index.data(kNameRole).toString());
  form_.AnAdressEdit->setText(index.data(kAddressRole).toString());
}

// True means both fields were replaced from the address book; LookUp then leaves the nodelist
// alone.
bool TRecipient::ExpandShortName() {
  const QString typed = form_.AnNameEdit->text();
  if (typed.trimmed().isEmpty()) return false;
  const std::optional<AddressBookEntry> entry =
      AddressBook::InDirectory(program_.ProgramDir).ExpandShortName(ToUtf8(typed));
  if (!entry) return false;
  form_.AnNameEdit->setText(FromUtf8(entry->Name));
  form_.AnAdressEdit->setText(FromUtf8(entry->Address));
  return true;
}

void TRecipient::Tell(const QString& text) {
  program_.Ui.MessageBox(&form_, "Nodeliste", text, MsgButtons::Ok, MsgIcon::Information);
}

// The address book goes before the nodelist, and with both fields filled the name is searched, not
// the address.
void TRecipient::LookUp() {
  if (ExpandShortName()) return;
  const QString name = form_.AnNameEdit->text().trimmed();
  const QString address = form_.AnAdressEdit->text().trimmed();
  if (name.isEmpty() && address.isEmpty()) {
    Tell(
        QString::fromUtf8("Bitte einen Namen oder eine Adresse eingeben, die in der Nodeliste "
                          "gesucht werden soll."));
    return;
  }
  program_.Nodelist->Refresh();
  // LookUpName dereferences the index without a test of its own and relies on this one.
  if (!program_.Nodelist->Index()) {
    Tell(program_.Nodelist->Unavailable());
    return;
  }
  if (!name.isEmpty()) {
    LookUpName(name);
  } else {
    LookUpAddress(address, false);
  }
}

void TRecipient::LookUpName(const QString& name) {
  const std::vector<NodeEntry> found = FindTypedSysop(*program_.Nodelist->Index(), ToUtf8(name));
  if (found.empty()) {
    Tell(QString::fromUtf8("Nicht in der Nodeliste: ") + name);
    return;
  }
  std::vector<NodeEntry> entries;
  // Converted before the choice, since Take expects UTF-8 entries.
  for (const NodeEntry& e : found) entries.push_back(EntryInUtf8(e));
  if (entries.size() == 1) {
    Take(entries.front());
    return;
  }
  TNodeChoiceForm choice(&form_);
  choice.SetEntries(name, entries);
  if (program_.Ui.RunModal(choice) != mrOk) return;
  const int chosen = choice.Chosen();
  // The sign is tested before the cast, which would turn -1 into a huge index.
  if (chosen >= 0 && static_cast<size_t>(chosen) < entries.size()) {
    Take(entries[static_cast<size_t>(chosen)]);
  }
}

// quiet serves the automatic lookup on leaving the address field: a miss or a missing nodelist
// then passes without a box. The shared pointer keeps the index alive during the search.
void TRecipient::LookUpAddress(const QString& text, bool quiet) {
  std::shared_ptr<const NodelistIndex> index = program_.Nodelist->Index();
  FidoAddress address;
  if (!index || !ParsedAddress(text, &address)) {
    // Typed wrong: the address parser says how it is written.
    if (!quiet) ParseNetAddress(ToCp1252(text.trimmed()));
    return;
  }
  const std::optional<NodeEntry> entry = index->FindAddress(address);
  if (!entry) {
    if (!quiet) Tell(QString::fromUtf8("Nicht in der Nodeliste: ") + text.trimmed());
    return;
  }
  form_.AnNameEdit->setText(FromUtf8(EntryInUtf8(*entry).Sysop));
}

void TRecipient::Take(const NodeEntry& utf8Entry) {
  form_.AnNameEdit->setText(FromUtf8(utf8Entry.Sysop));
  form_.AnAdressEdit->setText(FromCp1252(AddressToText(utf8Entry.Address)));
}

// A failed write is shown here and goes no further; the caller gets no result to act on.
void TRecipient::Remember(const QString& name, const FidoAddress& address, UnixTime when) {
  const AddressBookResult result =
      AddressBook::InDirectory(program_.ProgramDir).Remember(ToUtf8(name), address, when);
  if (!result.Ok()) program_.Ui.ErrorDialog(&form_, FromUtf8(result.Message()));
}
