// `orvane::j2b::value_t`: the program's dynamic value (null, boolean, number, string, array,
// object) and its compact binary document: the byte 1, one tagged value, the byte 2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvane::j2b {

enum value_type : int32_t {
  type_null = 0,
  type_bool = 1,
  type_number = 2,
  type_string = 3,
  type_array = 4,
  type_object = 5,
};

// Arrays and objects nested deeper than this make a document unreadable.
inline constexpr int kMaxNestingDepth = 256;

class array_t;
class object_t;

class value_t {
 public:
  value_t() = default;
  value_t(const value_t& other) { copy_from(other); }
  value_t(value_t&& other) noexcept;
  value_t& operator=(const value_t& other);
  value_t& operator=(value_t&& other) noexcept;
  ~value_t() { release(); }

  value_t& copy_from(const value_t& source);
  // An empty value of the type (false, 0.0, "", [], {}); any other type number gives null.
  void reset_type(int type);
  void release();

  value_t& set_int(int32_t number);
  value_t& set_uint(uint32_t number);
  value_t& set_float(float number);
  value_t& set_number(double number);
  void set_bool(unsigned char flag);
  void set_string(std::string_view text);
  // The new container takes over the given one's contents; the given one is left empty.
  void take_object(object_t& members);
  void take_array(array_t& elements);

  // member[key] takes over `value` (which becomes null); false when this is not an object.
  bool set_member(const std::string& key, value_t& value);
  // The member's payload when this is an object holding `key` with that type, else null.
  double* find_number(const std::string& key);
  double* find_number_or(const std::string& key, double* fallback);
  unsigned char* find_bool(const std::string& key);
  array_t* find_array(const std::string& key);
  const double* find_number(const std::string& key) const;
  const double* find_number_or(const std::string& key, const double* fallback) const;
  const unsigned char* find_bool(const std::string& key) const;
  const array_t* find_array(const std::string& key) const;

  int type() const { return type_; }
  bool is_null() const { return type_ == type_null; }
  // The payload when the value has that type, else null.
  unsigned char* get_bool() { return type_ == type_bool ? &payload_.flag : nullptr; }
  double* get_number() { return type_ == type_number ? &payload_.number : nullptr; }
  std::string* get_string() { return type_ == type_string ? payload_.text : nullptr; }
  array_t* get_array() { return type_ == type_array ? payload_.elements : nullptr; }
  object_t* get_object() { return type_ == type_object ? payload_.members : nullptr; }
  const unsigned char* get_bool() const { return type_ == type_bool ? &payload_.flag : nullptr; }
  const double* get_number() const { return type_ == type_number ? &payload_.number : nullptr; }
  const std::string* get_string() const { return type_ == type_string ? payload_.text : nullptr; }
  const array_t* get_array() const { return type_ == type_array ? payload_.elements : nullptr; }
  const object_t* get_object() const { return type_ == type_object ? payload_.members : nullptr; }

  // Appends the value's encoding (without the document's start and end bytes).
  void write_binary(std::vector<unsigned char>& out) const;

  // Equal content; object members compare by key whatever their order, NaN equals NaN.
  friend bool operator==(const value_t& a, const value_t& b);

 private:
  const value_t* find_member(const std::string& key, int type) const;
  void adopt(value_t& other) noexcept;

  int32_t type_ = type_null;
  union Payload {
    unsigned char flag;
    double number;
    std::string* text;
    array_t* elements;
    object_t* members;
  } payload_{};
};

class array_t : public std::vector<value_t> {
 public:
  using std::vector<value_t>::vector;

  // The element at `index`, checked: an index out of range throws std::out_of_range with the text
  // the field's construction failure quotes.
  value_t& at(size_t index) { return index < size() ? (*this)[index] : out_of_range(); }
  const value_t& at(size_t index) const { return index < size() ? (*this)[index] : out_of_range(); }

 private:
  [[noreturn]] static value_t& out_of_range() {
    throw std::out_of_range("invalid vector<T> subscript");
  }
};

// The member table: unique keys compared by exact bytes; its order is the table's own.
class object_t : public std::unordered_map<std::string, value_t> {
 public:
  object_t() : std::unordered_map<std::string, value_t>(8) { max_load_factor(1.0f); }
  // The member with that key; a missing key is added with a null value.
  value_t& get_or_insert(const std::string& key) { return (*this)[key]; }
};

// Wraps a heap value in a shared pointer stored in `out`.
void make_shared_value(std::unique_ptr<value_t> value, std::shared_ptr<value_t>& out);

// Parses one document from start; failure gives null and consumed 0. Bytes after it are not read.
value_t read_document(const unsigned char* start, const unsigned char* end, size_t* consumed);
value_t parse_document(const void* data, size_t size);
// Reads a game file whole (relative names from the data folder) and parses it; null on failure.
value_t load_document(const char* path);

// The document bytes: 1, the value's encoding, 2.
std::vector<unsigned char> write_document(const value_t& value);

}  // namespace orvane::j2b
