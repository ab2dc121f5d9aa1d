// The recipient of a netmail while it is composed, in the header's fields:
// the name looked up in the nodelist (Strg+N, or the button beside the
// address field; an address without a name gives the name), short names of
// the address book expanded, the name field completed from the address
// book, and the own address chosen by the recipient's zone unless the user
// picked one. Whom a netmail went to is remembered in the address book.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

#include "msgbase/core/types.h"
#include "nodelist/nodeentry.h"

class QCompleter;
class QModelIndex;
class QStandardItemModel;
class TMainForm;
class TProgram;

class TRecipient : public QObject {
  Q_OBJECT
 public:
  explicit TRecipient(TMainForm& form);

  // The signals of the fields and the completer; once.
  void SetUp();
  // A composition into area n begins: the own addresses offered, the
  // completion loaded (netmail), or nothing of it (echomail).
  void Begin(int32_t area, bool netmail);

  // The lookup: a short name expands; else the typed name is looked up by
  // its sysop (one entry fills the address, several are offered, none is
  // said); without a name the address gives the name.
  void LookUp();
  // The name field holds a short name of the address book: its name and
  // address fill the fields. True when it did.
  bool ExpandShortName();
  // A netmail to name at address was saved at `when`.
  void Remember(const QString& name, const FidoAddress& address, UnixTime when);

 private:
  // The lookups once the index is there.
  void LookUpName(const QString& name);
  void LookUpAddress(const QString& text, bool quiet);
  // Takes an entry's sysop and address into the fields.
  void Take(const NodeEntry& utf8Entry);
  // The own addresses offered: the area's, then those of [Netze].
  void OfferOwnAddresses(int32_t area);
  // The own address that fits the recipient's address best, unless the
  // user picked one.
  void FollowRecipientAddress();
  void LoadCompletions();
  void TakeCompletion(const QModelIndex& index);
  void Tell(const QString& text);

  TMainForm& form_;
  TProgram& program_;
  QCompleter* completer_ = nullptr;
  QStandardItemModel* completions_ = nullptr;
  bool netmail_ = false;
  bool ownPicked_ = false;
  // The area's own address, as stored, and the user's own addresses, read
  // when composing began (not at every key in the address field).
  QString areaAddress_;
  std::vector<FidoAddress> ownAddresses_;
};
