#include "guild/room_sharing.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>
#include <vector>

#include "core/log.h"
#include "core/login_state.h"
#include "core/random.h"
#include "gamedata/script_api/game_natives.h"
#include "guild/guild_state.h"
#include "guild/layout_block.h"
#include "guild/visit_guard.h"
#include "platform/text/sjis_text.h"
#include "scenario/choice_window.h"
#include "services/online.h"
#include "services/shell.h"

namespace pellix {

namespace {

constexpr int32_t kNoHarvestLimit = -1;
constexpr int32_t kVisitHarvestLimit = 1;
constexpr int32_t kPreviousPage = -1;
constexpr int32_t kNextPage = -2;
constexpr int32_t kMostRoomsListed = 1000000;
constexpr int32_t kMostPageRooms = 256;

// A room's field, its first value; empty when missing.
std::string FieldOf(const SharedRoom& room, const char* field) {
  const auto found = room.find(field);
  return found != room.end() ? found->second : std::string();
}

// A number the server sent, as far as it reads as one within 32 bits; 0 otherwise.
int32_t RoomSharingNumberOf(const std::string& text) {
  int32_t value = 0;
  const char* start = text.c_str();
  while (*start == ' ') ++start;
  if (*start == '+') ++start;
  std::from_chars(start, text.c_str() + text.size(), value);
  return value;
}

// The rooms of the query; empty when it failed. `total` gets the reply's "max" (-1 without).
std::vector<SharedRoom> RoomsOf(const char* query, int32_t* total = nullptr) {
  std::vector<SharedRoom> rooms;
  int32_t named = -1;
  if (!OnlineServices().QueryRooms(query != nullptr ? query : "", rooms, &named)) rooms.clear();
  if (total != nullptr) *total = named;
  return rooms;
}

// The rooms of a page; false when the request failed or gave no room.
bool PageRooms(const char* query, int32_t page, int32_t count, std::vector<SharedRoom>& rooms,
               int32_t* total) {
  const long long start = static_cast<long long>(count) * (page - 1);
  const std::string extra = std::string(query != nullptr ? query : "") +
                            "&start=" + std::to_string(start) + "&num=" + std::to_string(count);
  rooms = RoomsOf(extra.c_str(), total);
  // The total sizes the page count: a server's figure beyond any list is held to one that can be.
  *total = std::clamp(*total, -1, kMostRoomsListed);
  // Only the rooms asked for are shown, whatever the reply's count said.
  if (rooms.size() > static_cast<size_t>(count)) rooms.resize(static_cast<size_t>(count));
  return !rooms.empty();
}

void AddRoomItem(const SharedRoom& room) {
  const std::string nickname = FieldOf(room, "nickname");
  const char* player = orvane::script_unit_name(RoomSharingNumberOf(FieldOf(room, "player")));
  const std::string title = FieldOf(room, "title"), comment = FieldOf(room, "comment");
  char tip[1024];
  std::snprintf(tip, sizeof tip,
                SjisText("オーナー名：%s/プレイヤー：%s/　 称号 　：%s/ コメント ：%s"),
                nickname.c_str(), player != nullptr ? player : "", title.c_str(), comment.c_str());
  RoomChoiceItems()(("+" + nickname).c_str(), RoomSharingNumberOf(FieldOf(room, "id")), tip);
}

}  // namespace

bool RestoreOwnGuild() {
  std::vector<uint8_t>& backup = TheGuild().backup;
  if (backup.empty()) return false;
  if (!RestoreGuild(backup.data(), backup.size(), kNoHarvestLimit, RentedItems::kFromStock)) {
    LogPrintf("error: the guild backup does not read; it is kept");
    return false;
  }
  backup.clear();
  return true;
}

void ClearGuildBackup() {
  if (!TheGuild().backup.empty()) RestoreOwnGuild();
}

bool BackupOwnGuild() {
  std::vector<uint8_t>& backup = TheGuild().backup;
  // While a room is visited the backup holds the own guild; it is never overwritten.
  if (!backup.empty()) return false;
  return BackupGuild(backup);
}

bool IsBackupGuild() { return !TheGuild().backup.empty(); }

bool IsUploadPossible() { return IsOnline() && !ShellServices().CurrentAccount().empty(); }

bool UploadGuild(const char* extraQuery) {
  if (RefusedWhileVisiting("GLD_UploadGuild")) return false;
  std::vector<uint8_t> blob;
  if (!BackupGuild(blob)) return false;
  return OnlineServices().QueueRoomUpload(blob, extraQuery != nullptr ? extraQuery : "");
}

int32_t RandomDownloadId(const char* query) {
  const std::vector<SharedRoom> rooms = RoomsOf(query);
  if (rooms.empty()) return 0;
  const auto pick = static_cast<size_t>(random_uint31()) % rooms.size();
  return RoomSharingNumberOf(FieldOf(rooms[pick], "id"));
}

bool DownloadPlayerId(const char* field, const char* query, std::string* value) {
  const std::vector<SharedRoom> rooms = RoomsOf(query);
  if (rooms.empty() || field == nullptr) return false;
  const auto found = rooms.front().find(field);
  if (found == rooms.front().end()) return false;
  *value = found->second;
  return true;
}

int32_t DownloadIdMenu(const char* query, int32_t page, int32_t count, const char* title) {
  // A count below 1 would divide by zero; one beyond any page a choice window shows would pad it
  // with blank rows without end.
  if (count < 1 || count > kMostPageRooms) {
    LogPrintf("error: GLD_DownloadIDMenu count %d", count);
    return 0;
  }
  title = title != nullptr ? title : "";
  page = std::max(page, 1);
  std::vector<SharedRoom> rooms;
  int32_t total = -1;
  bool found = PageRooms(query, page, count, rooms, &total);
  // A page beyond the last goes straight to the last one the reply names, and an empty page back
  // to the first: never one request a page.
  const auto named =
      static_cast<int32_t>(total > 0 ? (static_cast<int64_t>(total) + count - 1) / count : 0);
  if (!found && named > 0 && page > named) {
    page = named;
    found = PageRooms(query, page, count, rooms, &total);
  }
  if (!found && page > 1) {
    page = 1;
    found = PageRooms(query, page, count, rooms, &total);
  }
  if (!found) {
    RoomChoiceItems()(title, 0, "");
    RoomChoiceItems()(SjisText("+なし"), 0, "");
    return 0;
  }
  // Without a total the pages reach as far as the rooms shown.
  const int64_t shown =
      static_cast<int64_t>(count) * (page - 1) + static_cast<int64_t>(rooms.size());
  const auto pages = static_cast<int32_t>((std::max<int64_t>(total, shown) + count - 1) / count);
  AddRoomPageItems(rooms, page, pages, count, title);
  return page;
}

RoomChoiceSink& RoomChoiceItems() {
  static RoomChoiceSink sink = AddSelectItem;
  return sink;
}

void AddRoomPageItems(const std::vector<SharedRoom>& rooms, int32_t page, int32_t pages,
                      int32_t count, const char* title) {
  char header[512];
  std::snprintf(header, sizeof header, SjisText("%s　%d/%d"), title != nullptr ? title : "", page,
                pages);
  RoomChoiceItems()(header, 0, "");
  RoomChoiceItems()(page < 2 ? SjisText("+@[a0a0a0]前へ") : SjisText("+[00a0a0]前へ"),
                    kPreviousPage, "");
  RoomChoiceItems()(page < pages ? SjisText("+[00a0a0]次へ") : SjisText("+@[a0a0a0]次へ"),
                    kNextPage, "");
  for (const SharedRoom& room : rooms) AddRoomItem(room);
  for (auto i = static_cast<int32_t>(rooms.size()); i < count; ++i)
    RoomChoiceItems()("+@*[a0a0a0] ", 0, "");
}

bool DownloadGuild(const char* query) {
  const std::vector<SharedRoom> rooms = RoomsOf(query);
  if (rooms.empty()) return false;
  const std::vector<uint8_t> room =
      OnlineServices().DownloadRoom(FieldOf(rooms.front(), "room").c_str(), kMostRoomFileSize);
  if (room.empty()) return false;
  // The own guild goes to the backup only when none is kept: a second visit keeps the first's.
  std::vector<uint8_t> own;
  if (!IsBackupGuild() && !BackupGuild(own)) return false;
  if (!RestoreGuild(room.data(), room.size(), kVisitHarvestLimit, RentedItems::kNone)) return false;
  if (!own.empty()) TheGuild().backup = std::move(own);
  return true;
}

}  // namespace pellix
