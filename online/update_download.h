// The download of an update's files into the update folder, run on a thread of its own while a
// dialog shows its progress. Everything it has to say goes through a sink, which the dialog's
// version posts to the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace online {

inline constexpr int32_t kDownloadDone = 1;
inline constexpr int32_t kDownloadStopped = 3;

class UpdateDownloadSink {
 public:
  virtual ~UpdateDownloadSink() = default;
  virtual void ShowText(const std::string& text) = 0;
  virtual void ShowProgress(int32_t permille) = 0;
  // A failure to tell the user in an error box; it ends the download as stopped.
  virtual void Fail(const std::string& message) = 0;
  // The end without a failure: kDownloadDone, or kDownloadStopped when cancelled or when nothing
  // could be asked for.
  virtual void End(int32_t result) = 0;
};

class UpdateDownload {
 public:
  explicit UpdateDownload(std::vector<std::string> files) : files_(std::move(files)) {}

  // Asks every file's size, then fetches them in order into the update folder. Ends with exactly
  // one call of the sink's Fail or End. A cancelled download deletes what it fetched.
  void Run(UpdateDownloadSink& sink);
  // The download stops at its current read; safe from any thread.
  void Cancel() { cancel_ = true; }
  bool Cancelled() const { return cancel_; }

 private:
  std::vector<std::string> files_;
  std::atomic<bool> cancel_{false};
};

// A Content-Length as the download trusts it: decimal digits only, at most 2^48 bytes; -1 otherwise.
int64_t ReadContentLength(const char* text);

}  // namespace online
