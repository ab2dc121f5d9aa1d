// The rows of the message list: every message of the open area, one row
// each in the order of the base, with the message it replies to as a child
// row. The numbers come from the base's index when the area is read
// (TMsgNumberTable); the headers are read only as rows come into view, a
// block at a time, and kept until the area is read again.
#pragma once

#include <QAbstractItemModel>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "msgbase/core/charsetkludge.h"

class TMsgBase;
class TMsgNumberTable;

class TMessageListModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  // Roles beside the text (Qt::DisplayRole).
  enum Role {
    NumberRole = Qt::UserRole + 1,  // the message number of the row (int)
    UnreadRole,                     // the message lies above the last-read pointer (bool)
  };
  // Opens the base for a block of headers without a word to the user;
  // null when it does not open now.
  using Opener = std::function<std::unique_ptr<TMsgBase>()>;

  TMessageListModel(TMsgNumberTable& numbers, Opener open, QObject* parent = nullptr);

  // Reads the numbers of every message from an open base (under its lock)
  // and forgets every header read before.
  void Load(TMsgBase& base);
  // No area: no rows.
  void Clear();
  // True when the base no longer holds what was loaded (another program
  // added or removed messages); the base is open.
  bool Changed(TMsgBase& base);

  // The headers of rows first .. last (0-based), read now when they were
  // not read yet; child rows found there are announced.
  void ReadRows(int first, int last);
  // The line of a message row, and of its child row ("" when it has none);
  // read now when needed.
  QString Line(int row);
  QString ChildLine(int row);
  // The number shown by an index (a message or a replied-to child row);
  // 0 for none.
  int32_t NumberAt(const QModelIndex& index) const;
  // The row of the first message whose number is at least n; -1 when none.
  int RowFrom(int32_t n) const;
  // The last-read pointer the unread role compares with.
  void SetLastRead(int32_t lastRead);
  // How the area's messages are read: the rows read from now on decode
  // names and subjects with the charset their header names (JAM, Squish),
  // else the area's.
  void SetCharsets(const CharsetChoice& charsets) { charsets_ = charsets; }
  const CharsetChoice& Charsets() const { return charsets_; }

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  // A block read found the base changed by another program.
  void baseChanged();

 private:
  struct Row {
    bool Read = false;
    bool ChildShown = false;  // the child row exists for the view
    int32_t ChildNumber = 0;  // 0: no child row
    QString Line;
    QString ChildLine;
  };
  void ReadBlock(TMsgBase& base, int first, int last);
  QString ListLine(TMsgBase& base, int32_t number) const;
  void ReadPending();

  TMsgNumberTable& numbers_;
  Opener open_;
  std::vector<Row> rows_;
  int32_t lastRead_ = 0;
  CharsetChoice charsets_;
  // What the base said when loaded: CountMessages and GetHighMsgNumber.
  int32_t loadedCount_ = 0;
  int32_t loadedHigh_ = 0;
  // Blocks asked for while the view painted, read right after it.
  mutable std::set<int> pendingBlocks_;
  mutable bool readQueued_ = false;
  // Counts the loads: a read that waited for the lock while the area was
  // read anew gives up.
  uint64_t generation_ = 0;
};

// The numbers of the messages of an open base in its order, by walking it
// from message 1 (headers are read only where the cursor alone does not
// give the number).
std::vector<int32_t> ListMessageNumbers(TMsgBase& base);
