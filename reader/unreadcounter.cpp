#include "reader/unreadcounter.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMetaObject>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "msgbase/core/msgbase.h"

namespace {

// A tosser writes a packet's messages one after the other; the area is
// counted again once its files were quiet this long.
constexpr int kSettleMs = 250;

}  // namespace

// What the worker found of one area.
struct TUnreadCounter::Result {
  std::string AreaId;
  bool Ok = false;
  AreaCount Count;
  std::vector<std::string> Paths;
};

// The thread that counts, with its queue. It touches nothing of the
// windows: its results reach the counter as events of the GUI thread.
struct TUnreadCounter::Worker {
  Worker(TUnreadCounter* owner, BaseFactory create) : owner_(owner), create_(std::move(create)) {}
  ~Worker() { Stop(); }

  // False when the area waits already (not yet begun).
  bool AddCount(const std::string& areaId) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (stop_ || !waiting_.insert(areaId).second) return false;
    jobs_.push_back(Job{false, areaId, {}, {}});
    Begin();
    return true;
  }

  bool AddPersonal(const std::vector<PersonalArea>& areas, const std::string& name) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (stop_) return false;
    jobs_.push_back(Job{true, {}, areas, name});
    Begin();
    return true;
  }

  // Drops every job not yet begun; how many.
  int Clear() {
    std::lock_guard<std::mutex> hold(mutex_);
    const int dropped = static_cast<int>(jobs_.size());
    jobs_.clear();
    waiting_.clear();
    return dropped;
  }

  void Stop() {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      stop_ = true;
      stopping_ = true;
      jobs_.clear();
      waiting_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

 private:
  struct Job {
    bool Personal = false;
    std::string AreaId;
    std::vector<PersonalArea> Areas;
    std::string Name;
  };

  // With the mutex held.
  void Begin() {
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    wake_.notify_one();
  }

  void Run() {
    for (;;) {
      Job job;
      {
        std::unique_lock<std::mutex> hold(mutex_);
        wake_.wait(hold, [this] { return stop_ || !jobs_.empty(); });
        if (stop_) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
        if (!job.Personal) waiting_.erase(job.AreaId);
      }
      TUnreadCounter* owner = owner_;
      if (job.Personal) {
        std::vector<PersonalMessage> found = Personal(job);
        QMetaObject::invokeMethod(
            owner, [owner, found = std::move(found)]() mutable { owner->TakePersonal(std::move(found)); },
            Qt::QueuedConnection);
      } else {
        Result result = Count(job.AreaId);
        QMetaObject::invokeMethod(
            owner, [owner, result = std::move(result)] { owner->Take(result); },
            Qt::QueuedConnection);
      }
    }
  }

  Result Count(const std::string& areaId) {
    Result result;
    result.AreaId = areaId;
    if (std::unique_ptr<TMsgBase> base = OpenBaseQuietly(areaId, create_)) {
      result.Count = CountAreaMessages(*base);
      base->CloseBase();
      result.Ok = true;
    }
    result.Paths = BaseWatchPaths(areaId);
    return result;
  }

  std::vector<PersonalMessage> Personal(const Job& job) {
    std::vector<PersonalMessage> found;
    for (const PersonalArea& area : job.Areas) {
      if (stopping_) break;
      std::unique_ptr<TMsgBase> base = OpenBaseQuietly(area.AreaId, create_);
      if (!base) continue;
      for (PersonalHit& hit : FindUnreadPersonal(*base, job.Name)) {
        found.push_back(PersonalMessage{area.Number, area.AreaId, std::move(hit)});
      }
      base->CloseBase();
    }
    return found;
  }

  TUnreadCounter* owner_;
  BaseFactory create_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::set<std::string> waiting_;
  bool stop_ = false;
  // Read by a long search between its areas.
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

TUnreadCounter::TUnreadCounter(BaseFactory create, QObject* parent)
    : QObject(parent), worker_(std::make_unique<Worker>(this, std::move(create))) {
  watcher_ = new QFileSystemWatcher(this);
  connect(watcher_, &QFileSystemWatcher::fileChanged, this, &TUnreadCounter::PathChanged);
  connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &TUnreadCounter::PathChanged);
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMs);
  connect(&settle_, &QTimer::timeout, this, &TUnreadCounter::Settled);
}

TUnreadCounter::~TUnreadCounter() { Stop(); }

void TUnreadCounter::Stop() {
  worker_->Stop();
  settle_.stop();
  changed_.clear();
  outstanding_ = 0;
}

void TUnreadCounter::SetAreas(const std::vector<std::string>& areaIds) {
  std::set<std::string> listed(areaIds.begin(), areaIds.end());
  listed.erase(std::string());
  for (const std::string& gone : listed_) {
    if (listed.count(gone) != 0) continue;
    Unwatch(gone);
    counts_.erase(gone);
    known_.erase(gone);
  }
  listed_ = std::move(listed);
  for (const std::string& areaId : areaIds) {
    if (!areaId.empty() && known_.count(areaId) == 0) Enqueue(areaId);
  }
}

void TUnreadCounter::Recount(const std::string& areaId) {
  if (listed_.count(areaId) != 0) Enqueue(areaId);
}

void TUnreadCounter::RecountAll() {
  for (const std::string& areaId : listed_) Enqueue(areaId);
}

void TUnreadCounter::Cancel() {
  const int dropped = worker_->Clear();
  outstanding_ -= dropped;
  asked_ -= dropped;
  Finished();
}

void TUnreadCounter::Enqueue(const std::string& areaId) {
  if (!worker_->AddCount(areaId)) return;
  if (outstanding_ == 0) done_ = asked_ = 0;
  ++outstanding_;
  ++asked_;
  emit progress(done_, asked_);
}

void TUnreadCounter::FindPersonal(const std::vector<PersonalArea>& areas, const std::string& name) {
  if (worker_->AddPersonal(areas, name)) ++outstanding_;
}

const AreaCount* TUnreadCounter::Find(const std::string& areaId) const {
  const auto found = counts_.find(areaId);
  return found == counts_.end() ? nullptr : &found->second;
}

bool TUnreadCounter::Idle() const {
  return outstanding_ == 0 && changed_.empty() && !settle_.isActive();
}

void TUnreadCounter::Take(const Result& result) {
  if (outstanding_ == 0) return;  // stopped meanwhile
  --outstanding_;
  ++done_;
  ++finished_;
  if (listed_.count(result.AreaId) != 0) {
    known_.insert(result.AreaId);
    if (result.Ok) {
      counts_[result.AreaId] = result.Count;
    } else {
      counts_.erase(result.AreaId);
    }
    Watch(result.AreaId, result.Paths);
    emit counted(result.AreaId);
  }
  Finished();
}

void TUnreadCounter::TakePersonal(std::vector<PersonalMessage> found) {
  if (outstanding_ == 0) return;
  --outstanding_;
  personal_ = std::move(found);
  emit personalFound();
  Finished();
}

void TUnreadCounter::Finished() {
  emit progress(done_, asked_);
  if (Idle()) emit idle();
}

void TUnreadCounter::Watch(const std::string& areaId, const std::vector<std::string>& paths) {
  std::set<QString> wanted;
  for (const std::string& path : paths) wanted.insert(QString::fromStdString(path));
  std::set<QString>& had = pathsOfArea_[areaId];
  for (const QString& path : had) {
    if (wanted.count(path) != 0) continue;
    std::set<std::string>& areas = areasOfPath_[path];
    areas.erase(areaId);
    if (areas.empty()) {
      areasOfPath_.erase(path);
      if (armed_.remove(path)) watcher_->removePath(path);
    }
  }
  for (const QString& path : wanted) {
    areasOfPath_[path].insert(areaId);
    // A path the watch lost (its file was replaced) is taken up again.
    if (!armed_.contains(path) && watcher_->addPath(path)) armed_.insert(path);
  }
  had = std::move(wanted);
}

void TUnreadCounter::Unwatch(const std::string& areaId) {
  Watch(areaId, {});
  pathsOfArea_.erase(areaId);
}

void TUnreadCounter::PathChanged(const QString& path) {
  const auto found = areasOfPath_.find(path);
  if (found == areasOfPath_.end()) return;
  changed_.insert(found->second.begin(), found->second.end());
  // A file replaced by another (written aside and renamed over) is watched
  // under its new inode; a file that is gone comes back through its
  // directory.
  if (!watcher_->files().contains(path) && !watcher_->directories().contains(path)) {
    armed_.remove(path);
    if (QFileInfo::exists(path) && watcher_->addPath(path)) armed_.insert(path);
  }
  if (!settle_.isActive()) settle_.start();
}

void TUnreadCounter::Settled() {
  const std::set<std::string> changed = std::move(changed_);
  changed_.clear();
  for (const std::string& areaId : changed) {
    if (listed_.count(areaId) == 0) continue;
    Enqueue(areaId);
    emit filesChanged(areaId);
  }
  if (Idle()) emit idle();
}

QStringList TUnreadCounter::WatchedPaths() const {
  return watcher_->files() + watcher_->directories();
}
