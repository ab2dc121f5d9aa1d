// Draws the rows of a list in bold where a role of the row says so (the
// areas with unread mail, the unread messages), in the list's own font.
#pragma once

#include <QStyledItemDelegate>

class TBoldDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  // role: a row whose data under this role is true is drawn bold.
  TBoldDelegate(int role, QObject* parent) : QStyledItemDelegate(parent), role_(role) {}

 public:
  // What the view draws a row with (public for the tests).
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  int role_;
};
