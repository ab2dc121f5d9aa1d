/*
 * Start launches a thread that runs SearchAreas, whose callbacks turn hits into rows. Everything
 * announced goes through Post into the event queue of the worker's own thread, so the signals are
 * emitted there. Each search carries a generation number, by which leftovers of an earlier one are
 * dropped.
 */
#include "reader/searchworker.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include "platform/text1252.h"

namespace {

// Rows are posted in batches of this many, and at each new area.
constexpr size_t kBatchRows = 64;

SearchResultRow RowOf(const SearchAreaRef& area, const SearchHit& hit) {
  SearchResultRow row;
  row.AreaNumber = area.Number;
  row.AreaName = FromUtf8(area.Name);
  row.Number = hit.Number;
  row.Display = hit.Display;
  row.From = FromUtf8(hit.From);
  row.To = FromUtf8(hit.To);
  row.Subject = FromUtf8(hit.Subject);
  row.Date = FromUtf8(hit.Date + " " + hit.Time).trimmed();
  return row;
}

}  // namespace

TSearchWorker::TSearchWorker(QObject* parent) : QObject(parent) {}

// The flag comes first, or Join would wait for the whole search; a std::thread destroyed while
// joinable ends the program.
TSearchWorker::~TSearchWorker() {
  cancel_ = true;
  Join();
}

void TSearchWorker::Join() {
  if (thread_.joinable()) thread_.join();
}

// The generation is compared on delivery, not on posting, so calls already queued when a new
// search starts are dropped too.
template <class F>
void TSearchWorker::Post(uint64_t generation, F f) {
  QMetaObject::invokeMethod(
      this,
      [this, generation, f = std::move(f)]() mutable {
        if (generation == generation_) f();
      },
      Qt::QueuedConnection);
}

void TSearchWorker::Start(std::vector<SearchAreaRef> areas, SearchQuery query) {
  cancel_ = true;
  Join();
  // Cleared only after the join, or the old thread could miss the request to stop.
  cancel_ = false;
  running_ = true;
  const uint64_t generation = ++generation_;
  thread_ = std::thread([this, areas = std::move(areas), query = std::move(query), generation] {
    Run(areas, query, generation);
  });
}

void TSearchWorker::Cancel() { cancel_ = true; }

void TSearchWorker::Wait() {
  Join();
  // What the thread posted is still in the queue.
  QCoreApplication::sendPostedEvents(this);
}

void TSearchWorker::Run(std::vector<SearchAreaRef> areas, SearchQuery query, uint64_t generation) {
  std::vector<SearchResultRow> batch;
  auto flush = [&] {
    if (batch.empty()) return;
    Post(generation, [this, rows = std::move(batch)] { emit found(rows); });
    batch.clear();
  };
  SearchCallbacks callbacks;
  callbacks.Area = [&](size_t index, size_t count, const SearchAreaRef& area) {
    // Rows of the previous area go out before the next is announced: 150 hits arrive as 64, 64 and
    // 22.
    flush();
    Post(generation, [this, index, count, name = FromUtf8(area.Name)] {
      emit areaStarted(static_cast<int>(index), static_cast<int>(count), name);
    });
  };
  callbacks.Hit = [&](const SearchAreaRef& area, TMsgBase&, const SearchHit& hit,
                      const std::string&) {
    batch.push_back(RowOf(area, hit));
    if (batch.size() >= kBatchRows) flush();
    return true;
  };
  callbacks.Failed = [&](const SearchAreaRef& area, uint16_t code) {
    Post(generation, [this, name = FromUtf8(area.Name), code] { emit areaFailed(name, code); });
  };
  const size_t count = SearchAreas(areas, query, callbacks, &cancel_);
  flush();
  const bool cancelled = cancel_;
  Post(generation, [this, count, cancelled] {
    // Set in the posted call, so running_ is touched on one thread and needs no atomic.
    running_ = false;
    emit finished(static_cast<int>(count), cancelled);
  });
}
