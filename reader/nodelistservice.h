// The nodelist as the windows use it: the index of the lists in the
// directory of [Optionen] Nodeliste, built or loaded in a worker thread
// (with progress, and only when a list file changed) while the windows go
// on. Lookups take the index in use and never wait for a build: a running
// build leaves the previous index in use until it is done.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "nodelist/nodelistindex.h"

class TProgram;

class TNodelistService : public QObject {
  Q_OBJECT
 public:
  explicit TNodelistService(TProgram& program);
  // Stops a running build and waits for its thread.
  ~TNodelistService() override;

  // Where the index files lie; by default the user's cache directory.
  void SetCacheDir(const std::string& dir) { cacheDir_ = dir; }

  // The directory of the setting, made absolute against the profile; ""
  // when none is set.
  std::string ListDirectory() const;
  // Starts a build (or the loading of a fitting index) when the setting
  // names a directory whose list files are not those of the index in use.
  // Cheap when nothing changed: one look at the directory.
  void Refresh();

  // The index in use; nullptr while there is none.
  std::shared_ptr<const NodelistIndex> Index() const;
  bool Building() const { return building_; }
  // Percent of the running build.
  int Progress() const { return percent_; }
  // Why a lookup finds no index (German): no directory set, the error of
  // the last build, or the build still running. "" when an index is in use.
  QString Unavailable() const;

  // What the last build gave, for the status line: the number of entries
  // and of damaged lines, or its error. "" before any build.
  QString Summary() const { return summary_; }

  // Waits for a running build and takes its result (tests).
  void WaitForBuild();

 signals:
  // The running build read this many percent of the lists.
  void progress(int percent);
  // A build ended: with a new index in use, or with an error (Unavailable).
  void finished();

 private:
  // The list files there differ from those the index in use was made of.
  bool Changed(const std::string& dir) const;
  void Start(const std::string& dir);
  // Ends the build of that generation on the window's thread.
  void Finish(uint64_t generation, const std::string& dir,
              std::shared_ptr<const NodelistIndex> index, QString error, QString note);
  void Fail(const QString& error);
  void Join();

  // Everything but the worker's own locals lives on the window's thread.
  TProgram& program_;
  std::string cacheDir_;
  std::shared_ptr<const NodelistIndex> index_;
  std::string indexDir_;  // the directory the index in use was made for
  QString error_;
  QString summary_;
  std::thread worker_;
  std::atomic<bool> cancel_{false};
  bool building_ = false;
  int percent_ = 0;
  uint64_t generation_ = 0;
};
