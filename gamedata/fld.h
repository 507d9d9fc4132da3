// `orvane::fld_t`: a read-only table of fixed-size rows, given its loaders (one per file) at start
// and filled on first use: one file's buffer is used in place, several files are merged into one
// block that the first of them is read into; then the rows are stably sorted and looked up by
// binary search.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/file_block.h"
#include "gamedata/table_file.h"
#include "gamedata/table_kinds.h"

namespace orvane {

// Thrown by a row conversion to leave one source row out of the table.
struct no_convert_exception {};

namespace fld_detail {
// The empty policy; as the order of a table it keeps the rows in file order.
struct no_operate {};
}  // namespace fld_detail

template <typename Record, typename Less, typename Operate = fld_detail::no_operate>
class fld_t {
  // Rows are the files' memory images, used in place inside a buffer whose records start at a
  // multiple of 4 bytes.
  static_assert(std::is_trivially_copyable_v<Record> && alignof(Record) <= 4);

 public:
  // One table file; the table owns it until it has run.
  class loader_t {
   public:
    loader_t(bool adopt, const char* name, bool has_header)
        : adopt(adopt), name(name), has_header(has_header) {}
    virtual ~loader_t() = default;
    // Reads the file and keeps its buffer and record span; gives the number of whole records.
    virtual size_t load() = 0;
    // Finds the file for a read straight into the table's block: the bytes to leave for it (0 when
    // it is missing), none when its rows are converted.
    virtual std::optional<size_t> find_in_place() = 0;
    // Reads the file found by `find_in_place` at `at` and keeps its record span there; gives the
    // number of whole records.
    virtual size_t load_in_place(unsigned char* at) = 0;
    // Writes this file's rows at `out`, never at or past `end`.
    virtual void copy(Record*& out, Record* end) = 0;

    const bool adopt;
    const char* const name;
    const bool has_header;
    FileBlock buffer;
    const unsigned char* first = nullptr;
    const unsigned char* last = nullptr;
  };

  // A file of FileRecord rows; rows of another type are converted by `convert_row` (found beside
  // the record types), which may throw `no_convert_exception` to drop one.
  template <typename FileRecord>
  class t_loader_t final : public loader_t {
    static_assert(std::is_trivially_copyable_v<FileRecord> && alignof(FileRecord) <= 4);

   public:
    // Only a file of the table's own rows can become the table's array.
    t_loader_t(bool adopt, const char* name, bool has_header)
        : loader_t(adopt && std::is_same_v<FileRecord, Record>, name, has_header) {}

    size_t load() override {
      return take(load_table_file(this->name, this->has_header, sizeof(FileRecord)));
    }
    std::optional<size_t> find_in_place() override {
      if constexpr (!std::is_same_v<FileRecord, Record>) return std::nullopt;
      return find_table_file(this->name, &found) ? found.size : 0;
    }
    size_t load_in_place(unsigned char* at) override {
      return take(
          read_table_file_into(found, at, this->name, this->has_header, sizeof(FileRecord)));
    }
    void copy(Record*& out, Record* end) override {
      const auto* rows = reinterpret_cast<const FileRecord*>(this->first);
      for (size_t i = 0, n = records(); i < n && out < end; ++i) {
        if constexpr (std::is_same_v<FileRecord, Record>) {
          std::memcpy(out++, &rows[i], sizeof(Record));
        } else {
          try {
            convert_row(rows[i], *out);
            ++out;
          } catch (const no_convert_exception&) {
            // The source row makes no row of this table.
          }
        }
      }
    }

   private:
    size_t take(table_file_t file) {
      this->buffer = std::move(file.buffer);
      this->first = file.first;
      this->last = file.last;
      return records();
    }
    size_t records() const {
      return this->first ? static_cast<size_t>(this->last - this->first) / sizeof(FileRecord) : 0;
    }

    found_table_file_t found;
  };

  template <typename FileRecord = Record>
  static std::unique_ptr<loader_t> loader(bool adopt, const char* name, bool has_header) {
    return std::make_unique<t_loader_t<FileRecord>>(adopt, name, has_header);
  }

  // Registration: the loaders in the order their rows are merged. Reads nothing.
  template <typename... Loaders>
  explicit fld_t(Loaders... loaders) {
    (pending.push_back(std::move(loaders)), ...);
    for (const auto& loader : pending) note_table_kind(loader->name, row_with_hold<Record>);
  }
  fld_t(const fld_t&) = delete;
  fld_t& operator=(const fld_t&) = delete;

  // The loaders not run yet, in registration order; empty once the table is read.
  const std::vector<std::unique_ptr<loader_t>>& pending_loaders() const { return pending; }

  // Runs the loaders on the first call; every accessor calls it.
  void prepare() {
    if (!pending.empty()) load();
  }
  const Record* begin() {
    prepare();
    return first;
  }
  const Record* end() {
    prepare();
    return last;
  }
  size_t size() {
    prepare();
    return static_cast<size_t>(last - first);
  }
  // The heap block that holds the rows (a file buffer or a merged block).
  const unsigned char* block() {
    prepare();
    return array.get();
  }

  // The first row whose key equals `key` under the table's order, or null.
  template <typename Key>
  const Record* find(const Key& key) {
    prepare();
    const Less less;
    const Record* row = std::lower_bound(first, last, key, less);
    return row != last && !less(key, *row) ? row : nullptr;
  }

 private:
  void load();
  void adopt(loader_t& only, size_t count);
  void hold_rows(const char* file);
  void merge(std::vector<std::unique_ptr<loader_t>>& loaders);

  std::vector<std::unique_ptr<loader_t>> pending;
  FileBlock array;
  Record* first = nullptr;
  Record* last = nullptr;
};

template <typename Record, typename Less, typename Operate>
void fld_t<Record, Less, Operate>::load() {
  // The list leaves the table first, so that a lookup made while loading finds nothing to run.
  std::vector<std::unique_ptr<loader_t>> loaders = std::move(pending);
  pending.clear();
  if (loaders.size() == 1 && loaders.front()->adopt) {
    const size_t count = loaders.front()->load();
    if (count == 0) return;
    adopt(*loaders.front(), count);
  } else {
    merge(loaders);
  }
  hold_rows(loaders.front()->name);
  if constexpr (!std::is_same_v<Less, fld_detail::no_operate>) {
    // Files written sorted need no sort and no scratch buffer.
    if (!std::is_sorted(first, last, Less{})) std::stable_sort(first, last, Less{});
  }
}

// A row type with a `hold_row` (found beside the record type) has its numbers held to what the
// game can use, once, as the table is read.
template <typename Record, typename Less, typename Operate>
void fld_t<Record, Less, Operate>::hold_rows(const char* file) {
  if constexpr (row_with_hold<Record>) {
    for (Record* row = first; row != last; ++row) hold_row(*row, file);
  }
}

template <typename Record, typename Less, typename Operate>
void fld_t<Record, Less, Operate>::adopt(loader_t& only, size_t count) {
  const size_t offset = static_cast<size_t>(only.first - only.buffer.get());
  array = std::move(only.buffer);
  first = reinterpret_cast<Record*>(array.get() + offset);
  last = first + count;
}

template <typename Record, typename Less, typename Operate>
void fld_t<Record, Less, Operate>::merge(std::vector<std::unique_ptr<loader_t>>& loaders) {
  // The first file is read straight into the block, its rows behind its header; the other files'
  // rows are copied or converted after them.
  loader_t& lead = *loaders.front();
  const std::optional<size_t> in_place = lead.find_in_place();
  const size_t lead_bytes = in_place.value_or(0);
  const size_t copied_from = in_place ? 1 : 0;
  size_t copied = 0;
  for (size_t i = copied_from; i < loaders.size(); ++i) copied += loaders[i]->load();
  if (lead_bytes == 0 && copied == 0) return;
  FileBlock block = AllocateBlock(lead_bytes + copied * sizeof(Record));
  if (!block) return;
  Record* start = reinterpret_cast<Record*>(block.get());
  Record* out = start;
  if (lead_bytes != 0) {
    const size_t count = lead.load_in_place(block.get());
    if (count != 0) {
      start = reinterpret_cast<Record*>(block.get() + (lead.first - block.get()));
      out = start + count;
    }
  }
  Record* const end = out + copied;
  for (size_t i = copied_from; i < loaders.size(); ++i) loaders[i]->copy(out, end);
  if (out == start) return;
  array = std::move(block);
  first = start;
  last = out;
}

}  // namespace orvane
