// Name plates: the table read from "mainName.dat" and the formatter of a plate's text. The format
// comes from a data file, so it is never handed to printf.
#include "scenario/name_plate.h"

#include <cstring>
#include <optional>

#include "core/log.h"
#include "core/path_table.h"
#include "core/whole_file.h"
#include "scenario/no_break_tables.h"

namespace {

constexpr size_t kFieldSize = 32;

// Empty until the first lookup reads the file, and again after ForgetNamePlates.
std::optional<std::vector<NamePlate>> Table;

// A field that fills all 32 bytes has no terminator, so the length is bounded.
std::string Field(const uint8_t* at) {
  const auto* text = reinterpret_cast<const char*>(at);
  return std::string(text, strnlen(text, kFieldSize));
}

template <typename T>
T Word(const uint8_t* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// One "%s" at most and "%%"; any other "%" makes the format unusable.
bool IsPlateFormat(std::string_view format) {
  int names = 0;
  for (size_t at = 0; at < format.size(); ++at) {
    if (format[at] != '%') continue;
    // A "%" at the very end sees '\0' here and is refused.
    const char next = at + 1 < format.size() ? format[at + 1] : '\0';
    if (next == 's') {
      ++names;
    } else if (next != '%') {
      return false;
    }
    // Steps over the second character, so "%%s" reads as a literal percent sign followed by an s.
    ++at;
  }
  return names <= 1;
}

std::vector<NamePlate> ReadTable() {
  const char* path = BuildPath(PathKey::kData, "mainName");
  uint32_t size = 0;
  const FileBlock file = path != nullptr ? ReadWholeFile(0, path, &size) : FileBlock{};
  if (!file) return ParseNamePlates({});
  return ParseNamePlates(std::span<const uint8_t>(file.get(), size));
}

}  // namespace

std::vector<NamePlate> ParseNamePlates(std::span<const uint8_t> bytes) {
  std::vector<NamePlate> plates;
  // An incomplete record at the end is ignored.
  for (size_t at = 0; at + kNamePlateRecordSize <= bytes.size(); at += kNamePlateRecordSize) {
    const uint8_t* record = bytes.data() + at;
    NamePlate plate{Field(record), Field(record + kFieldSize), Word<int32_t>(record + 64),
                    Word<uint32_t>(record + 68)};
    if (!IsPlateFormat(plate.format)) {
      LogPrintf("mainName.dat: the plate format of \"%s\" is refused", plate.name.c_str());
      plate.format = "%s";
    }
    plates.push_back(std::move(plate));
  }
  // The table is never empty, even for an unreadable file, so FindNamePlate can always return
  // entry 0.
  if (plates.empty()) plates.push_back(NamePlate{"*", "%s", 0, 0xFFFFFFFF});
  return plates;
}

// Entry 0 is the fallback and is not compared by name; among duplicates the first match wins. The
// reference points into the table and dies with ForgetNamePlates.
const NamePlate& FindNamePlate(const char* speaker) {
  if (!Table) Table = ReadTable();
  const std::vector<NamePlate>& plates = *Table;
  if (speaker != nullptr) {
    for (size_t i = 1; i < plates.size(); ++i) {
      if (plates[i].name == speaker) return plates[i];
    }
  }
  return plates[0];
}

std::string FormatNamePlate(std::string_view format, std::string_view name) {
  std::string plate;
  bool nameUsed = false;
  for (size_t at = 0; at < format.size(); ++at) {
    const std::string_view rest = format.substr(at);
    // Only the first "%s" is replaced, and the inserted name is not scanned again, so a percent
    // sign in a name stays as it is.
    if (!nameUsed && rest.starts_with("%s")) {
      plate += name;
      nameUsed = true;
      ++at;
    } else if (rest.starts_with("%%")) {
      plate += '%';
      ++at;
    } else {
      plate += format[at];
    }
  }
  return plate;
}

void ForgetNamePlates() { Table.reset(); }

std::string NamePlateText(const NamePlate& plate, std::string_view name) {
  constexpr size_t kPlateTextLimit = 255;
  std::string text = FormatNamePlate(plate.format, name);
  size_t cut = 0;
  for (std::string_view rest = text; !rest.empty();) {
    // Cuts at whole characters: with 254 bytes taken, a two-byte character no longer fits and the
    // text ends at 254.
    const size_t bytes = CharacterBytes(rest);
    if (cut + bytes > kPlateTextLimit) break;
    cut += bytes;
    rest.remove_prefix(bytes);
  }
  text.resize(cut);
  return text;
}
