// The read-page and chosen-choice records in memory, with their save files 900 and 901.
#include "scenario/read_page_records.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/log.h"
#include "core/path_table.h"
#include "core/settings.h"
#include "core/whole_file.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"
#include "scenario/message_window_state.h"
#include "scenario/read_page_record_files.h"
#include "scenario/read_page_records_testing.h"

ReadPageMarks ReadPageState;

namespace {

constexpr int kReadPageFile = 900;
constexpr int kChosenChoiceFile = 901;
// A page number or choice id is an index into a record that grows to hold it and is written whole
// each time: past this bound it is a script's mistake, not a page, and is refused.
constexpr int32_t kMaxRecordedNumber = 1 << 20;

template <typename Entry>
struct ReadPageRecordsRecord {
  bool loaded = false;
  std::vector<Entry> entries;
};

ReadPageRecordsRecord<ReadPageEntry> readPages;
bool readPagesUnsaved = false;  // a page was marked unread since save 900 was last written
ReadPageRecordsRecord<ChosenChoiceEntry> chosenChoices;

// The script's bare module name: no folder and no extension.
std::string ScriptKey(const char* scriptPath) {
  std::string_view name = platform::LastComponent(scriptPath != nullptr ? scriptPath : "");
  const size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  return std::string(name);
}

template <typename Entry>
Entry* FindEntry(ReadPageRecordsRecord<Entry>& record, const std::string& key) {
  auto it = std::find_if(record.entries.begin(), record.entries.end(), [&](const Entry& entry) {
    return lstrcmpiA(entry.key.c_str(), key.c_str()) == 0;
  });
  return it != record.entries.end() ? &*it : nullptr;
}

std::string SaveFilePath(int number) {
  const char* path = BuildPath(PathKey::kSave, number);
  return path != nullptr ? path : "";
}

// Loads the save file into the record on its first use; an absent file is an empty record. False
// while the file cannot be read: the record stays unloaded and the next use tries again.
template <typename Entry, typename Parse>
bool LoadOnce(ReadPageRecordsRecord<Entry>& record, int number, Parse parse) {
  if (record.loaded) return true;
  record.entries.clear();
  const std::string path = SaveFilePath(number);
  if (path.empty()) return false;
  if (FileExists(nullptr, path.c_str(), nullptr)) {
    uint32_t size = 0;
    const FileBlock block = ReadWholeFile(0, path.c_str(), &size);
    if (!block) return false;
    record.entries = parse(block.get(), size, path.c_str());
  }
  record.loaded = true;
  return true;
}

bool Write(int number, const std::vector<uint8_t>& bytes) {
  const std::string path = SaveFilePath(number);
  return !path.empty() &&
         WriteWholeFile(path.c_str(), bytes.data(), static_cast<uint32_t>(bytes.size()));
}

bool IsRecordable(int32_t number, const char* what, const std::string& key) {
  if (number >= 0 && number <= kMaxRecordedNumber) return true;
  LogPrintf("warning: %s %d of \"%s\" is not recorded", what, number, key.c_str());
  return false;
}

bool SkipsUnseenText() { return Settings.MsgSkipUnseen != 0 || Settings.MsgSkipLowCancel != 0; }

}  // namespace

bool MarkPageRead(const char* scriptPath, int32_t page) {
  ReadPageState.pageIsNew = false;
  const std::string key = ScriptKey(scriptPath);
  if (!IsRecordable(page, "page", key)) return false;
  if (!readPages.loaded) ReadPageState.lastMarkedPage = -1;
  if (!LoadOnce(readPages, kReadPageFile, ParseReadPageFile)) return false;

  ReadPageEntry* entry = FindEntry(readPages, key);
  if (entry == nullptr) entry = &readPages.entries.emplace_back(ReadPageEntry{key, {}});
  const size_t byte = static_cast<size_t>(page) / 8;
  if (entry->bits.size() < byte + 1) entry->bits.resize(byte + 1, 0);

  const uint8_t bit = static_cast<uint8_t>(1u << (page % 8));
  ReadPageState.pageIsNew = (entry->bits[byte] & bit) == 0;
  entry->bits[byte] |= bit;
  ReadPageState.lastMarkedPage = page;
  if (ReadPageState.pageIsNew) readPagesUnsaved = true;

  if (ReadPageState.pageIsNew && !SkipsUnseenText()) TheMessageWindow.skipLatched = false;
  return ReadPageState.pageIsNew;
}

bool SaveReadPages() {
  // An unloaded record holds nothing: writing it would lose every page of the file.
  if (!readPages.loaded) return false;
  if (!Write(kReadPageFile, SerializeReadPageFile(readPages.entries))) return false;
  readPagesUnsaved = false;
  return true;
}

void SaveReadPagesIfChanged() {
  if (readPagesUnsaved) SaveReadPages();
}

void ClearReadPageMarks() {
  ReadPageState.pageIsNew = false;
  ReadPageState.lastMarkedPage = -1;
}

bool MarkChoiceChosen(const char* scriptPath, int32_t choiceId, int32_t code) {
  const std::string key = ScriptKey(scriptPath);
  if (!IsRecordable(choiceId, "choice", key)) return false;
  if (!LoadOnce(chosenChoices, kChosenChoiceFile, ParseChosenChoiceFile)) return false;

  ChosenChoiceEntry* entry = FindEntry(chosenChoices, key);
  const size_t id = static_cast<size_t>(choiceId);
  if (entry != nullptr && entry->lists.size() > id &&
      std::find(entry->lists[id].begin(), entry->lists[id].end(), code) != entry->lists[id].end())
    return true;

  if (entry == nullptr) entry = &chosenChoices.entries.emplace_back(ChosenChoiceEntry{key, {}});
  if (entry->lists.size() < id + 1) entry->lists.resize(id + 1);
  entry->lists[id].push_back(code);
  Write(kChosenChoiceFile, SerializeChosenChoiceFile(chosenChoices.entries));
  return true;
}

void UnloadPageAndChoiceRecords() {
  readPages = {};
  readPagesUnsaved = false;
  chosenChoices = {};
  ClearReadPageMarks();
}
