// Lines that a failure would write every frame (a missing script function, a texture that fails to
// load, a missing table) are written once per cause.
#pragma once

#include <cstddef>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

// The causes already logged, kept for the run and bounded: beyond `most` causes nothing new is
// logged, so that a source of ever new causes cannot grow the record without end.
class CauseRecord {
 public:
  explicit CauseRecord(size_t most) : most_(most) {}
  // True the first time `cause` is asked about, while the record has room.
  bool FirstTime(std::string_view cause);

 private:
  const size_t most_;
  std::mutex lock_;
  std::set<std::string, std::less<>> seen_;
};

// True the first time `cause` is asked about in this run; a repeating failure logs only then.
bool FirstTimeOf(std::string_view cause);
