/*
 * Splits one task between the calling thread and a few helper threads through a single atomic word
 * that holds the run's generation, a closed bit and the number of helpers inside. Run publishes
 * the task, raises the generation, does its own share, then closes the run and waits for the count
 * to reach zero. Each helper loops between WaitForRun and an attempt to join, which succeeds only
 * while the run is open. The mutex and condition variable serve only sleeping and stopping.
 */
#include "media/fonts/glyph_workers.h"

#include <algorithm>
#include <cstring>

namespace {

// More threads than this gain little: the texture upload and the drawing stay on one.
constexpr size_t kMostGlyphThreads = 4;

}  // namespace

GlyphWorkers::GlyphWorkers(size_t helpers) : faces_(helpers) {
  for (size_t i = 0; i < helpers; ++i) threads_.emplace_back([this, i] { Loop(i); });
}

GlyphWorkers::~GlyphWorkers() {
  {
    // Setting the flag under the mutex keeps it from falling between a helper's check of the wait
    // condition and its sleep, where the wake-up would be lost.
    std::lock_guard<std::mutex> hold(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void GlyphWorkers::Run(const std::function<void(size_t)>& task) {
  std::lock_guard<std::mutex> oneRun(runMutex_);
  // The task must be in place before the new generation shows, since a helper may join and call it
  // at once. It points at the caller's argument, which outlives the run because Run waits for all
  // who joined.
  task_ = &task;
  state_.store(((state_.load() >> kGenerationShift) + 1)
               << kGenerationShift);  // open, nobody in it
  // A helper counts itself as a sleeper before it checks the generation, and Run does the reverse,
  // so at least one of them notices the other.
  if (sleepers_.load() > 0) {
    std::lock_guard<std::mutex> hold(mutex_);
    wake_.notify_all();
  }
  task(threads_.size());
  // After this no helper can join, so the count only falls. With two inside generation 5, the low
  // half goes from 2 to the closed bit plus 2, and the wait ends when only the closed bit is left.
  state_.fetch_or(kClosed);
  while ((state_.load() & kActive) != 0) std::this_thread::yield();
}

// Needs no lock, because each helper touches only its own list. The returned face stays valid
// until this helper has opened enough other keys to push it off the end. A face that fails to open
// is not kept, so the next request tries again.
const Gdiplus::Font* GlyphWorkers::HelperFace(size_t helper, const LOGFONTA& key) {
  std::vector<KeptFace>& kept = faces_[helper];
  const auto found = std::find_if(kept.begin(), kept.end(), [&](const KeptFace& face) {
    return std::memcmp(&face.key, &key, sizeof(LOGFONTA)) == 0;
  });
  if (found != kept.end()) {
    std::rotate(kept.begin(), found, found + 1);
    return kept.front().face.get();
  }
  auto face = std::make_unique<Gdiplus::Font>(key);
  if (face->GetLastStatus() != Gdiplus::Ok) return nullptr;
  if (kept.size() == kKeptFaces) kept.pop_back();
  kept.insert(kept.begin(), KeptFace{key, std::move(face)});
  return kept.front().face.get();
}

void GlyphWorkers::Loop(size_t index) {
  uint64_t seen = 0;
  for (;;) {
    uint64_t state = WaitForRun(seen);
    if (stop_) return;
    seen = state >> kGenerationShift;
    // Joins unless the caller closed the run already (it may then be gone).
    while ((state & kClosed) == 0 && (state >> kGenerationShift) == seen) {
      // A failed exchange reloads the state, and the loop then checks again that the run is still
      // open and still the same one.
      if (!state_.compare_exchange_weak(state, state + 1)) continue;
      (*task_)(index);
      state_.fetch_sub(1);
      break;
    }
  }
}

uint64_t GlyphWorkers::WaitForRun(uint64_t seen) {
  const auto until = std::chrono::steady_clock::now() + kStayAwake;
  while (std::chrono::steady_clock::now() < until) {
    const uint64_t state = state_.load();
    if ((state >> kGenerationShift) != seen || stop_) return state;
    std::this_thread::yield();
  }
  std::unique_lock<std::mutex> hold(mutex_);
  ++sleepers_;
  wake_.wait(hold, [&] { return stop_ || (state_.load() >> kGenerationShift) != seen; });
  --sleepers_;
  return state_.load();
}

// With 8 processors this makes 3 helpers; with 1 or an unknown number it makes none, and Run does
// the whole task on the caller with index 0.
GlyphWorkers& TheGlyphWorkers() {
  // hardware_concurrency may answer 0 (unknown): one thread then.
  static GlyphWorkers workers(
      std::clamp<size_t>(std::thread::hardware_concurrency(), 1, kMostGlyphThreads) - 1);
  return workers;
}
