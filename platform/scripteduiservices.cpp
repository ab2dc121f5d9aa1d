/*
 * Stands in for the user. A dialog call fills a ShownDialog, takes its answer from the front of
 * the queue for its kind, falls back to a closing answer when that queue is empty, and leaves the
 * entry in Shown. Tests must therefore queue answers before the call that uses them. Print jobs
 * draw on recording canvases that Printed keeps, and the query methods at the end only read Shown
 * and the queues.
 */
#include "platform/scripteduiservices.h"

#include <QDialog>
#include <QMetaObject>

#include "platform/forms.h"

namespace {

// The next answer of a dialog's queue: false when none is left or it is a
// cancel, else *value takes it.
template <class T>
bool TakeAnswer(std::deque<std::optional<T>>& answers, T* value) {
  // An empty queue and a queued cancel both return false and leave *value alone, so callers can
  // pass their in/out argument straight in. The cancel is still removed from the queue.
  if (answers.empty()) return false;
  // Read before pop_front, which destroys the front element.
  const bool given = answers.front().has_value();
  if (given) *value = *answers.front();
  answers.pop_front();
  return given;
}

}  // namespace

void ScriptedUiServices::AnswerModal(int result) { modals_.emplace_back(result); }

void ScriptedUiServices::AnswerModal(ModalAction action) { modals_.emplace_back(std::move(action)); }

int ScriptedUiServices::MessageBox(QWidget* owner, const QString& title, const QString& text,
                                   MsgButtons buttons, MsgIcon icon) {
  ShownDialog shown;
  shown.What = ShownDialog::Message;
  shown.Title = title;
  shown.Text = text;
  shown.Buttons = buttons;
  shown.Icon = icon;
  shown.HasOwner = owner != nullptr;
  if (!messages_.empty()) {
    shown.Result = messages_.front();
    messages_.pop_front();
  } else {
    // Ok and OkHelp both end at mrOk; the Help button is never the default answer.
    shown.Result = buttons == MsgButtons::YesNo ? mrNo
                   : buttons == MsgButtons::OkCancel ? mrCancel
                                                     : mrOk;
  }
  Shown.push_back(shown);
  return shown.Result;
}

int ScriptedUiServices::RunModal(QDialog& dialog) {
  ShownDialog shown;
  shown.What = ShownDialog::Modal;
  shown.Name = dialog.objectName().isEmpty() ? QString(dialog.metaObject()->className())
                                             : dialog.objectName();
  shown.HasOwner = dialog.parentWidget() != nullptr;
  // The entry goes in before the window runs, so dialogs opened by the action are listed after it.
  // An index is kept rather than a reference, because those later push_backs may move the vector's
  // elements.
  const size_t index = Shown.size();
  Shown.push_back(shown);

  std::variant<int, ModalAction> answer = mrNone;
  if (!modals_.empty()) {
    // Taken off the queue before the action runs, so a modal window opened from inside the action
    // gets the next answer and not this one again.
    answer = std::move(modals_.front());
    modals_.pop_front();
  }
  bool closed = false;
  // The flag tells whether the action closed the window itself, which the result alone cannot
  // show.
  QMetaObject::Connection connection =
      QObject::connect(&dialog, &QDialog::finished, [&closed] { closed = true; });
  // Clears the result of an earlier run, as the same dialog object may be run more than once.
  dialog.setResult(mrNone);
  // Other QDialogs fail the cast and skip this step.
  if (auto* form = dynamic_cast<TDialogForm*>(&dialog)) form->BeginScriptedRun();
  int result = mrCancel;
  if (const int* fixed = std::get_if<int>(&answer)) {
    // With an empty queue the answer is still mrNone, so this line also supplies the default: 0
    // becomes mrCancel (2), while a queued 6 stays 6.
    result = *fixed == mrNone ? mrCancel : *fixed;
    dialog.setResult(result);
  } else {
    std::get<ModalAction>(answer)(dialog);
    if (!closed) dialog.reject();
    result = dialog.result();
  }
  // The handler refers to the local flag. The dialog outlives this call, so a later finished
  // signal would otherwise write to a variable that is gone.
  QObject::disconnect(connection);
  Shown[index].Result = result;
  return result;
}

bool ScriptedUiServices::ChooseColor(QWidget* owner, int32_t* colour) {
  ShownDialog shown;
  shown.What = ShownDialog::Color;
  shown.HasOwner = owner != nullptr;
  // Saved before TakeAnswer, which overwrites *colour with the answer.
  shown.Colour = *colour;
  const bool confirmed = TakeAnswer(colours_, colour);
  shown.Result = confirmed ? mrOk : mrCancel;
  Shown.push_back(shown);
  return confirmed;
}

bool ScriptedUiServices::ChooseFont(QWidget* owner, FontSpec* font, const FontDialogOptions& options) {
  ShownDialog shown;
  shown.What = ShownDialog::Font;
  shown.HasOwner = owner != nullptr;
  shown.FontShown = *font;
  shown.FontOptions = options;
  const bool confirmed = TakeAnswer(fonts_, font);
  shown.Result = confirmed ? mrOk : mrCancel;
  Shown.push_back(shown);
  return confirmed;
}

bool ScriptedUiServices::ChooseOpenFile(QWidget* owner, const OpenFileOptions& options, QString* path) {
  QStringList files;
  // The call records the dialog, so no second entry is made here. An empty list counts as no
  // choice, which keeps front() off an empty list and *path unchanged.
  if (!ChooseOpenFiles(owner, options, &files) || files.isEmpty()) return false;
  *path = files.front();
  return true;
}

bool ScriptedUiServices::ChooseOpenFiles(QWidget* owner, const OpenFileOptions& options,
                                         QStringList* paths) {
  ShownDialog shown;
  shown.What = ShownDialog::OpenFile;
  shown.HasOwner = owner != nullptr;
  shown.Title = options.Title;
  shown.FileOptions = options;
  const bool confirmed = TakeAnswer(files_, paths);
  shown.Result = confirmed ? mrOk : mrCancel;
  Shown.push_back(shown);
  return confirmed;
}

bool ScriptedUiServices::ChooseDirectory(QWidget* owner, const QString& title, QString* directory) {
  ShownDialog shown;
  shown.What = ShownDialog::Directory;
  shown.HasOwner = owner != nullptr;
  shown.Title = title;
  shown.StartDirectory = *directory;
  const bool confirmed = TakeAnswer(directories_, directory);
  shown.Result = confirmed ? mrOk : mrCancel;
  Shown.push_back(shown);
  return confirmed;
}

bool ScriptedUiServices::RunPrintDialog(QWidget* owner) {
  ShownDialog shown;
  shown.What = ShownDialog::Print;
  shown.HasOwner = owner != nullptr;
  bool confirmed = false;
  // Plain bools are enough here, as there is no value to return: a queued false is the cancel, and
  // an empty queue gives the same.
  if (!prints_.empty()) {
    confirmed = prints_.front();
    prints_.pop_front();
  }
  shown.Result = confirmed ? mrOk : mrCancel;
  Shown.push_back(shown);
  return confirmed;
}

void ScriptedUiServices::RunPrinterSetup(QWidget* owner) {
  ShownDialog shown;
  shown.What = ShownDialog::PrinterSetup;
  shown.HasOwner = owner != nullptr;
  Shown.push_back(shown);
}

namespace {
class ScriptedPrintJob : public PrintJob {
 public:
  // The job shares the canvas with Printed, so ending the job does not destroy what was drawn.
  explicit ScriptedPrintJob(std::shared_ptr<RecordingCanvas> canvas) : canvas_(std::move(canvas)) {}
  Canvas& Page() override { return *canvas_; }
  void NewPage() override { canvas_->NewPage(); }

 private:
  std::shared_ptr<RecordingCanvas> canvas_;
};
}  // namespace

std::unique_ptr<PrintJob> ScriptedUiServices::BeginPrintJob() {
  auto canvas = std::make_shared<RecordingCanvas>(QRect(0, 0, 2480, 3508));
  // Read once as the job starts; a test must set PrintTextHeight before that, since later changes
  // do not reach this canvas.
  canvas->SetTextHeight(PrintTextHeight);
  Printed.push_back(canvas);
  return std::make_unique<ScriptedPrintJob>(canvas);
}

void ScriptedUiServices::ShowHelp(int context) {
  ShownDialog shown;
  shown.What = ShownDialog::Help;
  shown.Context = context;
  Shown.push_back(shown);
}

void ScriptedUiServices::PlaySound(const QString& path) {
  ShownDialog shown;
  shown.What = ShownDialog::Sound;
  shown.Text = path;
  Shown.push_back(shown);
}

int ScriptedUiServices::Count(ShownDialog::Kind kind) const {
  int count = 0;
  for (const ShownDialog& shown : Shown) count += shown.What == kind ? 1 : 0;
  return count;
}

const ShownDialog* ScriptedUiServices::Last(ShownDialog::Kind kind) const {
  for (auto it = Shown.rbegin(); it != Shown.rend(); ++it) {
    // The pointer leads into Shown, so it holds only until the next dialog is recorded, which may
    // move the elements.
    if (it->What == kind) return &*it;
  }
  return nullptr;
}

std::vector<ShownDialog> ScriptedUiServices::Messages() const {
  std::vector<ShownDialog> messages;
  for (const ShownDialog& shown : Shown) {
    if (shown.What == ShownDialog::Message) messages.push_back(shown);
  }
  return messages;
}

bool ScriptedUiServices::AllAnswersUsed() const {
  // Finds leftovers only: a question that got a default answer because its queue was empty does
  // not show here.
  return messages_.empty() && modals_.empty() && colours_.empty() && fonts_.empty() &&
         files_.empty() && directories_.empty() && prints_.empty();
}
