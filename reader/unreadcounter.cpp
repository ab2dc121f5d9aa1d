#include "reader/unreadcounter.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMetaObject>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "msgbase/core/msgbase.h"

namespace {

// A tosser writes a packet's messages one after the other; the area is
// counted again once its files were quiet this long.
constexpr int kSettleMs = 250;
// Results are taken for at most this long at a time, so keys and painting
// come between them.
constexpr qint64 kDrainBudgetNs = 4'000'000;

}  // namespace

// What the worker found of one area.
struct TUnreadCounter::Result {
  std::string AreaId;
  bool Ok = false;
  AreaCount Count;
  std::vector<std::string> Paths;
};

// A job done: a count, or an area's personal mail.
struct TUnreadCounter::Outcome {
  bool Personal = false;
  Result Count;
  std::vector<PersonalMessage> Found;
};

// The threads that count, with their queue. They touch nothing of the
// windows: their results reach the counter as events of the GUI thread.
// Two jobs of one area never run at once, so its results come in the order
// they were asked for.
struct TUnreadCounter::Worker {
  Worker(TUnreadCounter* owner, BaseFactory create, int threads)
      : owner_(owner), create_(std::move(create)), poolSize_(PoolSize(threads)) {}
  ~Worker() { Stop(); }

  // False when the area waits already (not yet begun).
  bool AddCount(const std::string& areaId, const std::string& userName) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (stop_ || !waiting_.insert(areaId).second) return false;
    jobs_.push_back(Job{false, areaId, 0, userName, {}});
    Begin();
    return true;
  }

  bool AddPersonal(const PersonalArea& area, const std::string& name) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (stop_) return false;
    jobs_.push_back(Job{true, area.AreaId, area.Number, name, area.Charsets});
    Begin();
    return true;
  }

  // Drops every job not yet begun: how many counts and personal searches.
  std::pair<int, int> Clear() {
    std::lock_guard<std::mutex> hold(mutex_);
    int personal = 0;
    for (const Job& job : jobs_) personal += job.Personal ? 1 : 0;
    const int counts = static_cast<int>(jobs_.size()) - personal;
    jobs_.clear();
    waiting_.clear();
    return {counts, personal};
  }

  // The oldest result not yet taken; false (and the next result posts a
  // drain again) when there is none.
  bool PopDone(Outcome* finished) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (done_.empty()) {
      drainPosted_ = false;
      return false;
    }
    *finished = std::move(done_.front());
    done_.pop_front();
    return true;
  }

  void Stop() {
    {
      std::lock_guard<std::mutex> hold(mutex_);
      stop_ = true;
      stopping_ = true;
      jobs_.clear();
      waiting_.clear();
      done_.clear();
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) {
      if (thread.joinable()) thread.join();
    }
    threads_.clear();
  }

 private:
  struct Job {
    bool Personal = false;
    std::string AreaId;
    int32_t Number = 0;  // personal search: the area's number
    // The user: whose last-read pointer is read, and in a personal search
    // whom the mail is for.
    std::string Name;
    CharsetChoice Charsets;  // personal search: how the area's messages are read
  };

  // With the mutex held: a thread more, up to the pool's size.
  void Begin() {
    if (threads_.size() < poolSize_ && threads_.size() < jobs_.size() + running_.size()) {
      threads_.emplace_back([this] { Run(); });
    }
    wake_.notify_one();
  }

  static size_t PoolSize(int threads) {
    if (threads > 0) return static_cast<size_t>(threads);
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp<size_t>(cores, 1, kMaxThreads);
  }

  // With the mutex held: the first job whose area no thread works on.
  bool Next(Job* job) {
    for (auto it = jobs_.begin(); it != jobs_.end(); ++it) {
      if (running_.count(it->AreaId) != 0) continue;
      *job = std::move(*it);
      jobs_.erase(it);
      if (!job->Personal) waiting_.erase(job->AreaId);
      running_.insert(job->AreaId);
      return true;
    }
    return false;
  }

  void Run() {
    for (;;) {
      Job job;
      {
        std::unique_lock<std::mutex> hold(mutex_);
        wake_.wait(hold, [&] { return stop_ || Next(&job); });
        if (stop_) return;
      }
      Outcome finished;
      finished.Personal = job.Personal;
      if (job.Personal) {
        finished.Found = Personal(job);
      } else {
        finished.Count = Count(job.AreaId, job.Name);
      }
      {
        std::lock_guard<std::mutex> hold(mutex_);
        running_.erase(job.AreaId);
        done_.push_back(std::move(finished));
        // One call drains everything that came meanwhile.
        if (!drainPosted_) {
          drainPosted_ = true;
          TUnreadCounter* owner = owner_;
          QMetaObject::invokeMethod(
              owner, [owner] { owner->Drain(); }, Qt::QueuedConnection);
        }
      }
      // A job of this area may wait for it.
      wake_.notify_all();
    }
  }

  Result Count(const std::string& areaId, const std::string& userName) {
    Result result;
    result.AreaId = areaId;
    if (std::unique_ptr<TMsgBase> base = OpenBaseQuietly(areaId, create_, userName)) {
      result.Count = CountAreaMessages(*base);
      base->CloseBase();
      result.Ok = true;
    }
    result.Paths = BaseWatchPaths(areaId);
    return result;
  }

  std::vector<PersonalMessage> Personal(const Job& job) {
    std::vector<PersonalMessage> found;
    if (stopping_) return found;
    std::unique_ptr<TMsgBase> base = OpenBaseQuietly(job.AreaId, create_, job.Name);
    if (!base) return found;
    for (PersonalHit& hit : FindUnreadPersonal(*base, job.Name, job.Charsets)) {
      found.push_back(PersonalMessage{job.Number, job.AreaId, std::move(hit)});
    }
    base->CloseBase();
    return found;
  }

  // Enough to keep a few disks busy without taking the machine.
  static constexpr size_t kMaxThreads = 4;

  TUnreadCounter* owner_;
  BaseFactory create_;
  size_t poolSize_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::set<std::string> waiting_;
  std::set<std::string> running_;
  std::deque<Outcome> done_;
  bool drainPosted_ = false;
  bool stop_ = false;
  // Read by a long search between its areas.
  std::atomic<bool> stopping_{false};
  std::vector<std::thread> threads_;
};

TUnreadCounter::TUnreadCounter(BaseFactory create, int threads, QObject* parent)
    : QObject(parent), worker_(std::make_unique<Worker>(this, std::move(create), threads)) {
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
  personalLeft_ = 0;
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

void TUnreadCounter::SetUserName(const std::string& name) {
  if (name == userName_) return;
  userName_ = name;
  RecountAll();
}

void TUnreadCounter::Recount(const std::string& areaId) {
  if (listed_.count(areaId) != 0) Enqueue(areaId);
}

void TUnreadCounter::RecountAll() {
  for (const std::string& areaId : listed_) Enqueue(areaId);
}

void TUnreadCounter::Cancel() {
  const auto [counts, personal] = worker_->Clear();
  outstanding_ -= counts + personal;
  asked_ -= counts;
  personalLeft_ -= personal;
  if (personal > 0 && personalLeft_ == 0) PersonalDone();
  Finished();
}

void TUnreadCounter::Enqueue(const std::string& areaId) {
  if (!worker_->AddCount(areaId, userName_)) return;
  if (outstanding_ == 0) done_ = asked_ = 0;
  ++outstanding_;
  ++asked_;
  emit progress(done_, asked_);
}

void TUnreadCounter::FindPersonal(const std::vector<PersonalArea>& areas, const std::string& name) {
  personalFound_.clear();
  personalLeft_ = 0;
  for (const PersonalArea& area : areas) {
    if (!worker_->AddPersonal(area, name)) continue;
    ++outstanding_;
    ++personalLeft_;
  }
  if (personalLeft_ == 0) PersonalDone();
}

const AreaCount* TUnreadCounter::Find(const std::string& areaId) const {
  const auto found = counts_.find(areaId);
  return found == counts_.end() ? nullptr : &found->second;
}

bool TUnreadCounter::Idle() const {
  return outstanding_ == 0 && changed_.empty() && !settle_.isActive();
}

void TUnreadCounter::Drain() {
  QElapsedTimer spent;
  spent.start();
  Outcome finished;
  while (worker_->PopDone(&finished)) {
    if (finished.Personal) {
      TakePersonal(std::move(finished.Found));
    } else {
      Take(finished.Count);
    }
    if (spent.nsecsElapsed() >= kDrainBudgetNs) {
      QMetaObject::invokeMethod(this, &TUnreadCounter::Drain, Qt::QueuedConnection);
      return;
    }
  }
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
  if (outstanding_ == 0 || personalLeft_ == 0) return;
  --outstanding_;
  for (PersonalMessage& message : found) personalFound_.push_back(std::move(message));
  if (--personalLeft_ == 0) PersonalDone();
  Finished();
}

void TUnreadCounter::PersonalDone() {
  // In the order of the areas, and of the messages in each.
  std::stable_sort(personalFound_.begin(), personalFound_.end(),
                   [](const PersonalMessage& a, const PersonalMessage& b) {
                     return a.AreaNumber < b.AreaNumber;
                   });
  personal_ = std::move(personalFound_);
  personalFound_.clear();
  emit personalFound();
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
