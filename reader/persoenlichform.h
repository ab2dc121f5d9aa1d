// "Persönliche Post": the unread messages addressed to the user that the
// start found in all areas (area, from, subject, date). A double click
// opens a message in its area.
#pragma once

#include <vector>

#include "config/catalogue.h"
#include "platform/forms.h"
#include "reader/unreadcounter.h"

class QTreeWidget;
class TProgram;

class TPersoenlichForm : public TWindowForm {
  Q_OBJECT
 public:
  // A window of its own that stays over owner (the main window) while both
  // are shown.
  TPersoenlichForm(TProgram& program, QWidget* owner);

  TProgram& Program;
  QTreeWidget* PostList = nullptr;

  // Lists the messages, in the order given.
  void Fill(const std::vector<PersonalMessage>& mail);
  // Opens the area of the selected row and shows its message there.
  void PostListDblClick();
  // In the lower right corner of the main window, on the screen: over its
  // text, not over the header of the shown message.
  void PlaceBeside(const QWidget& main);

 private:
  // The number the area of a message has in the areas of the area file
  // (the file may have changed since the search), 0 when it is gone.
  static int32_t AreaNumberOf(const PersonalMessage& message, const std::vector<AreaRecord>& areas);

  std::vector<PersonalMessage> mail_;
};
