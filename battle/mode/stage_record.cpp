/*
 * Copies records out of raw file bytes and reads typed values from their untyped payload. Copying
 * by memcpy puts no alignment demand on the source.
 */
#include "battle/mode/stage_record.h"

#include <cstring>

namespace orvane {

namespace {

template <typename T>
T payload_value(const stageinf_t& record, size_t record_offset) {
  T value;
  // Offsets count from the start of the record, so 52 reads payload[24].
  std::memcpy(&value, record.payload + (record_offset - kPayloadOffset), sizeof value);
  return value;
}

}  // namespace

stageinf_t read_stageinf(const uint8_t* bytes) {
  stageinf_t record;
  std::memcpy(&record, bytes, sizeof record);
  return record;
}

int32_t stageinf_t::p0() const { return payload_value<int32_t>(*this, 28); }
float stageinf_t::x() const { return payload_value<float>(*this, 52); }
float stageinf_t::y() const { return payload_value<float>(*this, 56); }
float stageinf_t::z() const { return payload_value<float>(*this, 60); }

stageinf_t::wait_t stageinf_t::wait() const {
  wait_t condition;
  // Overlays bytes 4 to 55: kind is a0, key is a1, and time is the same four bytes as x().
  std::memcpy(&condition, reinterpret_cast<const uint8_t*>(this) + offsetof(stageinf_t, a0),
              sizeof condition);
  return condition;
}

std::optional<std::string_view> stageinf_t::name_text() const {
  const void* end = std::memchr(name, '\0', sizeof name);
  if (end == nullptr) return std::nullopt;
  return std::string_view(name, static_cast<const char*>(end) - name);
}

}  // namespace orvane
