// Reading a map definition: the [map] rows of cell symbols, the [unit] lines and the [data] keys.
// The file is read whole and parsed in memory; nothing is written anywhere.
#include "guild/map_definition.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/held_number.h"
#include "core/log.h"
#include "core/path_table.h"
#include "core/whole_file.h"
#include "guild/guild_defines.h"
#include "guild/sjis_ini.h"
#include "platform/text/cp932.h"
#include "platform/text/sjis_text.h"

namespace pellix {

namespace {

// Parses a Shift-JIS definition into a scratch MapDefinition that replaces the caller's only at
// the end. LoadMapDefinition reads the file and hands its bytes to ParseMapDefinition, which takes
// the cells, then the units, then the data keys. The cells must come first, because the units
// overwrite the flags of the cells that name them. A bad cell or unit key refuses the whole file,
// while a unit line without an id is skipped with a warning.
struct Symbol {
  const char* utf8;
  uint8_t cellFlags;
  uint16_t unitSymbol;
};

// Each symbol has two encodings: the cell flags used in [map], and the unit symbol, where
// placeable is bit 8 instead of bit 1. So "×" is walkable only (1 and 0x001), "●" placeable only
// (2 and 0x100), and "■" neither.
constexpr Symbol kSymbols[] = {
    {"　", 3, 0x101}, {"□", 3, 0x101}, {"×", 1, 0x001}, {"●", 2, 0x100}, {"■", 0, 0},
};

struct Arrow {
  const char* utf8;
  int32_t direction;
};

constexpr Arrow kArrows[] = {{"↑", 0}, {"→", 2}, {"↓", 4}, {"←", 6}};

// The literals here are UTF-8 and the file is Shift-JIS, so the literal is converted before the
// bytes are compared.
bool IsSymbol(std::string_view bytes, const char* utf8) { return bytes == SjisText(utf8); }

void LogRefusal(const std::string& message, const char* file) {
  LogPrintf("%s %s", message.c_str(), file);
}

std::string InvalidCode(std::string_view character) {
  return std::string(character) + SjisText(" は無効なコードです。");
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One row of [map] into cells; false with the offending character in `error`.
bool ParseRow(const std::string& line, std::vector<MapCell>& row, std::string* error) {
  const char* at = line.c_str();
  while (*at != '\0') {
    // CharNextA steps over a two-byte character as a whole: a step of 2 is a symbol, a step of 1
    // must be the first digit of a unit number.
    const char* next = CharNextA(at);
    if (next - at == 2) {
      const std::string_view symbol(at, 2);
      const Symbol* found = nullptr;
      for (const Symbol& s : kSymbols) {
        if (IsSymbol(symbol, s.utf8)) found = &s;
      }
      if (found == nullptr) {
        *error = InvalidCode(symbol);
        return false;
      }
      // A symbol cell names no unit, so ParseUnitSection leaves its flags alone.
      row.push_back({found->cellFlags, -1});
      at = next;
      continue;
    }
    if (!IsDigit(*at)) {
      *error = InvalidCode(std::string_view(at, next - at));
      return false;
    }
    const char* second = next;
    // At the end of the line the cursor stays on the terminator. A lone last digit is then
    // refused, and the message shows that digit.
    const char* after = *second != '\0' ? CharNextA(second) : second;
    if (!IsDigit(*second)) {
      *error = InvalidCode(*second != '\0' ? std::string_view(second, after - second)
                                           : std::string_view(at, 1));
      return false;
    }
    // "12" gives unit 12 and "05" unit 5. The flags 3, walkable and placeable, hold until the
    // unit's own symbol replaces them.
    row.push_back({3, (*at - '0') * 10 + (*second - '0')});
    at = after;
  }
  return true;
}

bool ParseMapSection(const SjisIni& ini, MapDefinition& out, const char* file) {
  const std::vector<std::string> lines = ini.SectionLines("map");
  if (lines.empty()) {
    LogRefusal(SjisText("マップ情報がありません。"), file);
    return false;
  }
  size_t width = 0;
  // A symbol and a two-digit number both take two bytes, so a line of 10 bytes is 5 cells.
  for (const std::string& line : lines) width = std::max(width, line.size() / 2);
  out.width = static_cast<int32_t>(width);
  out.height = static_cast<int32_t>(lines.size());
  out.cells.clear();
  for (const std::string& line : lines) {
    std::vector<MapCell> row;
    std::string error;
    if (!ParseRow(line, row, &error)) {
      LogRefusal(error, file);
      return false;
    }
    // CellAt finds a cell at row * width + col, which works only when each row holds exactly the
    // full width.
    row.resize(width);  // shorter rows are padded with cells of flags 0
    out.cells.insert(out.cells.end(), row.begin(), row.end());
  }
  return true;
}

// A unit number key: 0..99 written in digits alone.
bool UnitNumberOf(const std::string& key, int32_t* number) {
  // Two digits at most, to match the cells, which can only name units 0 to 99.
  if (key.empty() || key.size() > 2) return false;
  for (char c : key) {
    if (!IsDigit(c)) return false;
  }
  *number = std::atoi(key.c_str());
  return true;
}

// The id, direction, values and symbol of one [unit] line; false when it holds no id.
bool ParseUnitTokens(const std::vector<std::string>& tokens, const std::string& key,
                     MapUnit& unit) {
  // Arrows and symbols may stand anywhere in the line; of the other tokens the first is the id and
  // the rest are values. "→ 12 3 4" gives direction 2, id 12 and the values 3 and 4.
  bool hasId = false, warned = false;
  for (const std::string& token : tokens) {
    bool taken = false;
    for (const Arrow& arrow : kArrows) {
      if (IsSymbol(token, arrow.utf8)) unit.direction = arrow.direction, taken = true;
    }
    for (const Symbol& s : kSymbols) {
      if (IsSymbol(token, s.utf8)) unit.symbol = s.unitSymbol, taken = true;
    }
    if (taken) continue;
    // A defined name is tried first. Anything else goes through atoi, so a word that is neither a
    // define nor a number counts as 0.
    const DefineLookup define = FindDefine(token.c_str());
    const int32_t value = define.found ? define.value : std::atoi(token.c_str());
    if (!hasId) {
      unit.id = value;
      hasId = true;
    } else if (unit.values.size() < kUnitValues) {
      unit.values.push_back(value);
    } else if (!warned) {
      // The record holds eight values: the first eight are kept.
      LogPrintf("warning unit-data no. %s: more than %d values, the rest ignored.", key.c_str(),
                kUnitValues);
      warned = true;
    }
  }
  return hasId;
}

bool ParseUnitSection(const SjisIni& ini, MapDefinition& out, const char* file) {
  if (!ini.HasSection("unit")) {
    LogRefusal(SjisText("ユニット情報がありません。"), file);
    return false;
  }
  out.units.clear();
  for (const std::string& key : ini.KeyNames("unit")) {
    MapUnit unit;
    // A key that is not a unit number refuses the file, unlike the empty lines and missing ids
    // below, which cost only their own unit.
    if (!UnitNumberOf(key, &unit.number)) {
      LogRefusal(InvalidCode(key), file);
      return false;
    }
    const std::vector<std::string> tokens = ini.ValueList("unit", key.c_str());
    if (tokens.empty()) {
      LogPrintf("warning key. %s", key.c_str());
      continue;
    }
    if (!ParseUnitTokens(tokens, key, unit)) {
      LogPrintf("warning unit-data no. %s", key.c_str());
      continue;
    }
    // "5" and "05" are the same unit, and the later line replaces the earlier one.
    out.units[unit.number] = std::move(unit);
  }
  // A cell whose unit has no entry keeps its flags of 3. A unit without a symbol has symbol 0, so
  // its cells become neither walkable nor placeable.
  for (MapCell& cell : out.cells) {
    const MapUnit* unit = cell.unit >= 0 ? out.FindUnit(cell.unit) : nullptr;
    if (unit == nullptr) continue;
    cell.flags = static_cast<uint8_t>((unit->symbol & 0x001 ? kCellWalkable : 0) |
                                      (unit->symbol & 0x100 ? kCellPlaceable : 0));
  }
  return true;
}

double NumberOf(const std::string& text) { return std::atof(text.c_str()); }

bool FlagOf(const SjisIni& ini, const char* key) {
  std::string value;
  // A missing key reads as false.
  return ini.Value("data", key, &value) && std::atoi(value.c_str()) != 0;
}

// A cell must have a size the walking and the picking can work with (none would take every wall
// away, a huge one would hold the walker still), and the grid must lie where a float still tells
// a step from the next.
constexpr orvane::usual::number_range_t kGridRange{1, 100, 5};
constexpr orvane::usual::number_range_t kBaseRange{-10000, 10000, 0};

float HeldNumber(const std::string& text, const orvane::usual::number_range_t& range,
                 const char* file, const char* field) {
  return static_cast<float>(orvane::usual::held_number(NumberOf(text), range, file, field));
}

void ParseDataSection(const SjisIni& ini, MapDefinition& out, const char* file) {
  ini.Value("data", "fname", &out.fname);
  ini.Value("data", "title", &out.title);
  const std::vector<std::string> base = ini.ValueList("data", "base_pos");
  // The pointers let one loop fill x, y and z in turn; an axis the list lacks becomes 0.
  float* axes[3] = {&out.basePos.x, &out.basePos.y, &out.basePos.z};
  for (size_t i = 0; i < 3; ++i)
    *axes[i] = i < base.size() ? HeldNumber(base[i], kBaseRange, file, "base_pos") : 0.0f;
  std::string grid;
  ini.Value("data", "grid", &grid);
  // Without a grid key the text stays empty, atof makes it 0, and it is left to the range to deal
  // with that.
  out.grid = HeldNumber(grid, kGridRange, file, "grid");
  out.rotate = FlagOf(ini, "rotate");
  out.outside = FlagOf(ini, "outside");
}

bool IsAbsoluteName(const char* file) {
  return file[0] == '\\' || file[0] == '/' || std::strchr(file, ':') != nullptr;
}

}  // namespace

bool ParseMapDefinition(MapDefinition& definition, const char* bytes, size_t size,
                        const char* file) {
  const SjisIni ini(bytes, size);
  MapDefinition read;
  if (!ParseMapSection(ini, read, file) || !ParseUnitSection(ini, read, file)) return false;
  // The data section cannot refuse the file, so once the two sections before it pass, the
  // definition is taken.
  ParseDataSection(ini, read, file);
  definition = std::move(read);
  return true;
}

bool LoadMapDefinition(MapDefinition& definition, const char* file) {
  char path[kPathBufferSize];
  // A path that cannot be built leaves this null, which skips the read and ends in the same
  // message as a failed load.
  const char* full = IsAbsoluteName(file) ? file : BuildPathTo(PathKey::kData, path, file);
  uint32_t size = 0;
  const FileBlock bytes = full != nullptr ? ReadWholeFile(0, full, &size) : nullptr;
  if (!bytes) {
    LogRefusal(SjisText("ファイルのロードに失敗しました。"), file);
    return false;
  }
  return ParseMapDefinition(definition, reinterpret_cast<const char*>(bytes.get()), size, file);
}

}  // namespace pellix
