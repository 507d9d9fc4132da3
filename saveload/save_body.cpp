// Decoding save bodies block by block, each reader starting where the previous one ended.
#include "saveload/save_body.h"

#include <cstring>

#include "core/log.h"
#include "services/guild_hall.h"

namespace {

constexpr int32_t kDecoded = 0;
constexpr int32_t kUnreadable = 1;
constexpr int32_t kUndecodable = 3;

uint32_t WordAt(const uint8_t* at) {
  uint32_t value = 0;
  std::memcpy(&value, at, sizeof value);
  return value;
}

int32_t Refuse(const char* block) {
  LogPrintf("%s:%s: error. %s", "saveload", "LoadGameData", block);
  return kUndecodable;
}

}  // namespace

int32_t DecodeSaveBody(const std::vector<uint8_t>& body, DecodedBody* decoded) {
  if (body.size() < kScriptVarHeaderSize) return kUnreadable;
  const uint32_t scriptSize = WordAt(body.data() + 8);
  if (scriptSize > body.size()) return kUnreadable;
  if (!Script::SetData(body.data(), scriptSize, decoded->variables))
    return Refuse("LoadScriptData");
  decoded->scriptBlockSize = scriptSize;
  const uint8_t* const end = body.data() + body.size();
  const guild_hall_services& guild = GuildHallServices();
  // Checked only: the guild changes when the save is applied, after the reset.
  const uint8_t* at = guild.CheckGuildLayout(body.data() + scriptSize, end);
  if (at == nullptr) return Refuse("LoadGuildLayout");
  at = guild.CheckGuildScene(at, end);
  if (at == nullptr) return Refuse("LoadGuildScene");
  if (!DecodePlayerSection(at, end, decoded->variables, &decoded->players))
    return Refuse("deserialize_users");
  return kDecoded;
}

bool IsWholeReplayRecord(const std::vector<uint8_t>& record) {
  constexpr size_t kHeaderSize = 12;
  constexpr size_t kAnswerSize = 8;
  if (record.size() < kHeaderSize) return false;
  return WordAt(record.data() + 8) <= (record.size() - kHeaderSize) / kAnswerSize;
}
