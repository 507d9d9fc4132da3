// Fuzzes the numbers of the sample's battle and guild data: each input is a list of changes (a
// source, a row, a numeric field or array element, four bytes of value) applied to the numbers as
// the sample's files gave them. The sources are the tables held in memory (btlUnit, btlAction, the
// item table, gldObject), btlConfig, and the files a battle reads from disk as it starts: the first
// stage, the races' skin tables and the two walk meshes, whose numbers are the text's. Then a
// battle on the sample's first stage runs its frames and the guild hall builds the studio, places
// every guild object and runs its frames. After each, the numbers the game goes on with (the
// cameras, the positions of what is drawn, the units' gauges and clocks) must be finite. The
// harness stops at a crash, a sanitizer report, a number that is not finite, or a run past
// libFuzzer's -timeout and -rss_limit_mb.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "battle/install_battle_services.h"
#include "battle/mode/battle_system.h"
#include "battle/mode/stage_record.h"
#include "battle/units/install_battle_units.h"
#include "battle/units/skin/skin_table_cache.h"
#include "core/canvas.h"
#include "core/log.h"
#include "core/pack.h"
#include "core/path_table.h"
#include "core/process.h"
#include "core/random.h"
#include "core/whole_file.h"
#include "gamedata/action_tables.h"
#include "gamedata/btl_config.h"
#include "gamedata/guild_tables.h"
#include "gamedata/item_tables.h"
#include "gamedata/player/user.h"
#include "gamedata/race_tables.h"
#include "gamedata/skin_records.h"
#include "guild/guild_environment.h"
#include "guild/guild_process.h"
#include "guild/object_factory.h"
#include "guild/object_list.h"
#include "platform/fs/paths.h"
#include "script/script_vars.h"
#include "tests/fuzz/battle_finite.h"
#include "tests/fuzz/finite.h"
#include "tests/media/test_device.h"

namespace {

using orvane::field_layout_t;
using orvane::field_type;

constexpr int kBattleFrames = 120;
constexpr int kGuildFrames = 60;
constexpr double kFrame = 1.0 / 60;

// The rows of one table as memory the harness may change, and the sample's bytes to go back to.
struct table_rows_t {
  unsigned char* rows;
  size_t count;
  size_t record_size;
  std::span<const field_layout_t> layout;
  std::vector<unsigned char> sample;
  void (*reread)(unsigned char* row);  // what the table's reader does to a row read, if anything
  // A table read from a file as the battle starts: its bytes, written where the game reads first.
  std::vector<unsigned char> file_bytes;
  std::string file;
};

template <typename Table>
table_rows_t rows_of(Table& table, std::span<const field_layout_t> layout,
                     void (*reread)(unsigned char*) = nullptr) {
  using Record = std::remove_cvref_t<decltype(*table.begin())>;
  auto* rows = reinterpret_cast<unsigned char*>(const_cast<Record*>(table.begin()));
  const size_t bytes = table.size() * sizeof(Record);
  return {rows, table.size(), sizeof(Record), layout, {rows, rows + bytes}, reread, {}, {}};
}

template <typename Record>
table_rows_t rows_of(std::vector<Record>& rows, std::span<const field_layout_t> layout) {
  auto* bytes = reinterpret_cast<unsigned char*>(rows.data());
  return {bytes,
          rows.size(),
          sizeof(Record),
          layout,
          {bytes, bytes + rows.size() * sizeof(Record)},
          nullptr,
          {},
          {}};
}

std::vector<table_rows_t>& tables() {
  static std::vector<table_rows_t> all;
  return all;
}

// The stage record's numbers: its words, its count of boxes, and the payload as its commands read
// it (words, floats).
const std::vector<field_layout_t>& stage_numbers() {
  static const std::vector<field_layout_t> layout = [] {
    std::vector<field_layout_t> fields;
    for (const field_layout_t& field : orvane::kStageLayout) {
      if (field.type == field_type::i32 || field.type == field_type::f32) fields.push_back(field);
    }
    fields.insert(fields.end(), std::begin(orvane::kStagePayloadViews),
                  std::end(orvane::kStagePayloadViews));
    return fields;
  }();
  return layout;
}

constexpr field_layout_t kConfigEntry[] = {{"entry", 0, field_type::f32, 4}};

// The files this harness writes beside it, taken away again at the end of a run.
std::vector<std::string>& written_files() {
  // Never destroyed: the handler that reads it at exit runs after the statics' destructors.
  static auto* all = new std::vector<std::string>;
  return *all;
}

void remove_written_files() {
  std::error_code ignored;
  for (const std::string& path : written_files())
    std::filesystem::remove(platform::ToDiskPath(path), ignored);
}

// The sample's file as the pack holds it: a copy a stopped run left beside the harness goes first.
FileBlock read_sample_file(const char* path, uint32_t* size) {
  if (path == nullptr) return FileBlock();
  written_files().push_back(path);
  std::error_code ignored;
  std::filesystem::remove(platform::ToDiskPath(path), ignored);
  return ReadWholeFile(0, path, size);
}

// The records of a data file the battle reads from disk, or none when the sample lacks it.
void add_file_rows(PathKey key, const char* name, size_t record_size,
                   std::span<const field_layout_t> layout) {
  const char* path = BuildPath(key, name);
  uint32_t size = 0;
  const FileBlock bytes = read_sample_file(path, &size);
  if (!bytes || size < record_size) return;
  table_rows_t table{nullptr, size / record_size, record_size, layout, {}, nullptr, {}, path};
  table.file_bytes.assign(bytes.get(), bytes.get() + size);
  table.sample = table.file_bytes;
  table.rows = table.file_bytes.data();
  tables().push_back(std::move(table));
}

// The numbers of a text file (a walk mesh): each number a row of one element, an integer or a
// float as the text wrote it; a change writes the value in the text in its place.
struct text_numbers_t {
  std::string file;
  std::string sample;
  struct number_t {
    size_t at, length;
    bool is_float;
  };
  std::vector<number_t> numbers;
  std::vector<std::string> changed;  // per number: the text written instead, or empty
};

std::vector<text_numbers_t>& texts() {
  static std::vector<text_numbers_t> all;
  return all;
}

void add_text_numbers(PathKey key, const char* name) {
  const char* path = BuildPath(key, name);
  uint32_t size = 0;
  const FileBlock bytes = read_sample_file(path, &size);
  if (!bytes) return;
  text_numbers_t text{path, std::string(reinterpret_cast<const char*>(bytes.get()), size), {}, {}};
  const std::string& t = text.sample;
  for (size_t i = 0; i < t.size();) {
    const bool starts =
        std::isdigit(static_cast<unsigned char>(t[i])) ||
        (t[i] == '-' && i + 1 < t.size() && std::isdigit(static_cast<unsigned char>(t[i + 1])));
    const bool inside_word = i > 0 && (std::isalnum(static_cast<unsigned char>(t[i - 1])) ||
                                       t[i - 1] == '_' || t[i - 1] == '-');
    if (!starts || inside_word) {
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < t.size() && (std::isdigit(static_cast<unsigned char>(t[end])) || t[end] == '.'))
      ++end;
    const std::string_view token(t.data() + i, end - i);
    text.numbers.push_back({i, end - i, token.find('.') != std::string_view::npos});
    i = end;
  }
  text.changed.resize(text.numbers.size());
  if (!text.numbers.empty()) texts().push_back(std::move(text));
}

std::string text_of_value(bool is_float, uint32_t bits) {
  char buffer[64];
  if (is_float) {
    float f;
    std::memcpy(&f, &bits, 4);
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(f));
  } else {
    std::snprintf(buffer, sizeof buffer, "%d", static_cast<int32_t>(bits));
  }
  return buffer;
}

std::string changed_text(const text_numbers_t& text) {
  std::string out;
  size_t from = 0;
  for (size_t i = 0; i < text.numbers.size(); ++i) {
    if (text.changed[i].empty()) continue;
    out.append(text.sample, from, text.numbers[i].at - from);
    out += text.changed[i];
    from = text.numbers[i].at + text.numbers[i].length;
  }
  out.append(text.sample, from, std::string::npos);
  return out;
}

void write_file(const std::string& path, const void* bytes, size_t size) {
  const std::filesystem::path disk = platform::ToDiskPath(path);
  std::filesystem::create_directories(disk.parent_path());
  WriteWholeFile(path.c_str(), bytes, static_cast<uint32_t>(size));
}

size_t element_size(field_type type) {
  switch (type) {
    case field_type::i8:
    case field_type::u8: return 1;
    case field_type::i16:
    case field_type::u16: return 2;
    case field_type::i32:
    case field_type::u32:
    case field_type::f32: return 4;
    case field_type::i64:
    case field_type::u64:
    case field_type::f64: return 8;
    default: return 0;  // texts and item keys are not numbers to fuzz
  }
}

// Four bytes of input as a value of the field's type: floats keep their bit pattern, so that NaN,
// infinities and huge values come as easily as small ones.
void write_value(unsigned char* at, field_type type, uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, 4);
  const double d = f;
  const int64_t wide = static_cast<int32_t>(bits);
  switch (element_size(type)) {
    case 8:
      if (type == field_type::f64)
        std::memcpy(at, &d, 8);
      else
        std::memcpy(at, &wide, 8);
      return;
    default: std::memcpy(at, &bits, element_size(type));  // little-endian: the low bytes
  }
}

// The byte offsets of every numeric element of a record.
std::vector<std::pair<uint32_t, field_type>> numeric_elements(
    std::span<const field_layout_t> layout) {
  std::vector<std::pair<uint32_t, field_type>> elements;
  for (const field_layout_t& field : layout) {
    const size_t size = element_size(field.type);
    if (size == 0) continue;
    for (uint32_t at = 0; at + size <= field.size; at += static_cast<uint32_t>(size))
      elements.emplace_back(field.offset + at, field.type);
  }
  return elements;
}

bool SetUpOnce() {
  LogEnabled = 0;
  if (media_test::CreateTestDevice(64, 36) != D3D_OK) std::abort();
  LetterboxRect = {0, 0, 64, 36};
  CanvasScale = 1.0;
  SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
  MountPacks(platform::ToGamePath(CORVALIS_SAMPLE_PACK).c_str());
  ThePack().JoinMergeThreads();
  orvane::reload_guild_tables();
  InstallBattleServices();
  InstallBattleUnitServices();
  SetScriptVar("PlayerID", 10);
  new CProcess("Script");  // the stack holds it
  // The run ends without the statics' teardown: the order of the device, the caches and the sprite
  // resources at exit is the program's own shutdown, not this harness's. The files it wrote go.
  std::atexit([] {
    remove_written_files();
    std::_Exit(0);
  });
  tables().push_back(rows_of(orvane::unit_table, orvane::kUnitLayout));
  tables().push_back(rows_of(orvane::action_table, orvane::kActionLayout));
  tables().push_back(rows_of(orvane::item_table, orvane::kItemLayout, [](unsigned char* row) {
    orvane::hold_row(*reinterpret_cast<orvane::iteminf_t*>(row), "item");
  }));
  tables().push_back(rows_of(orvane::guild_objects.rows, orvane::kGuildObjectLayout));
  add_file_rows(PathKey::kData, "btlConfig", 4, kConfigEntry);
  add_file_rows(PathKey::kData, "btl00001", orvane::stageinf_t::kSize, stage_numbers());
  for (const char* skin :
       {"btlSkin_Default", "btlSkinbox", "btlSkinkobold", "btlSkinpuppet", "btlSkinswordsman"})
    add_file_rows(PathKey::kData, skin, sizeof(orvane::battle::skin_record_t), orvane::kSkinLayout);
  add_text_numbers(PathKey::kMesh, "map\\meadow\\meadowway.x");
  add_text_numbers(PathKey::kMesh, "map\\brook\\brookway.x");
  return true;
}

// Every file source written where the game reads first, changed or as the sample has it. btlConfig
// is read once for the whole program: its numbers are put in place of that read's.
void WriteFileSources() {
  for (table_rows_t& table : tables()) {
    if (table.file.empty()) continue;
    write_file(table.file, table.file_bytes.data(), table.file_bytes.size());
    if (table.file.ends_with("btlConfig"))
      const_cast<orvane::btl_config_t&>(orvane::the_btl_config()) = orvane::btl_config_t(
          table.file_bytes.data(), static_cast<uint32_t>(table.file_bytes.size()));
  }
  for (const text_numbers_t& text : texts()) {
    const std::string bytes = changed_text(text);
    write_file(text.file, bytes.data(), bytes.size());
  }
  orvane::battle::reset_skin_tables();
}

// Eight bytes a change: source, row (two bytes), element, value (four bytes).
void ApplyChanges(const uint8_t* data, size_t size) {
  for (table_rows_t& table : tables())
    if (!table.sample.empty()) std::memcpy(table.rows, table.sample.data(), table.sample.size());
  for (text_numbers_t& text : texts()) std::fill(text.changed.begin(), text.changed.end(), "");
  const size_t sources = tables().size() + texts().size();
  for (; size >= 8; data += 8, size -= 8) {
    const size_t source = data[0] % sources;
    const size_t row = data[1] | data[2] << 8;
    uint32_t bits;
    std::memcpy(&bits, data + 4, 4);
    if (source >= tables().size()) {
      text_numbers_t& text = texts()[source - tables().size()];
      const size_t number = (row << 8 | data[3]) % text.numbers.size();
      text.changed[number] = text_of_value(text.numbers[number].is_float, bits);
      continue;
    }
    table_rows_t& table = tables()[source];
    if (table.count == 0) continue;
    const auto elements = numeric_elements(table.layout);
    if (elements.empty()) continue;
    const auto& [offset, type] = elements[data[3] % elements.size()];
    unsigned char* record = table.rows + (row % table.count) * table.record_size;
    write_value(record + offset, type, bits);
    if (table.reread != nullptr) table.reread(record);
  }
  WriteFileSources();
}

void CheckGuild() {
  const SFieldEnv& environment = pellix::GuildFieldEnvironment();
  for (size_t i = 0; i < SFieldCamera::kComponents; ++i)
    fuzz::require_finite(environment.camera[i], "guild camera");
  for (const auto& object : pellix::GuildObjects()) {
    fuzz::require_finite(object->pos, "guild object position");
    fuzz::require_finite(object->offset, "guild object offset");
    fuzz::require_finite(object->scale, "guild object scale");
    fuzz::require_finite(object->angle, "guild object angle");
    fuzz::require_finite(object->timeRate, "guild object time rate");
  }
}

void RunBattle() {
  GetRandomState() = {123456789, 362436069, 521288629, 88675123};
  orvane::usual::clear_users();
  auto* battle = new orvane::battle::system_t("fuzz");
  try {
    battle->load_stage(1);
    if (!battle->fields.empty()) battle->change_field(battle->fields.begin()->first, 0, 1, 1);
    for (int frame = 0; frame < kBattleFrames; ++frame) battle->update_mode(kFrame);
  } catch (const std::exception&) {
  }
  fuzz::require_finite_battle(*battle);
  delete battle;
}

void RunGuild() {
  using namespace pellix;
  if (!CreateGuildProcess()) return;
  CGuild* scene = GuildProcessSlot()->scene.get();
  if (scene->Build(10, 1, 1, false)) {
    for (const orvane::gldobjectinf_t& row : orvane::guild_objects.rows) {
      const std::shared_ptr<CObject> object = CreateObject(row.id);
      if (object != nullptr) object->SetPos(0, 0, 0);
    }
    BeginGuild();
    for (int frame = 0; frame < kGuildFrames; ++frame) scene->Update(kFrame);
    CheckGuild();
  }
  GuildProcessSlot()->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = SetUpOnce();
  (void)ready;
  ApplyChanges(data, size);
  RunBattle();
  RunGuild();
  return 0;
}
