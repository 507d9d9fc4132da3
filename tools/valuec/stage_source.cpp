/*
 * Turns a stage script into fixed-size binary records, one for each line that is neither blank nor
 * a comment. The first word selects a command from a static table, or gives its number directly.
 * That command's named arguments are then joined with the record's general fields into a layout,
 * and tablec's compile_record_line uses it to write the rest of the line into a zeroed record.
 * Records are appended in source order, and the first line that fails ends the run with its number
 * in the message.
 */
#include "tools/valuec/stage_source.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "battle/mode/stage_record.h"
#include "tools/tablec/table_source.h"

namespace valuec {

namespace {

using orvane::field_layout_t;
using orvane::field_type;

// A named argument: the record word it fills.
struct argument_t {
  const char* name;
  // Counted in bytes from the start of the record, so the command word at 0 is included.
  uint32_t offset;
  field_type type = field_type::i32;
};

// A command with no arguments of its own still accepts the record's general fields, which
// layout_of adds for every line.
struct command_form_t {
  const char* word;
  int32_t command;
  std::vector<argument_t> arguments;
};

// Byte offset of argument word `index`. The command fills the first four bytes, so a(0) is 4 and
// a(5) is 24.
constexpr uint32_t a(int index) { return 4 + 4 * static_cast<uint32_t>(index); }
// For commands that keep their cell in the first two argument words. cell_event has its kind there
// and so names its cell words itself.
constexpr argument_t cell_x{"cell_x", a(0)}, cell_y{"cell_y", a(1)};

const std::vector<command_form_t>& command_forms() {
  using namespace orvane;
  // Built at the first call and kept for the whole run, so pointers handed out by find_form stay
  // valid. Offsets within a command may coincide: the player's "entrance" and "cell_x" are both
  // a(0), and a line naming both keeps the later one. Offsets given as plain numbers are bytes
  // too, such as 28 for the word right after a(5).
  static const std::vector<command_form_t> forms = {
      {"field", stage_select_field, {{"id", a(0)}, {"load", a(1)}}},
      {"clear_field", stage_clear_field, {}},
      {"link",
       stage_link_exit,
       {{"exit", a(0)}, {"to_field", a(1)}, {"to_entrance", a(2)}, {"hidden", a(3)}}},
      {"warp",
       stage_warp,
       {cell_x,
        cell_y,
        {"to_field", a(2)},
        {"to_x", a(3)},
        {"to_y", a(4)},
        {"facing", a(5)},
        {"hidden", 28}}},
      {"camera",
       stage_camera_override,
       {{"yaw", 52, field_type::f32},
        {"pitch", 56, field_type::f32},
        {"distance", 60, field_type::f32}}},
      {"player",
       stage_player,
       {cell_x, cell_y, {"entrance", a(0)}, {"facing", a(2)}, {"at_cell", a(3)}}},
      {"enemy",
       stage_enemy,
       {cell_x, cell_y, {"facing", a(2)}, {"race", a(3)}, {"level", a(4)}, {"boss", a(5)}}},
      {"enemies",
       stage_enemy_group,
       {cell_x,
        cell_y,
        {"facing", a(2)},
        {"race", a(3)},
        {"level", a(4)},
        {"count", a(5)},
        {"shape", 28}}},
      {"drop", stage_drop_entry, {}},
      {"random_boxes",
       stage_random_boxes,
       {{"spot", 92, field_type::text}, {"count", 84, field_type::f32}}},
      {"box", stage_box, {cell_x, cell_y}},
      {"no_random_treasure", stage_no_random_treasure, {}},
      {"stash", stage_stash, {{"id", a(0)}, {"amount", a(1)}, {"count", 52, field_type::f32}}},
      {"cell_event", stage_cell_event, {{"kind", a(0)}, {"cell_x", a(1)}, {"cell_y", a(2)}}},
      {"exclude_stash", stage_excluded_stash, {{"id", a(0)}}},
      {"enter_rect",
       stage_enter_rect,
       {{"x0", a(0)}, {"y0", a(1)}, {"x1", a(2)}, {"y1", a(3)}, {"event", a(4)}}},
      {"wait", stage_wait_condition, {{"kind", a(0)}, {"key", a(1)}}},
      {"summon_level", stage_summon_level, {{"level", a(0)}}},
      {"time_limit", stage_time_limit, {}},
      {"option", stage_option_flag, {}},
      {"player_style", stage_player_style, {{"style", a(0)}}},
      {"encounter_level", stage_encounter_level, {{"level", a(0)}}},
      {"no_encounters", stage_no_encounters, {}},
      {"redirect_field", stage_redirect_field, {{"id", a(0)}, {"load", a(1)}}},
  };
  return forms;
}

const command_form_t* find_form(std::string_view word) {
  for (const command_form_t& form : command_forms())
    if (word == form.word) return &form;
  return nullptr;
}

// The fields a line may name: the command's arguments first, then the record's own.
std::vector<field_layout_t> layout_of(const command_form_t* form) {
  // Arguments go in first because find_field returns the first match: a command's own "count" must
  // win over a general field that might have the same name. For a command given by number `form`
  // is null, and only the general fields apply.
  std::vector<field_layout_t> layout;
  if (form != nullptr) {
    for (const argument_t& argument : form->arguments) {
      // The size also limits how many values are taken: 4 bytes make an argument a single value,
      // so a comma list is refused. The 32 bytes of the text at offset 92 end at 124, exactly the
      // record's size.
      const uint32_t size = argument.type == field_type::text ? 32 : 4;
      layout.push_back({argument.name, argument.offset, argument.type, size});
    }
  }
  // The command word comes from the start of the line, so the layout's own entry for it is left
  // out here.
  for (const field_layout_t& field : orvane::kStageLayout)
    if (std::strcmp(field.name, "command") != 0) layout.push_back(field);
  for (const field_layout_t& field : orvane::kStagePayloadViews) layout.push_back(field);
  return layout;
}

// "random" as a whole value outside quotes becomes INT_MIN.
std::string with_random_cells(std::string_view fields) {
  static constexpr std::string_view kRandom = "=random";
  std::string out;
  bool quoted = false;
  for (size_t i = 0; i < fields.size(); ++i) {
    // Tracks whether the scan is inside a quoted text, where "=random" has to stay as written.
    if (fields[i] == '"') quoted = !quoted;
    const size_t after = i + kRandom.size();
    // The word must end at a blank or at the end of the line, so "=randomly" stays as it is.
    // "facing=random level=3" becomes "facing=-2147483648 level=3".
    const bool whole = after <= fields.size() && fields.substr(i, kRandom.size()) == kRandom &&
                       (after == fields.size() || fields[after] == ' ' || fields[after] == '\t');
    if (!quoted && whole) {
      out += "=-2147483648";
      // Together with the loop's own ++i this steps over all seven characters of "=random".
      i += kRandom.size() - 1;
      continue;
    }
    out += fields[i];
  }
  return out;
}

// The line must hold at least one non-blank character, otherwise `start` is npos and substr
// throws; compile_stage_source makes sure of that by skipping blank lines.
bool compile_stage_line(std::string_view line, std::string& out, std::string& error) {
  const size_t start = line.find_first_not_of(" \t");
  const size_t end = line.find_first_of(" \t", start);
  const std::string_view word = line.substr(start, end - start);
  const command_form_t* form = find_form(word);
  char* digits_end = nullptr;
  const std::string word_text(word);
  const long number = std::strtol(word_text.c_str(), &digits_end, 10);
  // A word missing from the table is still accepted when strtol reads it to its end: "12" is
  // command 12, while "12x" stops at the 'x' and is refused.
  if (form == nullptr && (word_text.empty() || *digits_end != '\0')) {
    error = "unknown command " + word_text;
    return false;
  }
  unsigned char record[orvane::stageinf_t::kSize] = {};
  const int32_t command = form != nullptr ? form->command : static_cast<int32_t>(number);
  std::memcpy(record, &command, sizeof command);
  const std::string fields =
      end == std::string_view::npos ? std::string() : with_random_cells(line.substr(end));
  // The layout is a temporary that lives until this call returns, which is long enough because
  // compile_record_line keeps no pointer into it.
  if (!tablec::compile_record_line(fields, layout_of(form), record, error)) return false;
  // Appended only once the whole line has compiled, so `out` holds complete records even after a
  // failure further down.
  out.append(reinterpret_cast<const char*>(record), sizeof record);
  return true;
}

}  // namespace

bool compile_stage_source(std::string_view source, std::string& out, std::string& error) {
  size_t number = 0;
  while (!source.empty()) {
    // Skipped lines are counted too, so the number in a message matches the one an editor shows.
    ++number;
    const size_t end = source.find('\n');
    std::string_view line = source.substr(0, end);
    // The source moves on before the line is examined, so the `continue` for blank and comment
    // lines cannot loop on the same line.
    source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    if (!compile_stage_line(line, out, error)) {
      error = "line " + std::to_string(number) + ": " + error;
      return false;
    }
  }
  return true;
}

}  // namespace valuec
