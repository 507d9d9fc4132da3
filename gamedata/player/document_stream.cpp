// The stream emits only the container tags itself; numbers, texts and whole values are encoded by
// the codec, so the two writers cannot disagree on a number's form.
#include "gamedata/player/document_stream.h"

#include "core/value_tags.h"

namespace orvane::usual {

document_stream_t::document_stream_t(std::vector<unsigned char>& out) : out_(out) {
  out_.push_back(j2b::tag_document_start);
}

void document_stream_t::finish() { out_.push_back(j2b::tag_document_end); }

void document_stream_t::begin_object() { out_.push_back(j2b::tag_object_start); }
void document_stream_t::end_object() { out_.push_back(j2b::tag_object_end); }
void document_stream_t::begin_array() { out_.push_back(j2b::tag_array_start); }
void document_stream_t::end_array() { out_.push_back(j2b::tag_array_end); }

void document_stream_t::key(std::string_view name) {
  j2b::value_t text;
  text.set_string(name);
  text.write_binary(out_);
}

void document_stream_t::number(double value) {
  j2b::value_t number;
  number.set_number(value);
  number.write_binary(out_);
}

void document_stream_t::boolean(bool flag) {
  out_.push_back(flag ? j2b::tag_true : j2b::tag_false);
}

void document_stream_t::value(const j2b::value_t& whole) { whole.write_binary(out_); }

}  // namespace orvane::usual
