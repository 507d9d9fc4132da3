// Reading the memo in whichever encoding its byte-order mark names, and writing it back as CP932
// text with CR LF breaks, the way the editor it imitates saves.
#include "shell/disguise/window_disguise_memo.h"

#include <cstring>

#include "core/log.h"
#include "core/path_table.h"
#include "core/whole_file.h"
#include "platform/text/cp932.h"
#include "platform/win32/editor_window.h"

namespace {

// Carries the memo's text between its file and the editor window, with three variables that
// outlive any one editor. `LoadMemo` takes the text waiting in memory, or else decodes the file;
// `SaveMemo` puts the text in memory first and drops it once the file is written.
// `ForgetMemoLoaded` has to run before each new editor is created, because the loaded flag stays
// set after a save.
constexpr const char* kMemoName = "memo.txt";

// Kept apart from the string because an empty memo can also be waiting to be written.
bool memoCached = false;
std::string memoCache;
bool memoLoaded = false;

// Example: U+3042 takes the three-byte branch and gives E3 81 82. Surrogates are not checked here;
// `Utf16ToUtf8` has already joined or replaced them.
void AppendUtf8(char32_t c, std::string* out) {
  if (c < 0x80) {
    *out += static_cast<char>(c);
  } else if (c < 0x800) {
    *out += static_cast<char>(0xC0 | (c >> 6));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out += static_cast<char>(0xE0 | (c >> 12));
    *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (c >> 18));
    *out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// UTF-16 units after the mark to UTF-8; an odd last byte is dropped, a lone surrogate is '?'.
std::string Utf16ToUtf8(const unsigned char* bytes, size_t size, bool bigEndian) {
  const size_t units = size / 2;
  // Bytes 30 42 read as big-endian, or 42 30 as little-endian, both give 0x3042.
  auto unit = [&](size_t i) -> char16_t {
    const unsigned char a = bytes[2 * i], b = bytes[2 * i + 1];
    return static_cast<char16_t>(bigEndian ? (a << 8 | b) : (b << 8 | a));
  };
  std::string utf8;
  for (size_t i = 0; i < units; ++i) {
    const char16_t u = unit(i);
    if (u == 0) break;
    // A high half needs a low half after it, and the bound keeps that look-ahead inside the
    // buffer. Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < units) {
      const char16_t low = unit(i + 1);
      if (low >= 0xDC00 && low < 0xE000) {
        AppendUtf8(0x10000 + ((char32_t{u} - 0xD800) << 10) + (low - 0xDC00), &utf8);
        ++i;
        continue;
      }
    }
    AppendUtf8(u >= 0xD800 && u < 0xE000 ? U'?' : char32_t{u}, &utf8);
  }
  return utf8;
}

// File bytes carry no terminator, so the search for a zero is bounded by the size.
std::string UpToZero(const unsigned char* bytes, size_t size) {
  const auto* text = reinterpret_cast<const char*>(bytes);
  return std::string(text, strnlen(text, size));
}

bool StartsWith(const unsigned char* bytes, size_t size,
                std::initializer_list<unsigned char> mark) {
  // The size is tested first so that a file shorter than the mark is not read past its end.
  return size >= mark.size() && std::memcmp(bytes, mark.begin(), mark.size()) == 0;
}

}  // namespace

std::string DecodeMemo(const unsigned char* bytes, size_t size) {
  if (bytes == nullptr || size == 0) return {};
  // FF FE 00 00 is not UTF-16 but the mark of a wider form we do not read: shown as it is.
  if (StartsWith(bytes, size, {0xFF, 0xFE}) && !StartsWith(bytes, size, {0xFF, 0xFE, 0x00, 0x00})) {
    return Utf8ToCp932(Utf16ToUtf8(bytes + 2, size - 2, false));
  }
  if (StartsWith(bytes, size, {0xFE, 0xFF}))
    return Utf8ToCp932(Utf16ToUtf8(bytes + 2, size - 2, true));
  if (StartsWith(bytes, size, {0xEF, 0xBB, 0xBF}))
    return Utf8ToCp932(UpToZero(bytes + 3, size - 3));
  return UpToZero(bytes, size);
}

// A CR LF pair counts as one break, but LF CR as two: "a\rb\r\nc" becomes "a\r\nb\r\nc", and
// "\n\r" becomes two CR LF pairs.
std::string WithCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      out += c;
      continue;
    }
    out += "\r\n";
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return out;
}

void LoadMemo(HWND editor) {
  if (memoLoaded) return;
  memoLoaded = true;
  // Text is waiting only after a failed save, so it is newer than the file.
  if (memoCached) {
    SetEditorText(editor, memoCache);
    return;
  }
  const char* path = BuildPath(PathKey::kUserFile, kMemoName);
  uint32_t size = 0;
  const FileBlock bytes = path != nullptr ? ReadWholeFile(0, path, &size) : nullptr;
  SetEditorText(editor, bytes ? DecodeMemo(bytes.get(), size) : std::string());
}

void SaveMemo(HWND editor) {
  // An editor that never received the memo must not overwrite the file with its own text.
  if (!memoLoaded) return;
  memoCache = WithCrLf(GetEditorText(editor));
  memoCached = true;
  const char* path = BuildPath(PathKey::kUserFile, kMemoName);
  if (path != nullptr &&
      WriteWholeFile(path, memoCache.data(), static_cast<uint32_t>(memoCache.size()))) {
    memoCache.clear();
    memoCached = false;
    return;
  }
  LogPrintf("Error: TDISGUISE_NOTEPAD: %s", "The memo cannot be written.");
}

// Without this call, `LoadMemo` would return at once for the next editor, and `SaveMemo` would
// then write that unfilled editor over the memo.
void ForgetMemoLoaded() { memoLoaded = false; }

bool MemoCached(std::string* text) {
  if (text != nullptr) *text = memoCache;
  return memoCached;
}

void ResetMemoState() {
  memoCached = false;
  memoCache.clear();
  memoLoaded = false;
}
