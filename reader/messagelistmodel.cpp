/*
 * Feeds the list view with one row per message and reads headers only for blocks of rows that are
 * asked for. Load walks the base for the numbers alone; painting an unread row notes its block,
 * and ReadPending reads it once events run. ReadRows opens a base for that, and ReadBlock fills in
 * the lines and inserts child rows for replies. Rows and number table must always have the same
 * length, as row i is position i + 1. A generation counter, raised by Load and Clear, keeps a read
 * that had to wait from writing into rows of a later loading.
 */
#include "reader/messagelistmodel.h"

#include <QMetaObject>
#include <algorithm>

#include "msgbase/core/messagetext.h"
#include "msgbase/core/msgbase.h"
#include "platform/text1252.h"
#include "reader/linerules.h"
#include "reader/msgnumbertable.h"

namespace {

// Headers are read in blocks of this many rows.
constexpr int kBlockRows = 64;
// A walk that never ends (a damaged base) stops here, far above what any
// format holds.
constexpr size_t kMaxMessages = size_t{1} << 24;

// Child rows have the row of their message + 1 as internal id; message
// rows have 0.
constexpr quintptr kMessageRow = 0;

}  // namespace

// Needs an open base; Load calls it under the lock. A cursor that still says 1 on the second
// message has its header read and then gives 2. Numbers of 0 or below are left out.
std::vector<int32_t> ListMessageNumbers(TMsgBase& base) {
  std::vector<int32_t> numbers;
  int32_t previous = 0;
  base.SeekFrom(1);
  while (base.Found() && numbers.size() < kMaxMessages) {
    int32_t number = base.GetMsgNumber();
    // A cursor that knows its number only from the header read last gives
    // the one before again: then the header tells.
    if (number <= previous) {
      base.ReadHeader();
      number = base.GetMsgNumber();
    }
    if (number > 0) numbers.push_back(number);
    previous = number;
    base.SeekNext();
  }
  return numbers;
}

// The table is held by reference and must outlive the model. The opener may be empty; then rows
// show only their numbers.
TMessageListModel::TMessageListModel(TMsgNumberTable& numbers, Opener open, QObject* parent)
    : QAbstractItemModel(parent), numbers_(numbers), open_(std::move(open)) {}

void TMessageListModel::Load(TMsgBase& base) {
  beginResetModel();
  ++generation_;
  // Numbers, count and highest number are taken under one lock, so they describe the same state
  // and Changed can compare against them later.
  base.LockBase();
  numbers_.Assign(ListMessageNumbers(base));
  loadedCount_ = base.CountMessages();
  loadedHigh_ = base.GetHighMsgNumber();
  base.UnlockBase();
  // All rows start unread and without a child, whatever was known before.
  rows_.assign(numbers_.Count(), Row{});
  // A ReadPending that is still queued does no harm: it finds the set empty or holding only blocks
  // of the new rows.
  pendingBlocks_.clear();
  endResetModel();
}

void TMessageListModel::Clear() {
  beginResetModel();
  ++generation_;
  numbers_.Assign({});
  rows_.clear();
  pendingBlocks_.clear();
  loadedCount_ = 0;
  loadedHigh_ = 0;
  endResetModel();
}

bool TMessageListModel::Changed(TMsgBase& base) {
  // Both values are needed: if one message goes and one comes, the count stays at 250, but the
  // highest number rises to 251.
  return base.CountMessages() != loadedCount_ || base.GetHighMsgNumber() != loadedHigh_;
}

void TMessageListModel::SetLastRead(int32_t lastRead) {
  if (lastRead == lastRead_) return;
  // Only the messages between the old and the new pointer change their
  // look: telling the view of every row costs a walk over all of them.
  const std::vector<int32_t>& numbers = numbers_.Numbers();
  const int32_t low = std::min(lastRead, lastRead_), high = std::max(lastRead, lastRead_);
  // Set before the signals, because the view asks for the unread role in answer to them.
  lastRead_ = lastRead;
  // Finds the numbers above low and up to high, which needs the table in ascending order. With
  // messages 1 to 5 and the pointer going from 3 to 5, these are rows 3 and 4.
  const auto first = std::upper_bound(numbers.begin(), numbers.end(), low);
  const auto end = std::upper_bound(first, numbers.end(), high);
  if (first == end || rows_.size() != numbers.size()) return;
  const int firstRow = static_cast<int>(first - numbers.begin());
  const int lastRow = static_cast<int>(end - numbers.begin()) - 1;
  emit dataChanged(index(firstRow, 0), index(lastRow, 0));
  // Child lines of those messages follow their message.
  for (int row = firstRow; row <= lastRow; ++row) {
    if (rows_[static_cast<size_t>(row)].ChildShown) {
      const QModelIndex child = index(0, 0, index(row, 0));
      emit dataChanged(child, child);
    }
  }
}

// Rows out of range are cut off, so a block may reach past the end; an empty list gives last = -1
// and nothing happens. The base is opened only if at least one row is unread.
void TMessageListModel::ReadRows(int first, int last) {
  first = std::max(first, 0);
  last = std::min(last, static_cast<int>(rows_.size()) - 1);
  bool needed = false;
  for (int row = first; row <= last && !needed; ++row)
    needed = !rows_[static_cast<size_t>(row)].Read;
  if (!needed) return;
  const uint64_t generation = generation_;
  std::unique_ptr<TMsgBase> base = open_ ? open_() : nullptr;
  if (!base) return;
  // Waiting for the lock lets other events run; one of them may have read
  // the area anew.
  base->LockBase();
  // After a new loading the row numbers could mean other messages or lie past the end, so this
  // read is dropped.
  if (generation == generation_) {
    ReadBlock(*base, first, last);
    // The signal is queued so that this base is unlocked and closed before a receiver reads the
    // area anew.
    if (Changed(*base))
      QMetaObject::invokeMethod(this, &TMessageListModel::baseChanged, Qt::QueuedConnection);
  }
  base->UnlockBase();
  base->CloseBase();
}

// The header of the message must have been read last, as names, subject and charset all come from
// the base's current header.
QString TMessageListModel::ListLine(TMsgBase& base, int32_t number) const {
  // One call after the other, in this order.
  const std::string from = base.GetFromName();
  const std::string to = base.GetToName();
  const std::string subject = base.GetSubject();
  const Charset charset = HeaderCharset(base, charsets_);
  return MessageListLine(number, FromCharset(charset, from), FromCharset(charset, to),
                         FromCharset(charset, subject));
}

void TMessageListModel::ReadBlock(TMsgBase& base, int first, int last) {
  std::vector<int> withChild;
  for (int i = first; i <= last; ++i) {
    Row& row = rows_[static_cast<size_t>(i)];
    if (row.Read) continue;
    // Marked before reading, so a message that cannot be found is not sought again at every
    // painting.
    row.Read = true;
    const int32_t number = numbers_[static_cast<size_t>(i) + 1];
    base.SeekFrom(number);
    if (!base.Found()) {
      row.Line = MessageListLine(number, {}, {}, {});
      continue;
    }
    base.ReadHeader();
    row.Line = ListLine(base, number);
    // Taken before the next seek, which moves the cursor to another message.
    const int32_t replyTo = base.GetReplyTo();
    if (replyTo == 0) continue;
    // A link to a message that is gone shows the next one, as seeking does.
    base.SeekFrom(replyTo);
    if (!base.Found()) continue;
    base.ReadHeader();
    const int32_t repliedTo = base.GetMsgNumber();
    if (repliedTo <= 0) continue;
    // The number found is kept, not the link: a reply to 3, with 3 gone, stores 4, which is also
    // what selecting the child line gives.
    row.ChildNumber = repliedTo;
    row.ChildLine = ListLine(base, repliedTo);
    withChild.push_back(i);
  }
  emit dataChanged(index(first, 0), index(last, 0));
  // Until beginInsertRows the view must be told of no child, so ChildShown is set only between the
  // two calls. rowCount and index go by that flag, not by ChildNumber.
  for (int i : withChild) {
    beginInsertRows(index(i, 0), 0, 0);
    rows_[static_cast<size_t>(i)].ChildShown = true;
    endInsertRows();
  }
}

void TMessageListModel::ReadPending() {
  // Reset first, and the set moved away, so that blocks asked for during the reads below are
  // queued for another round.
  readQueued_ = false;
  const std::set<int> blocks = std::move(pendingBlocks_);
  pendingBlocks_.clear();
  // Block 2, for example, is rows 128 to 191.
  for (int block : blocks) ReadRows(block * kBlockRows, block * kBlockRows + kBlockRows - 1);
}

// Reads at once and does not wait for events: row 70 brings in rows 64 to 127. If no base opens,
// the line has only the number.
QString TMessageListModel::Line(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return QString();
  const int block = row / kBlockRows;
  ReadRows(block * kBlockRows, block * kBlockRows + kBlockRows - 1);
  return data(index(row, 0)).toString();
}

QString TMessageListModel::ChildLine(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return QString();
  // Called for its reading alone; the child line is known only once the block has been read.
  Line(row);
  return rows_[static_cast<size_t>(row)].ChildLine;
}

int32_t TMessageListModel::NumberAt(const QModelIndex& index) const {
  if (!index.isValid()) return 0;
  // Table positions start at 1. For a child line the id leads back to the row: id 2 is the child
  // of row 1.
  if (index.internalId() == kMessageRow) return numbers_[static_cast<size_t>(index.row()) + 1];
  return rows_[static_cast<size_t>(index.internalId() - 1)].ChildNumber;
}

int TMessageListModel::RowFrom(int32_t n) const {
  // Position 0 means that no message has number n or a higher one, and becomes row -1.
  const size_t p = numbers_.PositionFrom(n);
  return p == 0 ? -1 : static_cast<int>(p) - 1;
}

QModelIndex TMessageListModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return QModelIndex();
  if (!parent.isValid()) {
    return row < static_cast<int>(rows_.size()) ? createIndex(row, 0, kMessageRow) : QModelIndex();
  }
  // A child line has no children, and a message has at most one, in row 0.
  if (parent.internalId() != kMessageRow || row != 0) return QModelIndex();
  const size_t message = static_cast<size_t>(parent.row());
  if (message >= rows_.size() || !rows_[message].ChildShown) return QModelIndex();
  return createIndex(0, 0, static_cast<quintptr>(message) + 1);
}

QModelIndex TMessageListModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == kMessageRow) return QModelIndex();
  return createIndex(static_cast<int>(child.internalId() - 1), 0, kMessageRow);
}

int TMessageListModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return static_cast<int>(rows_.size());
  if (parent.internalId() != kMessageRow) return 0;
  return rows_[static_cast<size_t>(parent.row())].ChildShown ? 1 : 0;
}

int TMessageListModel::columnCount(const QModelIndex& /*parent*/) const { return 1; }

bool TMessageListModel::hasChildren(const QModelIndex& parent) const {
  return rowCount(parent) > 0;
}

Qt::ItemFlags TMessageListModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.internalId() != kMessageRow) flags |= Qt::ItemNeverHasChildren;
  return flags;
}

QVariant TMessageListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  const bool child = index.internalId() != kMessageRow;
  const size_t message =
      child ? static_cast<size_t>(index.internalId() - 1) : static_cast<size_t>(index.row());
  if (message >= rows_.size()) return QVariant();
  const Row& row = rows_[message];
  // For a child line this is the number of the replied-to message, not of the message it stands
  // under.
  const int32_t number = NumberAt(index);
  switch (role) {
    case Qt::DisplayRole:
      if (child) return row.ChildLine;
      if (row.Read) return row.Line;
      // The view asks while it paints: the block is read right after, and
      // until then the row shows its number.
      pendingBlocks_.insert(static_cast<int>(message) / kBlockRows);
      // One painting asks for many rows; the flag makes a single queued call serve them all.
      if (!readQueued_) {
        readQueued_ = true;
        QMetaObject::invokeMethod(const_cast<TMessageListModel*>(this),
                                  &TMessageListModel::ReadPending, Qt::QueuedConnection);
      }
      return MessageListLine(number, {}, {}, {});
    case NumberRole:
      return number;
    case UnreadRole:
      return number > lastRead_;
    default:
      return QVariant();
  }
}
