/*
 * Builds or loads the nodelist index in a worker thread and hands it to the thread of the service.
 * Refresh decides whether work is needed and Start launches the worker, which reports back through
 * queued calls; the last of these runs Finish. The only data member the worker uses directly is
 * cancel_, so the others need no lock. Each build carries a number from generation_, by which
 * Finish recognizes an outdated result.
 */
#include "reader/nodelistservice.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "msgbase/core/fileio.h"
#include "nodelist/nodelist.h"
#include "platform/text1252.h"
#include "reader/program.h"

TNodelistService::TNodelistService(TProgram& program)
    : program_(program), cacheDir_(NodelistCacheDirFromEnvironment()) {}

TNodelistService::~TNodelistService() {
  // Set before Join, which would otherwise wait for the whole build. The join itself is needed
  // because destroying a joinable std::thread ends the program.
  cancel_ = true;
  Join();
}

void TNodelistService::Join() {
  if (worker_.joinable()) worker_.join();
}

std::string TNodelistService::ListDirectory() const {
  const std::string dir = program_.Ini().Nodeliste();
  if (dir.empty() || dir.front() == '/') return dir;
  // No separator is added, so ProgramDir has to end with a slash.
  return program_.ProgramDir + dir;
}

std::shared_ptr<const NodelistIndex> TNodelistService::Index() const { return index_; }

QString TNodelistService::Unavailable() const {
  if (index_) return QString();
  if (building_) {
    return QString("Die Nodeliste wird gerade eingelesen (%1 %); bitte gleich noch einmal.")
        .arg(percent_);
  }
  if (!error_.isEmpty()) return error_;
  return QString::fromUtf8("Keine Nodeliste eingestellt (Einstellungen, Seite „Erweitert“).");
}

// In doubt the answer is true: a failed scan leads to a build, which then reports the error. Files
// are compared by position, so both lists must be in the same order.
bool TNodelistService::Changed(const std::string& dir) const {
  if (!index_ || indexDir_ != dir) return true;
  std::vector<ListFileInfo> files;
  if (ScanListDirectory(dir, &files) != 0) return true;
  const std::vector<IndexedListFile> known = index_->Files();
  if (known.size() != files.size()) return true;
  for (size_t i = 0; i < files.size(); ++i) {
    if (!(known[i].File == files[i])) return true;
  }
  return false;
}

void TNodelistService::Refresh() {
  const std::string dir = ListDirectory();
  if (dir.empty()) {
    // No lists any more: nothing stays in use, and a running build goes.
    cancel_ = true;
    Join();
    // Join does not remove a Finish the worker has already queued; the new number makes that call
    // return without effect.
    ++generation_;
    building_ = false;
    index_.reset();
    indexDir_.clear();
    error_.clear();
    return;
  }
  if (building_) return;
  if (!Changed(dir)) return;
  Start(dir);
}

// The previous index goes out of use too. Without one Changed returns true, so the next Refresh
// tries again.
void TNodelistService::Fail(const QString& error) {
  index_.reset();
  indexDir_.clear();
  error_ = error;
  summary_ = error;
  emit finished();
}

void TNodelistService::Start(const std::string& dir) {
  Join();
  // What can be told at once is not left to the worker: a lookup then
  // says why at once.
  if (!DirectoryExists(dir)) {
    Fail(FromUtf8(NodelistResult::Failed(NodelistError::NoDirectory, dir).Message()));
    return;
  }
  const uint64_t generation = ++generation_;
  const std::string indexPath = NodelistIndexPath(cacheDir_, dir);
  cancel_ = false;
  building_ = true;
  percent_ = 0;
  worker_ = std::thread([this, generation, dir, indexPath] {
    NodelistBuildControl control;
    control.Cancel = &cancel_;
    int last = -1;
    control.Progress = [this, &last](int64_t done, int64_t total) {
      const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 100;
      // Only a new whole percent is posted: 150 of 1000 gives 15, and 155 gives 15 again and is
      // dropped.
      if (percent == last) return;
      last = percent;
      QMetaObject::invokeMethod(
          this,
          [this, percent] {
            percent_ = percent;
            emit progress(percent);
          },
          Qt::QueuedConnection);
    };
    auto index = std::make_shared<NodelistIndex>();
    const NodelistResult result = OpenNodelist(dir, indexPath, control, index.get());
    QString error, note;
    if (!result.Ok()) {
      error = FromUtf8(result.Message());
    } else {
      note = QString("Nodeliste: %1 Einträge").arg(index->Size());
      if (index->DamagedLines() != 0) {
        note +=
            QString::fromUtf8(", %1 beschädigte Zeilen übersprungen").arg(index->DamagedLines());
      }
      if (result.IndexWriteCode() != 0) note += "; " + FromUtf8(result.IndexWriteMessage());
    }
    QMetaObject::invokeMethod(
        this,
        [this, generation, dir, index, error, note] {
          Finish(generation, dir, index, error, note);
        },
        Qt::QueuedConnection);
  });
}

void TNodelistService::Finish(uint64_t generation, const std::string& dir,
                              std::shared_ptr<const NodelistIndex> index, QString error,
                              QString note) {
  // A build that was overtaken by a newer one (or by the setting's removal)
  // changes nothing.
  if (generation != generation_) return;
  // Short, as the worker posts Finish as its last step.
  Join();
  building_ = false;
  percent_ = 100;
  if (!error.isEmpty()) {
    Fail(error);
  } else {
    index_ = std::move(index);
    indexDir_ = dir;
    error_.clear();
    summary_ = note;
    emit finished();
  }
  // The setting changed while the build ran: the lists it names now.
  if (ListDirectory() != dir) Refresh();
}

void TNodelistService::WaitForBuild() {
  Join();
  // Delivers the queued progress and Finish calls now, without an event loop.
  QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}
