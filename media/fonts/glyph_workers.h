// Threads that render glyph cells while the drawing thread renders too. A run hands every thread
// the same task with its own index; the drawing thread starts on it at once, and a helper joins
// only while the run is open, so the run ends as soon as the drawing thread is done and the
// helpers that joined have finished. Waking a sleeping thread costs tens of microseconds, about
// the time of the whole run, so helpers stay awake a short while after a run: a page of text
// asks for one run per line.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/gdiplus/font.h"
#include "platform/gdiplus/logfont.h"

class GlyphWorkers {
 public:
  explicit GlyphWorkers(size_t helpers);
  ~GlyphWorkers();
  GlyphWorkers(const GlyphWorkers&) = delete;
  GlyphWorkers& operator=(const GlyphWorkers&) = delete;

  size_t Helpers() const { return threads_.size(); }
  // Runs task(Helpers()) on the caller and task(0 .. Helpers() - 1) on the helpers that are free
  // before the caller's part ends.
  void Run(const std::function<void(size_t)>& task);
  // The face helper `helper` renders the key's glyphs with, null when it cannot be opened. Only
  // that helper asks, inside a run. A face is opened on the helper's first glyph of the key and
  // kept for later fonts of the same key: faces are opened one at a time under the glyph
  // library's lock, so a new font's first page would otherwise start with its helpers waiting on
  // each other.
  const Gdiplus::Font* HelperFace(size_t helper, const LOGFONTA& key);

 private:
  // The run state: its generation in the high half, a closed bit and the helpers inside it.
  static constexpr int kGenerationShift = 32;
  static constexpr uint64_t kClosed = uint64_t{1} << 31;
  static constexpr uint64_t kActive = kClosed - 1;
  static constexpr auto kStayAwake = std::chrono::microseconds(300);
  // The keys whose faces a helper keeps, the one used last first.
  static constexpr size_t kKeptFaces = 4;

  struct KeptFace {
    LOGFONTA key;
    std::unique_ptr<Gdiplus::Font> face;
  };

  void Loop(size_t index);
  // The state of the first run after generation `seen`, or any state once stopping.
  uint64_t WaitForRun(uint64_t seen);

  std::vector<std::thread> threads_;
  std::vector<std::vector<KeptFace>> faces_;  // per helper
  std::mutex runMutex_;
  std::mutex mutex_;
  std::condition_variable wake_;
  const std::function<void(size_t)>* task_ = nullptr;
  std::atomic<uint64_t> state_{0};
  std::atomic<int> sleepers_{0};
  std::atomic<bool> stop_{false};
};

// The process's glyph workers: one thread fewer than the processors, at most three.
GlyphWorkers& TheGlyphWorkers();
