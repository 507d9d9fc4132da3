// The room-sharing requests and how their replies are read.
#include "online/room_requests.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "online/server_requests.h"
#include "online/server_text.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/message_box.h"
#include "services/online.h"

namespace online {

namespace {

// Sends the room-sharing requests and turns each reply into a result. QueryRooms and
// SetRoomFavorite parse a room reply and pass on the server's message when its result is not 100;
// DownloadFile asks for a file's size and path before fetching it, and DownloadRoom adds the visit
// report to that; UploadFile reads a code at the start of the reply. The reply buffers are one
// byte larger than the limits given here. The only state kept between calls is the message sink of
// the calling thread.
constexpr uint32_t kRoomListLimit = 32768;
constexpr uint32_t kUploadLimit = 1023;
constexpr uint32_t kQueryLimit = 1023;
constexpr uint32_t kPageLimit = 4096;
constexpr uint32_t kVisitLimit = 1024;
constexpr size_t kUploadReplyCopy = 4095;  // the caller's 4096 characters with the terminator

// One sink per thread, empty at first: setting it on a worker leaves the other threads' messages
// where they were.
thread_local ServerMessageSink messageSink;

// A missing result counts as failure, and the text must match exactly.
bool IsSuccess(const std::string* result) { return result && *result == "100"; }

void ShowServerMessage(const RoomReply& reply) {
  const std::string* message = FirstValue(reply, "message");
  if (!message) return;
  const std::string text = CleanServerText(*message, kServerCommentLimit);
  if (messageSink) {
    messageSink(text);
    return;
  }
  MessageBoxA(nullptr, text.c_str(), SjisText("エラー"), MB_OK);
}

// The room's index before the colon; the field name after it.
void AddRoomField(std::vector<RoomRecord>& rooms, const std::string& key,
                  const std::string& value) {
  // "2:title" sets the field "title" of room 2. Keys without a colon, such as "count", are skipped
  // here, and so is an index outside the list.
  const size_t colon = key.find(':');
  if (colon == std::string::npos) return;
  const int32_t index = DecimalOf(std::string_view(key).substr(0, colon));
  if (index < 0 || index >= static_cast<int32_t>(rooms.size())) return;
  rooms[index].fields.emplace(key.substr(colon + 1), value);
}

}  // namespace

void SetThreadServerMessageSink(ServerMessageSink sink) { messageSink = std::move(sink); }

std::string RoomRecord::Get(const std::string& field) const {
  const std::string* value = FirstValue(fields, field);
  return value ? *value : std::string();
}

// On failure `rooms` and `total` keep what they held.
bool QueryRooms(const char* extraQuery, std::vector<RoomRecord>& rooms, int32_t* total,
                const std::atomic<bool>* stop) {
  auto buffer = std::make_unique<char[]>(kRoomListLimit + 1);
  if (!ServerGet("sr_query.php", extraQuery, buffer.get(), kRoomListLimit, nullptr, stop))
    return false;
  const RoomReply reply = ParseRoomReply(buffer.get());
  if (!IsSuccess(FirstValue(reply, "result"))) {
    ShowServerMessage(reply);
    return false;
  }
  RoomsOfReply(reply, rooms, total);
  return true;
}

// The list is sized before the fields are read, because AddRoomField drops any index beyond it. A
// missing count gives no rooms, a count of 10000 gives 4096, and `total` is left alone when there
// is no "max".
void RoomsOfReply(const RoomReply& reply, std::vector<RoomRecord>& rooms, int32_t* total) {
  const std::string* count = FirstValue(reply, "count");
  // The count sizes the list, so it is held to what one reply can describe.
  const int32_t roomCount = std::clamp(count ? DecimalOf(*count) : 0, 0, kMaxRoomsPerReply);
  rooms.assign(static_cast<size_t>(roomCount), RoomRecord{});
  const std::string* max = FirstValue(reply, "max");
  if (total && max) *total = DecimalOf(*max);
  for (const auto& [key, value] : reply) AddRoomField(rooms, key, value);
}

bool UploadFile(const char* kind, const void* bytes, uint32_t size, std::string* reply,
                const FormData* extra) {
  FormData form = extra ? *extra : FormData{};
  form.texts.push_back({"name", kind, 0});
  form.files.push_back({"data", bytes, size});
  char buffer[kUploadLimit + 1];
  const bool sent = ServerPost("upload.php", form, buffer, kUploadLimit);
  // The caller gets the reply of a refused upload too, since the code is checked only afterwards.
  if (reply) *reply = sent ? std::string(buffer).substr(0, kUploadReplyCopy) : std::string();
  if (!sent) return false;
  const char* space = std::strchr(buffer, ' ');
  // The code is the text up to the first space: "100 abc" is read as 100. An empty reply gives -1,
  // a failure.
  const size_t tokenLength = space ? static_cast<size_t>(space - buffer) : std::strlen(buffer);
  const int32_t code = tokenLength ? DecimalOf(std::string_view(buffer, tokenLength)) : -1;
  return code == 100;
}

// Works in two steps: a POST to query.php brings the size and path, then a GET of the path fills
// the block. `size` is set after the first step, so it can be nonzero although the call fails
// later; `bytes` is set only on success.
bool DownloadFile(const char* name, FileBlock* bytes, uint32_t* size, std::string* reply,
                  uint32_t limit, const std::atomic<bool>* stop) {
  if (size) *size = 0;
  FormData form;
  form.texts.push_back({"name", name ? name : "", 0});
  char buffer[kQueryLimit + 1];
  const bool sent = ServerPost("query.php", form, buffer, kQueryLimit, nullptr, stop);
  if (reply) *reply = sent ? std::string(buffer) : std::string();
  if (!sent) return false;
  const ServerReply parsed = ParseServerReply(buffer);
  auto result = parsed.find("result");
  if (result == parsed.end() || result->second != "100") return false;
  auto sizeText = parsed.find("size");
  const int32_t announced = sizeText == parsed.end() ? 0 : DecimalOf(sizeText->second);
  // A size the server cannot mean is refused rather than allocated.
  const auto largest = static_cast<int32_t>(std::min<uint32_t>(limit, kMaxDownloadSize));
  if (announced < 0 || announced > largest) return false;
  if (size) *size = static_cast<uint32_t>(announced);
  if (!bytes) return true;

  FileBlock block = AllocateBlock(static_cast<size_t>(announced) + 1);
  if (!block) return false;
  block[0] = 0;
  // A zero-byte file needs no second request.
  if (announced == 0) {
    *bytes = std::move(block);
    return true;
  }
  auto path = parsed.find("path");
  uint32_t read = 0;
  if (path == parsed.end() ||
      !ServerGet(path->second.c_str(), nullptr, reinterpret_cast<char*>(block.get()), announced,
                 &read, stop)) {
    return false;
  }
  // Fewer bytes than announced would hand out the rest of the block unfilled.
  if (read != static_cast<uint32_t>(announced)) return false;
  *bytes = std::move(block);
  return true;
}

// The size goes through a local, so the caller sees 0 unless the whole file came. The visit is
// reported only after a complete download, and its outcome does not affect the returned file.
FileBlock DownloadRoom(const char* name, uint32_t* size, uint32_t limit,
                       const std::atomic<bool>* stop) {
  FileBlock bytes;
  uint32_t downloaded = 0;
  if (size) *size = 0;
  if (!DownloadFile(name, &bytes, &downloaded, nullptr, limit, stop)) return nullptr;
  // The file name comes from the server's room list: it is a value, so it is encoded as one.
  const std::string visit = "name=" + UrlEncodeText(name ? name : "");
  char ignored[kVisitLimit + 1];
  ServerGet("sr_visit.php", visit.c_str(), ignored, kVisitLimit, nullptr, stop);
  if (size) *size = downloaded;
  return bytes;
}

bool SetRoomFavorite(int32_t room, bool favorite, const std::atomic<bool>* stop) {
  char query[64];
  // The longest query, with room -2147483648, takes 27 characters and the terminator.
  std::snprintf(query, sizeof(query), "room=%d&favorite=%d", room, favorite ? 1 : 0);
  auto buffer = std::make_unique<char[]>(kPageLimit + 1);
  // A request that fails outright ends without a message; only a reply without success shows one.
  if (!ServerGet("sr_favorite.php", query, buffer.get(), kPageLimit, nullptr, stop)) return false;
  const RoomReply reply = ParseRoomReply(buffer.get());
  if (IsSuccess(FirstValue(reply, "result"))) return true;
  ShowServerMessage(reply);
  return false;
}

}  // namespace online
