// The unread counts of every area, computed off the GUI thread and kept
// current: a few worker threads count the areas, each on message-base
// objects of its own, and hand the figures back one area at a time; a file watch on the
// bases' files sees another program (the tosser) change an area, and the
// changed area is counted again once its files are quiet for a moment.
// The worker also looks for the unread mail addressed to the user.
//
// Areas are named by their AreaId ([Area n] Full), so the counts stay with
// an area when the area file is renumbered.
#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "reader/areabase.h"
#include "reader/unreadcount.h"

class QFileSystemWatcher;

// An area the personal-mail search looks through.
struct PersonalArea {
  int32_t Number = 0;  // in the area file
  std::string AreaId;
  CharsetChoice Charsets;  // how its messages are read
};

// One message found: where it is and what the window lists of it
// (texts as stored, Windows-1252).
struct PersonalMessage {
  int32_t AreaNumber = 0;
  std::string AreaId;
  PersonalHit Hit;
};

class TUnreadCounter : public QObject {
  Q_OBJECT
 public:
  // create makes the workers' base objects (the factory when empty); it
  // must be safe on the worker threads. threads: how many work at once (0:
  // as many as the machine has cores, at most four).
  explicit TUnreadCounter(BaseFactory create = {}, int threads = 0, QObject* parent = nullptr);
  ~TUnreadCounter() override;
  TUnreadCounter(const TUnreadCounter&) = delete;
  TUnreadCounter& operator=(const TUnreadCounter&) = delete;

  // The areas of the area list. Those not counted yet are counted; those no
  // longer listed are forgotten and no longer watched.
  void SetAreas(const std::vector<std::string>& areaIds);
  // The user whose last-read pointers the counts read (Windows-1252; the
  // formats that keep them by name). A new name counts every area anew.
  void SetUserName(const std::string& name);
  // Counts an area anew (it is listed), or every listed area.
  void Recount(const std::string& areaId);
  void RecountAll();
  // Forgets the counts still waiting; the one being counted finishes.
  void Cancel();
  // Ends the worker (at program end); nothing is counted afterwards.
  void Stop();

  // The count of an area; null while it is not known (not counted yet, or
  // its base does not exist or does not open).
  const AreaCount* Find(const std::string& areaId) const;
  // Nothing is waiting or being counted, and no changed file waits for its
  // recount.
  bool Idle() const;
  // Areas counted since the counting began, of how many asked for.
  int Done() const { return done_; }
  int Asked() const { return asked_; }
  // Areas counted in all (for tests: counting alone causes no counting).
  int CountsFinished() const { return finished_; }

  // Looks through the areas (after the counts asked for so far have begun)
  // for unread mail addressed to name (UTF-8); personalFound follows
  // once every area was searched.
  void FindPersonal(const std::vector<PersonalArea>& areas, const std::string& name);
  // What the last search found, in area order.
  const std::vector<PersonalMessage>& PersonalMail() const { return personal_; }

  // The paths the watch looks at.
  QStringList WatchedPaths() const;
  // How long the files of a changed area must be quiet before it is
  // counted again.
  void SetSettleTime(int milliseconds) { settle_.setInterval(milliseconds); }

 signals:
  // A count arrived (or an area's base turned out not to open: Find gives
  // null then).
  void counted(const std::string& areaId);
  // Another program changed an area's files (after they were quiet).
  void filesChanged(const std::string& areaId);
  // The progress of the counting: done of asked.
  void progress(int done, int asked);
  // Nothing is left to count.
  void idle();
  void personalFound();

 private:
  struct Worker;
  struct Result;
  struct Outcome;
  // Takes the results the workers left, a few milliseconds' worth at a time.
  void Drain();
  void Enqueue(const std::string& areaId);
  void Take(const Result& result);
  void TakePersonal(std::vector<PersonalMessage> found);
  void PersonalDone();
  void Watch(const std::string& areaId, const std::vector<std::string>& paths);
  void Unwatch(const std::string& areaId);
  void PathChanged(const QString& path);
  void Settled();
  void Finished();

  std::unique_ptr<Worker> worker_;
  std::string userName_;
  QFileSystemWatcher* watcher_ = nullptr;
  QTimer settle_;
  std::set<std::string> listed_;
  // The areas counted at least once (whether their base opened or not).
  std::set<std::string> known_;
  std::map<std::string, AreaCount> counts_;
  // Which areas each watched path belongs to, and the reverse.
  std::map<QString, std::set<std::string>> areasOfPath_;
  std::map<std::string, std::set<QString>> pathsOfArea_;
  // The paths the watch holds now.
  QSet<QString> armed_;
  std::set<std::string> changed_;
  std::vector<PersonalMessage> personal_;
  // The search under way: what it found so far, and its areas still to do.
  std::vector<PersonalMessage> personalFound_;
  int personalLeft_ = 0;
  int outstanding_ = 0;
  int done_ = 0;
  int asked_ = 0;
  int finished_ = 0;
};
