// `orvane::j2b::value_t`: ownership of the payload, setters, member look-ups and equality.
#include "core/value.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orvane::j2b {

// A value is a type tag beside a union, and for strings, arrays and objects the union points to a
// heap block that this value owns. The tag decides which union field is read and what release
// deletes, so the two must change together. Copies and type resets are built in a local value and
// then moved in, while moves hand the pointer over through adopt. Look-ups return pointers into
// the payload, which are dead once it is released.
value_t::value_t(value_t&& other) noexcept { adopt(other); }

value_t& value_t::operator=(const value_t& other) {
  if (this != &other) copy_from(other);
  return *this;
}

value_t& value_t::operator=(value_t&& other) noexcept {
  if (this == &other) return *this;
  // `other` may live inside this value's payload: take it before releasing.
  value_t taken;
  // When `other` is an element of this value's own array, releasing first would delete it along
  // with the array. After this step the element is null and its content is held by `taken`.
  taken.adopt(other);
  release();
  adopt(taken);
  return *this;
}

// Steals the other's content, leaving it null; this must hold no payload.
void value_t::adopt(value_t& other) noexcept {
  type_ = other.type_;
  payload_ = other.payload_;
  // With the type null, the source's destructor deletes nothing and the block keeps a single
  // owner.
  other.type_ = type_null;
  other.payload_.number = 0;
}

value_t& value_t::copy_from(const value_t& source) {
  if (this == &source) return *this;
  // The copy is built first: the source may be part of this value.
  value_t copy;
  switch (source.type_) {
    case type_bool: copy.payload_.flag = source.payload_.flag; break;
    case type_number: copy.payload_.number = source.payload_.number; break;
    case type_string: copy.payload_.text = new std::string(*source.payload_.text); break;
    // Copying the container copies each element through the value_t copy constructor, which comes
    // back to copy_from, so the copy is deep.
    case type_array: copy.payload_.elements = new array_t(*source.payload_.elements); break;
    case type_object: copy.payload_.members = new object_t(*source.payload_.members); break;
    default: return *this = value_t();
  }
  // Set only after the allocation: if that throws, `copy` is still null and this value keeps its
  // old content.
  copy.type_ = source.type_;
  return *this = std::move(copy);
}

void value_t::reset_type(int type) {
  value_t fresh;
  switch (type) {
    case type_bool: fresh.payload_.flag = 0; break;
    case type_number: fresh.payload_.number = 0.0; break;
    case type_string: fresh.payload_.text = new std::string(); break;
    case type_array: fresh.payload_.elements = new array_t(); break;
    case type_object: fresh.payload_.members = new object_t(); break;
    default: type = type_null; break;
  }
  fresh.type_ = type;
  *this = std::move(fresh);
}

void value_t::release() {
  switch (type_) {
    case type_string: delete payload_.text; break;
    case type_array: delete payload_.elements; break;
    case type_object: delete payload_.members; break;
    default: break;
  }
  type_ = type_null;
  payload_.number = 0;
}

value_t& value_t::set_int(int32_t number) { return set_number(number); }
value_t& value_t::set_uint(uint32_t number) { return set_number(number); }
// Widening keeps the float's own value, so set_float(0.1f) stores about 0.10000000149 and does not
// equal set_number(0.1).
value_t& value_t::set_float(float number) { return set_number(number); }

value_t& value_t::set_number(double number) {
  release();
  type_ = type_number;
  payload_.number = number;
  return *this;
}

void value_t::set_bool(unsigned char flag) {
  release();
  type_ = type_bool;
  payload_.flag = flag ? 1 : 0;
}

void value_t::set_string(std::string_view text) {
  auto* copy = new std::string(text);  // before releasing: the text may be this value's own
  release();
  type_ = type_string;
  payload_.text = copy;
}

void value_t::take_object(object_t& members) {
  auto* fresh = new object_t();
  // Emptied before the release, because `members` may belong to a value nested in this one.
  fresh->swap(members);
  release();
  type_ = type_object;
  payload_.members = fresh;
}

void value_t::take_array(array_t& elements) {
  auto* fresh = new array_t();
  fresh->swap(elements);
  release();
  type_ = type_array;
  payload_.elements = fresh;
}

bool value_t::set_member(const std::string& key, value_t& value) {
  if (type_ != type_object) return false;
  payload_.members->get_or_insert(key) = std::move(value);
  return true;
}

// A member of another type counts as missing: asking for a number under a key that holds the
// string "5" gives null, and find_number_or then gives its fallback.
const value_t* value_t::find_member(const std::string& key, int type) const {
  if (type_ != type_object) return nullptr;
  const auto found = payload_.members->find(key);
  if (found == payload_.members->end() || found->second.type_ != type) return nullptr;
  return &found->second;
}

const double* value_t::find_number(const std::string& key) const {
  const value_t* member = find_member(key, type_number);
  return member ? &member->payload_.number : nullptr;
}

const double* value_t::find_number_or(const std::string& key, const double* fallback) const {
  const double* found = find_number(key);
  return found ? found : fallback;
}

const unsigned char* value_t::find_bool(const std::string& key) const {
  const value_t* member = find_member(key, type_bool);
  return member ? &member->payload_.flag : nullptr;
}

const array_t* value_t::find_array(const std::string& key) const {
  const value_t* member = find_member(key, type_array);
  return member ? member->payload_.elements : nullptr;
}

double* value_t::find_number(const std::string& key) {
  return const_cast<double*>(std::as_const(*this).find_number(key));
}

double* value_t::find_number_or(const std::string& key, double* fallback) {
  double* found = find_number(key);
  return found ? found : fallback;
}

unsigned char* value_t::find_bool(const std::string& key) {
  return const_cast<unsigned char*>(std::as_const(*this).find_bool(key));
}

array_t* value_t::find_array(const std::string& key) {
  return const_cast<array_t*>(std::as_const(*this).find_array(key));
}

bool operator==(const value_t& a, const value_t& b) {
  if (a.type_ != b.type_) return false;
  switch (a.type_) {
    case type_bool: return a.payload_.flag == b.payload_.flag;
    case type_number: {
      const double x = a.payload_.number, y = b.payload_.number;
      // NaN compares unequal to itself, so it needs its own test; 0.0 and -0.0 count as equal.
      return x == y || (std::isnan(x) && std::isnan(y));
    }
    case type_string: return *a.payload_.text == *b.payload_.text;
    case type_array: {
      const array_t& x = *a.payload_.elements;
      const array_t& y = *b.payload_.elements;
      return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin());
    }
    case type_object: {
      const object_t& x = *a.payload_.members;
      const object_t& y = *b.payload_.members;
      if (x.size() != y.size()) return false;
      for (const auto& [key, value] : x) {
        const auto found = y.find(key);
        // Keys are unique in a table, so with equal sizes it is enough to find each key of x in y;
        // y has no room for an extra one.
        if (found == y.end() || !(found->second == value)) return false;
      }
      return true;
    }
    default: return true;
  }
}

void make_shared_value(std::unique_ptr<value_t> value, std::shared_ptr<value_t>& out) {
  // The previous content of `out` loses this owner; a null `value` leaves `out` empty.
  out = std::shared_ptr<value_t>(std::move(value));
}

}  // namespace orvane::j2b
