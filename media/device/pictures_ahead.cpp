/*
 * Carries a short list of picture paths from one run to the next. StartPicturesAhead reads the
 * list and gives the decoding worker a callback that fetches each file's bytes; from then on
 * NotePictureLoad collects distinct paths until EndPicturesAhead stores them and drops the decoded
 * pictures that are left. The notes are shared behind one mutex, while the worker's callback has
 * its own copy of the paths and never needs that lock.
 */
#include "media/device/pictures_ahead.h"

#include <algorithm>
#include <mutex>

#include "core/pack.h"
#include "core/whole_file.h"
#include "platform/d3dx/decoded_ahead.h"
#include "platform/fs/file.h"
#include "platform/secret/private_file.h"

namespace {

// The list holds at most a few paths; anything longer is not ours.
constexpr size_t kLargestPictureList = 65536;

struct PictureNotes {
  std::mutex mutex;
  std::string listPath;
  std::vector<std::string> kept;  // the list as read at start
  std::vector<std::string> noted;
  bool noting = false;
};

PictureNotes& ThePictureNotes() {
  static PictureNotes notes;
  return notes;
}

// The file's bytes as a texture load reads them, without a word to the log: a file missing or
// unreadable is skipped.
bool ReadPictureQuietly(const std::string& path, std::vector<uint8_t>* bytes) {
  FileInfo info;
  int inPack = 0;
  if (!FileExists(&info, path.c_str(), &inPack) || info.size == 0 ||
      info.size > 64ull * 1024 * 1024) {
    return false;
  }
  bytes->resize(static_cast<size_t>(info.size));
  if (inPack == 0) {
    platform::File file;
    return file.Open(info.name, platform::File::Access::Read,
                     platform::File::Disposition::OpenExisting) &&
           ReadOpenedWholeFile(file, bytes);
  }
  uint32_t count = 0;
  bool endsAtSize = false;
  // A read from the pack counts only when it filled the whole buffer and ended at the recorded
  // size; a partial picture is refused.
  return ThePack().ReadFound(info, bytes->data(), static_cast<uint32_t>(bytes->size()), &count,
                             &endsAtSize) &&
         count == bytes->size() && endsAtSize;
}

}  // namespace

// Empty lines are skipped and do not count towards the limit: "a", an empty line and "b" give two
// paths. A last line without a newline is still taken.
std::vector<std::string> ParsePictureList(const std::string& text) {
  std::vector<std::string> paths;
  size_t start = 0;
  while (start < text.size() && paths.size() < kMostPicturesAhead) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // Paths are later passed as C strings, which a zero byte would cut short, so such a line is
    // dropped.
    if (!line.empty() && line.find('\0') == std::string::npos) paths.push_back(std::move(line));
    start = end + 1;
  }
  return paths;
}

void StartPicturesAhead(const std::string& listPath) {
  PictureNotes& notes = ThePictureNotes();
  std::vector<std::string> paths;
  {
    std::lock_guard<std::mutex> lock(notes.mutex);
    notes.listPath = listPath;
    const std::vector<uint8_t> list = ReadPrivateFile(listPath, kLargestPictureList);
    notes.kept = ParsePictureList(std::string(list.begin(), list.end()));
    notes.noted.clear();
    notes.noting = true;
    paths = notes.kept;
  }
  StartDecodingAhead(paths.size(), [paths](size_t i, std::vector<uint8_t>* bytes) {
    return ReadPictureQuietly(paths[i], bytes);
  });
}

void NotePictureLoad(const char* path) {
  if (path == nullptr) return;
  PictureNotes& notes = ThePictureNotes();
  std::lock_guard<std::mutex> lock(notes.mutex);
  // Once the limit is reached later pictures are ignored, so the list holds the first distinct
  // ones in load order.
  if (!notes.noting || notes.noted.size() >= kMostPicturesAhead) return;
  const std::string line = path;
  // The list is split at newlines, so a path containing one would come back as two.
  if (line.find('\n') != std::string::npos) return;
  if (std::find(notes.noted.begin(), notes.noted.end(), line) == notes.noted.end())
    notes.noted.push_back(line);
}

void EndPicturesAhead() {
  PictureNotes& notes = ThePictureNotes();
  {
    std::lock_guard<std::mutex> lock(notes.mutex);
    // Makes a second call do nothing, so StopPicturesAhead may call this again after the first
    // frame has ended it.
    if (!notes.noting) return;
    notes.noting = false;
    // The comparison includes the order: the same paths loaded in another order are written again.
    if (notes.noted != notes.kept && !notes.listPath.empty()) {
      std::vector<uint8_t> text;
      for (const std::string& line : notes.noted) {
        text.insert(text.end(), line.begin(), line.end());
        text.push_back('\n');
      }
      WritePrivateFile(notes.listPath, text);
    }
  }
  DropDecodedAhead();
}

void StopPicturesAhead() {
  // Ends the noting first, so a run that stops before its first frame was ended still stores what
  // it noted.
  EndPicturesAhead();
  StopDecodingAhead();
}
