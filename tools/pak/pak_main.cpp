// The pack tool: `pak build <out.pak> <folder>` packs a folder (file times from the disk, names
// in CP932), `pak list <pak>` shows a volume, `pak extract <pak> <folder>` unpacks it.
#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/pack.h"
#include "platform/fs/file.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"
#include "tools/pak/pak_walk.h"
#include "tools/pak/pak_writer.h"

namespace fs = std::filesystem;

namespace {

// Exit code 2 marks a wrong command line, as distinct from 1 for a command that failed.
int Usage() {
  std::fprintf(stderr,
               "usage: pak build <out.pak> <folder>\n"
               "       pak list <pak>\n"
               "       pak extract <pak> <folder>\n");
  return 2;
}

// Folders and files below `folder`, in name order; dot-files (such as .keep) stay out.
bool CollectEntries(const fs::path& folder, std::vector<pak::Entry>* entries) {
  std::vector<fs::path> children;
  std::error_code error;
  // With the error_code overload a folder that cannot be opened gives an empty iteration instead
  // of an exception, so the failure shows only in the check after the loop.
  for (const fs::directory_entry& child : fs::directory_iterator(folder, error)) {
    if (child.path().filename().string().starts_with(".")) continue;
    children.push_back(child.path());
  }
  if (error) {
    std::fprintf(stderr, "pak: cannot read %s: %s\n", folder.c_str(), error.message().c_str());
    return false;
  }
  // Directory iteration has no specified order. Sorting makes the order of the records independent
  // of the file system.
  std::sort(children.begin(), children.end());
  for (const fs::path& child : children) {
    platform::FileFacts facts;
    if (!platform::GetDiskFileFacts(child.string(), &facts)) {
      std::fprintf(stderr, "pak: cannot read %s\n", child.c_str());
      return false;
    }
    pak::Entry entry;
    entry.name = Utf8ToCp932(child.filename().string());
    entry.creation_time = facts.creation_time;
    entry.last_access_time = facts.last_access_time;
    entry.last_write_time = facts.last_write_time;
    entry.folder = fs::is_directory(child);
    // The directory bit is forced to agree with what the disk says, because List, Extract and
    // WalkPack tell folders from files by that bit alone.
    entry.attributes = entry.folder ? (facts.attributes | platform::kAttributeDirectory)
                                    : (facts.attributes & ~platform::kAttributeDirectory);
    if (entry.folder) {
      // One unreadable entry at any depth abandons the whole collection, so Build never packs a
      // partial tree.
      if (!CollectEntries(child, &entry.children)) return false;
    } else {
      std::FILE* file = std::fopen(child.c_str(), "rb");
      if (!file) {
        std::fprintf(stderr, "pak: cannot open %s\n", child.c_str());
        return false;
      }
      char buffer[65536];
      for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        entry.contents.append(buffer, n);
      // fread returns 0 both at the end of the file and on an error. Only ferror tells them apart,
      // and it has to be asked before the stream is closed.
      const bool failed = std::ferror(file) != 0;
      std::fclose(file);
      if (failed) {
        std::fprintf(stderr, "pak: cannot read %s\n", child.c_str());
        return false;
      }
    }
    entries->push_back(std::move(entry));
  }
  return true;
}

// The volume is complete in memory before the output file is opened, so a folder that cannot be
// read leaves an existing volume as it was.
int Build(const fs::path& out, const fs::path& folder) {
  std::vector<pak::Entry> root;
  if (!CollectEntries(folder, &root)) return 1;
  if (!pak::WriteDiskFile(out.string(), pak::BuildVolume(root))) {
    std::fprintf(stderr, "pak: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}

// Mounts one volume into a pack of its own and waits for its merge.
bool MountOne(_CPack& pack, const fs::path& volume) {
  const std::string gamePath =
      platform::ToGamePath(fs::absolute(volume).lexically_normal().string());
  ManualResetEvent event;
  if (!pack.Mount(gamePath.c_str(), &event)) {
    std::fprintf(stderr, "pak: cannot mount %s (error %" PRIu32 ")\n", volume.c_str(),
                 pack.LastError());
    return false;
  }
  // The event is a local of this function, so the wait has to end before it goes out of scope. A
  // refused mount returns above without waiting.
  event.Wait(INFINITE);
  return true;
}

// Turns 100 ns units since 1601 into UTC text; 11644473600 is the number of seconds from 1601 to
// 1970. For example, 116444736000000000 / 10000000 - 11644473600 = 0, which prints as 1970-01-01
// 00:00:00. The text stays "-" when gmtime cannot represent the time.
std::string FormatFileTime(uint64_t fileTime) {
  const int64_t unixSeconds = static_cast<int64_t>(fileTime / 10000000) - 11644473600LL;
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  const std::tm* tm = std::gmtime(&t);
  char text[32] = "-";
  if (tm) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", tm);
  return text;
}

int List(const fs::path& volume) {
  _CPack pack;
  if (!MountOne(pack, volume)) return 1;
  pak::WalkPack(pack, [](const std::string& path, const FileInfo& info) {
    const bool folder = (info.attributes & platform::kAttributeDirectory) != 0;
    const std::string size = folder ? "<dir>" : std::to_string(info.size);
    std::printf("%12s  %s  %s%s\n", size.c_str(), FormatFileTime(info.last_write_time).c_str(),
                Cp932ToUtf8(path).c_str(), folder ? "\\" : "");
  });
  return 0;
}

// The disk path of a pack path under `folder`, or empty when a component could leave the folder.
fs::path ExtractPath(const fs::path& folder, const std::string& packPath) {
  fs::path out = folder;
  const char* start = packPath.c_str();
  while (true) {
    // The scan moves by character, not by byte: the second byte of a Shift-JIS character can be
    // 0x5C, the code of the backslash, and a byte scan would split the name there.
    const char* end = start;
    while (*end && *end != '\\') end = CharNextA(end);
    // Names are checked after conversion, one component at a time. "a\b" becomes folder/a/b, while
    // "..\b" gives an empty path, and so does an empty component from a leading, doubled or
    // trailing backslash. A '/' is refused because the disk would take it as a further separator.
    const std::string name = Cp932ToUtf8(std::string(start, end));
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
      return {};
    out /= name;
    if (!*end) return out;
    start = end + 1;
  }
}

// A failed entry sets the result to 1 and the walk goes on, so one bad file does not keep the
// others from being unpacked.
int Extract(const fs::path& volume, const fs::path& folder) {
  _CPack pack;
  if (!MountOne(pack, volume)) return 1;
  int result = 0;
  pak::WalkPack(pack, [&](const std::string& path, const FileInfo& info) {
    const fs::path out = ExtractPath(folder, path);
    if (out.empty()) {
      std::fprintf(stderr, "pak: skipping unsafe name %s\n", Cp932ToUtf8(path).c_str());
      result = 1;
      return;
    }
    std::error_code error;
    if (info.attributes & platform::kAttributeDirectory) {
      fs::create_directories(out, error);
      return;
    }
    // The error is not looked at here: if the parent folder could not be made, WriteDiskFile fails
    // and reports it.
    fs::create_directories(out.parent_path(), error);
    std::string contents(static_cast<size_t>(info.size), '\0');
    uint32_t count = 0;
    bool whole = false;
    // Read takes a 32-bit length, so the size is tested first and the cast below cannot cut it
    // short. A read that succeeds without setting `whole` counts as a failure too.
    if (info.size > UINT32_MAX ||
        !pack.Read(path.c_str(), contents.data(), static_cast<uint32_t>(info.size), &count,
                   &whole) ||
        !whole) {
      std::fprintf(stderr, "pak: cannot read %s\n", Cp932ToUtf8(path).c_str());
      result = 1;
      return;
    }
    if (!pak::WriteDiskFile(out.string(), contents)) {
      std::fprintf(stderr, "pak: cannot write %s\n", out.c_str());
      result = 1;
    }
  });
  return result;
}

}  // namespace

// Each command needs its exact number of arguments; anything else, an unknown command included,
// prints the usage.
int main(int argc, char** argv) {
  // The tool reports on its own terminal; the game's log file is not its to write.
  LogEnabled = 0;
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  if (command == "build" && argc == 4) return Build(argv[2], argv[3]);
  if (command == "list" && argc == 3) return List(argv[2]);
  if (command == "extract" && argc == 4) return Extract(argv[2], argv[3]);
  return Usage();
}
