/*
 * Sets bold after the base class has filled the option, since that call may replace the font.
 */
#include "reader/bolddelegate.h"

void TBoldDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  if (index.data(role_).toBool()) option->font.setBold(true);
}
