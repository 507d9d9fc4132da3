// A silence of the log for the thread that makes it: the lines of other threads still go out.
#pragma once

class ThreadLogSilence {
 public:
  ThreadLogSilence();
  ~ThreadLogSilence();
  ThreadLogSilence(const ThreadLogSilence&) = delete;
  ThreadLogSilence& operator=(const ThreadLogSilence&) = delete;
};
