// The threads of an area read and built on a thread of their own, on a
// base object of their own; the result waits here for the window.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "msgbase/search.h"
#include "msgbase/threads.h"

class TThreadBuild {
 public:
  struct Result {
    std::vector<ThreadInput> Inputs;
    ThreadForest Forest;
  };
  ~TThreadBuild() { Stop(); }

  // ready runs on the build's thread once the result is there.
  void Start(SearchAreaRef area, int32_t lastRead, std::function<void()> ready) {
    Stop();
    cancel_ = false;
    running_ = true;
    thread_ = std::thread([this, area = std::move(area), lastRead, ready = std::move(ready)] {
      uint16_t code = 0;
      std::unique_ptr<TMsgBase> base = OpenSearchArea(area, &code);
      Result result;
      if (base) {
        result.Inputs = ReadThreadInputs(*base, lastRead, area.Charsets, &cancel_);
        base->CloseBase();
        result.Forest = BuildThreads(result.Inputs);
      }
      if (cancel_) return;
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        result_ = std::move(result);
      }
      ready();
    });
  }
  void Stop() {
    cancel_ = true;
    if (thread_.joinable()) thread_.join();
    running_ = false;
    result_.reset();
  }
  bool Running() const { return running_; }
  // Waits for the build and takes its result (none when it was stopped).
  std::optional<Result> Take() {
    if (thread_.joinable()) thread_.join();
    running_ = false;
    const std::lock_guard<std::mutex> lock(mutex_);
    std::optional<Result> result = std::move(result_);
    result_.reset();
    return result;
  }

 private:
  std::thread thread_;
  std::atomic<bool> cancel_ = false;
  bool running_ = false;  // on the window's thread only
  std::mutex mutex_;
  std::optional<Result> result_;
};
