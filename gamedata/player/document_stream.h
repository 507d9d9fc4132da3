// A value document written straight into bytes in the codec's encoding, without building the value
// tree first: the player data is written on every screen change, and a tree of thousands of small
// arrays costs many times the encoding itself.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/value.h"

namespace orvane::usual {

class document_stream_t {
 public:
  // Appends to `out`, starting with the document's start byte.
  explicit document_stream_t(std::vector<unsigned char>& out);
  // The document's end byte.
  void finish();

  void begin_object();
  void end_object();
  void begin_array();
  void end_array();
  // The key of the next object member.
  void key(std::string_view name);

  void number(double value);
  void boolean(bool flag);
  // A whole value through the codec's own writer.
  void value(const j2b::value_t& whole);

  // key, then its number.
  void member(std::string_view name, double value) {
    key(name);
    number(value);
  }

 private:
  std::vector<unsigned char>& out_;
};

}  // namespace orvane::usual
