// Table sources line by line: comments and blank lines skipped, each record's fields found in the
// layout and written at their offsets.
#include "tools/tablec/table_source.h"

#include <cstring>
#include <vector>

#include "tools/tablec/source_values.h"

namespace tablec {
namespace {

using orvane::field_layout_t;
using orvane::field_type;

// Both parts are views into the line being read, so the source text must outlive them. A quoted
// value is held without its quotes.
struct field_value_t {
  std::string_view name;
  std::string_view value;
};

// Blank and comment lines are kept, so that index + 1 is the line number for messages and
// compile_texts can turn empty lines into empty texts. A newline at the very end adds no further
// line: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string_view> lines_of(std::string_view source) {
  std::vector<std::string_view> lines;
  while (!source.empty()) {
    const size_t end = source.find('\n');
    std::string_view line = source.substr(0, end);
    // Sources saved with CRLF line ends would otherwise carry the '\r' into the line's last value.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
  }
  return lines;
}

bool is_space(char c) { return c == ' ' || c == '\t'; }

// Only a '#' that is the first non-blank character makes a comment; further along the line it is
// ordinary text.
bool is_skipped(std::string_view line) {
  const size_t start = line.find_first_not_of(" \t");
  return start == std::string_view::npos || line[start] == '#';
}

// name=value pairs; a value in double quotes may hold spaces.
bool split_fields(std::string_view line, std::vector<field_value_t>& fields, std::string& error) {
  size_t at = 0;
  while (true) {
    while (at < line.size() && is_space(line[at])) ++at;
    if (at == line.size()) return true;
    // The name is everything up to the '=', blanks included, so none may stand around the sign:
    // "id = 5" yields the name "id " with an empty value, and then fails at "5", which has no '='
    // after it.
    const size_t equals = line.find('=', at);
    if (equals == std::string_view::npos) {
      error = "expected name=value at \"" + std::string(line.substr(at)) + "\"";
      return false;
    }
    field_value_t field{line.substr(at, equals - at), {}};
    at = equals + 1;
    if (at < line.size() && line[at] == '"') {
      // There is no escape for a quote inside a text; the value ends at the next one.
      const size_t close = line.find('"', at + 1);
      if (close == std::string_view::npos) {
        error = "unterminated text of " + std::string(field.name);
        return false;
      }
      field.value = line.substr(at + 1, close - at - 1);
      at = close + 1;
    } else {
      // `end` marks where the unquoted value starts; `at` then moves on to the blank after it or
      // to the end of the line.
      const size_t end = at;
      while (at < line.size() && !is_space(line[at])) ++at;
      field.value = line.substr(end, at - end);
    }
    fields.push_back(field);
  }
}

// The first match wins. Layouts put together from several parts, like the one for stage commands,
// rely on this to let earlier names hide later ones.
const field_layout_t* find_field(std::span<const field_layout_t> layout, std::string_view name) {
  for (const field_layout_t& field : layout) {
    if (name == field.name) return &field;
  }
  return nullptr;
}

// A text fills its field; any other field takes its elements separated by commas.
bool write_field(const field_layout_t& field, std::string_view value, unsigned char* record,
                 std::string& error) {
  unsigned char* at = record + field.offset;
  // A text is passed on whole, so commas in it are plain characters and not separators.
  if (field.type == field_type::text) return write_value(field.type, value, at, field.size, error);
  const size_t size = element_size(field.type);
  size_t element = 0;
  while (true) {
    const size_t comma = value.find(',');
    // Checked before the write, so a surplus value cannot spill into the next field. A 12-byte
    // field of 4-byte elements takes three values: "1,2,3,4" fails at the fourth, while "1,2" is
    // accepted and leaves the third element as it was.
    if (element == field.size / size) {
      error = std::string(field.name) + " holds " + std::to_string(field.size / size) + " values";
      return false;
    }
    if (!write_value(field.type, value.substr(0, comma), at + element * size, 0, error)) {
      return false;
    }
    ++element;
    if (comma == std::string_view::npos) return true;
    value.remove_prefix(comma + 1);
  }
}

// Puts the line number before the reason already in `error`, and returns false so that callers can
// fail in a single statement.
bool fail_at(size_t line, std::string& error) {
  error = "line " + std::to_string(line) + ": " + error;
  return false;
}

}  // namespace

// The caller supplies a zeroed record, since only the bytes of named fields are touched. The line
// is split completely before the first write, so a malformed pair is reported ahead of an unknown
// field. A field named twice keeps the later value.
bool compile_record_line(std::string_view line, std::span<const field_layout_t> layout,
                         unsigned char* record, std::string& error) {
  std::vector<field_value_t> fields;
  if (!split_fields(line, fields, error)) return false;
  for (const field_value_t& field : fields) {
    const field_layout_t* described = find_field(layout, field.name);
    if (described == nullptr) {
      error = "no field " + std::string(field.name);
      return false;
    }
    if (!write_field(*described, field.value, record, error)) return false;
  }
  return true;
}

bool compile_records(std::string_view source, std::span<const field_layout_t> layout,
                     size_t record_size, std::string& out, std::string& error) {
  const std::vector<std::string_view> lines = lines_of(source);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (is_skipped(lines[i])) continue;
    // A fresh zeroed record for each line keeps values of the previous line from showing through
    // in fields this one leaves out.
    std::string record(record_size, '\0');
    if (!compile_record_line(lines[i], layout, reinterpret_cast<unsigned char*>(record.data()),
                             error)) {
      return fail_at(i + 1, error);
    }
    out += record;
  }
  return true;
}

bool compile_numbers(std::string_view source, std::string& out, std::string& error) {
  const std::vector<std::string_view> lines = lines_of(source);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (is_skipped(lines[i])) continue;
    // is_skipped has ruled out blank lines, so both searches find a character and the substring is
    // the number without the blanks around it.
    const size_t start = lines[i].find_first_not_of(" \t");
    const size_t end = lines[i].find_last_not_of(" \t");
    unsigned char bytes[4];
    if (!write_value(field_type::f32, lines[i].substr(start, end - start + 1), bytes, 0, error)) {
      return fail_at(i + 1, error);
    }
    out.append(reinterpret_cast<const char*>(bytes), 4);
  }
  return true;
}

bool compile_texts(std::string_view source, size_t record_size, std::string& out,
                   std::string& error) {
  const std::vector<std::string_view> lines = lines_of(source);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string record(record_size, '\0');
    if (!write_value(field_type::text, lines[i], reinterpret_cast<unsigned char*>(record.data()),
                     record_size, error)) {
      return fail_at(i + 1, error);
    }
    out += record;
  }
  return true;
}

}  // namespace tablec
