// The search of the search dialog, run on a thread of its own on base
// objects of its own: what it finds comes to the window in small batches
// through the event loop, so the window never waits for a base.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "msgbase/search.h"

// One message found, as the result window lists it.
struct SearchResultRow {
  int32_t AreaNumber = 0;
  QString AreaName;
  int32_t Number = 0;
  int32_t Display = 0;
  QString From, To, Subject, Date;
};

class TSearchWorker : public QObject {
  Q_OBJECT
 public:
  explicit TSearchWorker(QObject* parent = nullptr);
  // Cancels a running search and waits for its thread.
  ~TSearchWorker() override;

  // Starts a search; one still running is cancelled first, and nothing it
  // found after that is announced.
  void Start(std::vector<SearchAreaRef> areas, SearchQuery query);
  // Asks the running search to stop; finished follows.
  void Cancel();
  // Between Start and finished.
  bool Running() const { return running_; }
  // Waits until the thread has ended and what it posted has been announced
  // (for tests and for closing).
  void Wait();

 signals:
  // Area index (from 0) of count is searched now.
  void areaStarted(int index, int count, const QString& name);
  void found(const std::vector<SearchResultRow>& rows);
  // An area whose base did not open.
  void areaFailed(const QString& name, int code);
  void finished(int count, bool cancelled);

 private:
  void Run(std::vector<SearchAreaRef> areas, SearchQuery query, uint64_t generation);
  // Runs f on the window's thread, unless another search began meanwhile.
  template <class F>
  void Post(uint64_t generation, F f);
  void Join();

  std::thread thread_;
  std::atomic<bool> cancel_ = false;
  // Counts the searches started; read on the window's thread only.
  uint64_t generation_ = 0;
  bool running_ = false;
};
