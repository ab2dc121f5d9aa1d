/*
 * Offers a ThreadForest to Qt's views as a tree with one column. Assign fills lines_, unread_ and
 * rowInParent_, which run parallel to the forest's nodes: entry i of each belongs to node i. A
 * model index carries its node as internal id, from which parent, data and NumberAt find their way
 * back. Assign and Clear replace everything within a model reset, so indexes obtained earlier must
 * not be used afterwards.
 */
#include "reader/threadlistmodel.h"

#include <algorithm>

#include "platform/text1252.h"
#include "reader/linerules.h"
#include "reader/messagelistmodel.h"

TThreadListModel::TThreadListModel(QObject* parent) : QAbstractItemModel(parent) {}

void TThreadListModel::Assign(const std::vector<ThreadInput>& messages) {
  Assign(messages, BuildThreads(messages));
}

// The forest must be built from these same messages in the same order, since its node indexes are
// used on the tables made here.
void TThreadListModel::Assign(const std::vector<ThreadInput>& messages, ThreadForest forest) {
  beginResetModel();
  forest_ = std::move(forest);
  lines_.clear();
  unread_.clear();
  lines_.reserve(messages.size());
  for (const ThreadInput& m : messages) {
    lines_.push_back(MessageListLine(m.Number, FromCharset(m.Chrs, m.From),
                                     FromCharset(m.Chrs, m.To), FromCharset(m.Chrs, m.Subject)));
    unread_.push_back(m.Unread);
  }
  // A node's row is noted here so that IndexOfNode need not search the parent's children. For the
  // threads 2(4) and 1(3(5)) of messages 1 to 5, the roots are nodes 1 and 0, which gives {1, 0,
  // 0, 0, 0}.
  rowInParent_.assign(messages.size(), 0);
  for (size_t t = 0; t < forest_.Threads.size(); ++t) {
    rowInParent_[static_cast<size_t>(forest_.Threads[t].Root)] = static_cast<int>(t);
  }
  for (const ThreadNode& node : forest_.Nodes) {
    for (size_t i = 0; i < node.Children.size(); ++i) {
      rowInParent_[static_cast<size_t>(node.Children[i])] = static_cast<int>(i);
    }
  }
  built_ = true;
  endResetModel();
}

void TThreadListModel::Clear() {
  beginResetModel();
  forest_ = ThreadForest();
  lines_.clear();
  unread_.clear();
  rowInParent_.clear();
  built_ = false;
  endResetModel();
}

// Internal ids are node index + 1.
const ThreadNode* TThreadListModel::NodeOf(const QModelIndex& index) const {
  // Id 0 stands for no node, which is why ids are shifted by one.
  if (!index.isValid() || index.internalId() == 0) return nullptr;
  const size_t node = static_cast<size_t>(index.internalId() - 1);
  return node < forest_.Nodes.size() ? &forest_.Nodes[node] : nullptr;
}

QModelIndex TThreadListModel::IndexOfNode(int node) const {
  // A root's parent is negative and comes out as the invalid index, Qt's sign for the top level.
  if (node < 0 || static_cast<size_t>(node) >= forest_.Nodes.size()) return QModelIndex();
  return createIndex(rowInParent_[static_cast<size_t>(node)], 0, static_cast<quintptr>(node) + 1);
}

int32_t TThreadListModel::NumberAt(const QModelIndex& index) const {
  const ThreadNode* node = NodeOf(index);
  return node != nullptr ? node->Number : 0;
}

// A binary search, which depends on ascending numbers: with 1, 2 and 5, asking for 3 gives the row
// of 5, asking for 6 an invalid index.
QModelIndex TThreadListModel::IndexFrom(int32_t n) const {
  // The nodes are in number order.
  const auto at =
      std::lower_bound(forest_.Nodes.begin(), forest_.Nodes.end(), n,
                       [](const ThreadNode& node, int32_t v) { return node.Number < v; });
  return at == forest_.Nodes.end() ? QModelIndex()
                                   : IndexOfNode(static_cast<int>(at - forest_.Nodes.begin()));
}

QModelIndex TThreadListModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return QModelIndex();
  if (!parent.isValid()) {
    if (static_cast<size_t>(row) >= forest_.Threads.size()) return QModelIndex();
    return IndexOfNode(forest_.Threads[static_cast<size_t>(row)].Root);
  }
  const ThreadNode* node = NodeOf(parent);
  if (node == nullptr || static_cast<size_t>(row) >= node->Children.size()) return QModelIndex();
  return IndexOfNode(node->Children[static_cast<size_t>(row)]);
}

// The result has to equal the index that index() gave for the parent, row included; both get it
// from IndexOfNode.
QModelIndex TThreadListModel::parent(const QModelIndex& child) const {
  const ThreadNode* node = NodeOf(child);
  return node != nullptr ? IndexOfNode(node->Parent) : QModelIndex();
}

int TThreadListModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return static_cast<int>(forest_.Threads.size());
  const ThreadNode* node = NodeOf(parent);
  return node != nullptr ? static_cast<int>(node->Children.size()) : 0;
}

int TThreadListModel::columnCount(const QModelIndex& /*parent*/) const { return 1; }

Qt::ItemFlags TThreadListModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant TThreadListModel::data(const QModelIndex& index, int role) const {
  const ThreadNode* node = NodeOf(index);
  if (node == nullptr) return QVariant();
  const size_t at = static_cast<size_t>(index.internalId() - 1);
  switch (role) {
    case Qt::DisplayRole:
      return lines_[at];
    case Qt::FontRole: {
      // A thread with unread mail: its first message and every unread one.
      const bool threadUnread = forest_.Threads[static_cast<size_t>(node->Thread)].Unread;
      // The root stands for its whole thread: in 1(3(5)) with only 5 unread, 1 and 5 are bold and
      // 3 is not. Without a value the view keeps its own font.
      if (!(unread_[at] || (node->Parent < 0 && threadUnread))) return QVariant();
      QFont bold = font_;
      bold.setBold(true);
      return bold;
    }
    // The roles of TMessageListModel, so a reader of these roles need not know which model is in
    // the view.
    case TMessageListModel::NumberRole:
      return node->Number;
    case TMessageListModel::UnreadRole:
      return static_cast<bool>(unread_[at]);
    default:
      return QVariant();
  }
}
