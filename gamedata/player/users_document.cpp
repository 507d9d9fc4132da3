// The whole player-data document: its framing, the old "UALL" block, the failure lines, and the
// decode that builds a new list before the install makes it the live one.
#include <cstring>
#include <stdexcept>
#include <string>

#include "core/log.h"
#include "gamedata/player/player_document.h"
#include "gamedata/player/player_document_reader.h"
#include "gamedata/player/player_document_writer.h"

namespace orvane::usual {
namespace {

constexpr size_t kOldBlockHeader = 16;

uint32_t little_endian_word(const unsigned char* bytes) {
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

bool is_old_block(const unsigned char* position, const unsigned char* end) {
  return static_cast<size_t>(end - position) >= kOldBlockHeader &&
         std::memcmp(position, "UALL", 4) == 0;
}

// The old block is skipped whole; its two lengths are summed without wrapping and must stay
// within the data, or the read position would leave the buffer.
const unsigned char* skip_old_block(const unsigned char* position, const unsigned char* end) {
  const uint64_t length =
      uint64_t{little_endian_word(position + 8)} + little_endian_word(position + 12);
  if (length > static_cast<uint64_t>(end - position)) {
    throw std::runtime_error("UALL length(" + std::to_string(length) + ") exceeds the data.");
  }
  return position + length;
}

// The position moves past the document only once every player is built.
user_list_t decode_document(const unsigned char*& position, const unsigned char* end,
                            script_var_view_t variables) {
  size_t consumed = 0;
  const j2b::value_t root = j2b::read_document(position, end, &consumed);
  const j2b::value_t* players = document_member(root, "users");
  if (players == nullptr || players->get_array() == nullptr) {
    throw std::runtime_error("unknown data type.");
  }
  user_list_t decoded;
  for (const j2b::value_t& player : *players->get_array()) {
    decoded.push_back(decode_user(player, variables));
  }
  position += consumed;
  return decoded;
}

void log_failure(const char* what, const char* text) {
  GetLogStream() << "error: battle " << what << " exception.\r" << std::endl;
  GetLogStream() << text << "\r" << std::endl;
}

void log_unknown_failure(const char* what) {
  GetLogStream() << "error: battle " << what << " unknown exception.\r" << std::endl;
}

}  // namespace

bool serialize_users(std::vector<unsigned char>& out) {
  const size_t length = out.size();
  try {
    document_stream_t stream(out);
    stream.begin_object();
    stream.key("users");
    stream.begin_array();
    for (const std::shared_ptr<user_t>& user : users()) {
      if (user) write_user(stream, *user);
    }
    stream.end_array();
    stream.end_object();
    stream.finish();
    return true;
  } catch (const std::exception& error) {
    out.resize(length);
    log_failure("serialize", error.what());
  } catch (...) {
    out.resize(length);
    log_unknown_failure("serialize");
  }
  return false;
}

std::optional<user_list_t> decode_users(const unsigned char*& position, const unsigned char* end,
                                        script_var_view_t variables) {
  try {
    if (is_old_block(position, end)) {
      position = skip_old_block(position, end);
      return user_list_t{};
    }
    return decode_document(position, end, variables);
  } catch (const std::exception& error) {
    log_failure("deserialize", error.what());
  } catch (...) {
    log_unknown_failure("deserialize");
  }
  return std::nullopt;
}

void install_users(user_list_t decoded) { users() = std::move(decoded); }

bool deserialize_users(const unsigned char*& position, const unsigned char* end) {
  clear_users();
  std::optional<user_list_t> decoded = decode_users(position, end, script_var_view_t::live());
  if (!decoded) return false;
  install_users(std::move(*decoded));
  return true;
}

}  // namespace orvane::usual
