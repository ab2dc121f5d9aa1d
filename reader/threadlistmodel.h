// The rows of the message list's view "Threads": a tree per thread, the
// threads ordered by their newest message (newest last), answers under the
// message they answer; threads with unread mail in bold.
#pragma once

#include <QAbstractItemModel>
#include <QFont>
#include <QString>
#include <cstdint>
#include <vector>

#include "msgbase/threads.h"

class TThreadListModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  explicit TThreadListModel(QObject* parent = nullptr);

  // The threads of these messages (in number order), their lines made.
  void Assign(const std::vector<ThreadInput>& messages);
  // The same with the threads built already (off the window's thread).
  void Assign(const std::vector<ThreadInput>& messages, ThreadForest forest);
  void Clear();
  // Since the last Assign (and no Clear).
  bool Built() const { return built_; }
  const ThreadForest& Forest() const { return forest_; }

  // The number of the message of an index, 0 for none.
  int32_t NumberAt(const QModelIndex& index) const;
  // The row of message n, else of the first message numbered above n
  // (in number order); invalid when none is.
  QModelIndex IndexFrom(int32_t n) const;
  // The view's font; unread threads are drawn in its bold form.
  void SetFont(const QFont& font) { font_ = font; }

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  const ThreadNode* NodeOf(const QModelIndex& index) const;
  QModelIndex IndexOfNode(int node) const;

  ThreadForest forest_;
  std::vector<QString> lines_;
  std::vector<bool> unread_;
  // The row of each node under its parent (threads: their order).
  std::vector<int> rowInParent_;
  QFont font_;
  bool built_ = false;
};
