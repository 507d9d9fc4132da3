/*
 * Keeps a mutex-guarded list of pictures that one worker thread fills and texture loads empty. The
 * worker lists a file's bytes before decoding them, so a load can find a picture still in progress
 * and wait on the condition variable for it. Dropping sets a flag the worker checks before listing
 * its next picture, and stopping also joins the thread.
 */
#include "platform/d3dx/decoded_ahead.h"

#include <condition_variable>
#include <cstring>
#include <list>
#include <mutex>
#include <thread>
#include <utility>

namespace {

struct AheadPicture {
  std::vector<uint8_t> bytes;
  DecodedImage image;
  bool decoded = false;
  bool done = false;
};

struct AheadTable {
  std::mutex mutex;
  std::condition_variable finished;
  std::list<AheadPicture> pictures;  // stable addresses while the worker decodes one
  bool dropped = false;
  std::thread worker;
};

AheadTable& TheAheadTable() {
  static AheadTable ahead;
  return ahead;
}

void DecodeAheadWork(size_t count, const std::function<bool(size_t, std::vector<uint8_t>*)>& read) {
  AheadTable& ahead = TheAheadTable();
  for (size_t i = 0; i < count; ++i) {
    std::vector<uint8_t> bytes;
    if (!read(i, &bytes) || bytes.empty()) continue;
    AheadPicture* picture = nullptr;
    {
      std::lock_guard<std::mutex> lock(ahead.mutex);
      if (ahead.dropped) return;
      ahead.pictures.emplace_back();
      picture = &ahead.pictures.back();
      picture->bytes = std::move(bytes);
    }
    // Decoded into a local without the lock, so other pictures can be taken meanwhile; the listed
    // bytes stay unchanged for comparing.
    DecodedImage image;
    const bool decoded = DecodeImageFile(picture->bytes, &image);
    {
      std::lock_guard<std::mutex> lock(ahead.mutex);
      picture->image = std::move(image);
      picture->decoded = decoded;
      picture->done = true;
    }
    ahead.finished.notify_all();
  }
}

}  // namespace

void StartDecodingAhead(size_t count, std::function<bool(size_t, std::vector<uint8_t>*)> read) {
  AheadTable& ahead = TheAheadTable();
  // A worker that has finished still counts as joinable until StopDecodingAhead joins it, so a new
  // start needs that call first.
  if (ahead.worker.joinable() || count == 0) return;
  {
    std::lock_guard<std::mutex> lock(ahead.mutex);
    ahead.dropped = false;
  }
  ahead.worker = std::thread([count, read = std::move(read)] { DecodeAheadWork(count, read); });
}

bool TakeDecodedAhead(std::span<const uint8_t> bytes, DecodedImage* image, bool* decoded) {
  AheadTable& ahead = TheAheadTable();
  std::unique_lock<std::mutex> lock(ahead.mutex);
  for (auto it = ahead.pictures.begin(); it != ahead.pictures.end(); ++it) {
    if (it->bytes.size() != bytes.size() ||
        std::memcmp(it->bytes.data(), bytes.data(), bytes.size()) != 0) {
      continue;
    }
    // Waiting releases the mutex, which the worker needs to store the result and set done.
    ahead.finished.wait(lock, [&] { return it->done; });
    *image = std::move(it->image);
    *decoded = it->decoded;
    // Removing the entry makes each result single-use; a file listed twice has two entries, taken
    // one after the other.
    ahead.pictures.erase(it);
    return true;
  }
  return false;
}

void DropDecodedAhead() {
  AheadTable& ahead = TheAheadTable();
  std::lock_guard<std::mutex> lock(ahead.mutex);
  ahead.dropped = true;
  // A picture under way stays until its decoding ends; the next drop or the stop frees it.
  ahead.pictures.remove_if([](const AheadPicture& picture) { return picture.done; });
}

void StopDecodingAhead() {
  DropDecodedAhead();
  AheadTable& ahead = TheAheadTable();
  // Joined without holding the mutex, since the worker must lock it to finish its picture. The
  // clear afterwards frees a picture the drop had to leave.
  if (ahead.worker.joinable()) ahead.worker.join();
  std::lock_guard<std::mutex> lock(ahead.mutex);
  ahead.pictures.clear();
}
