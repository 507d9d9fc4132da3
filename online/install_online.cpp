// The online services' entries of the services table.
#include "online/install_online.h"

#include <utility>
#include <vector>

#include "online/form_data.h"
#include "online/room_requests.h"
#include "online/room_selector.h"
#include "online/room_upload.h"
#include "online/room_workers.h"
#include "online/server_text.h"
#include "online/socket_library.h"
#include "online/update_check.h"
#include "services/online.h"

void InstallOnlineServices() {
  online_services& table = OnlineServices();
  table.CheckUpdate = online::CheckUpdate;
  table.ServerGet = [](const char* page, const char* extraQuery, char* buffer,
                       uint32_t size) -> int32_t {
    return online::ServerGet(page, extraQuery, buffer, size) ? 1 : 0;
  };
  table.ServerPost = [](const char* page, const FormList& form, char* buffer,
                        uint32_t size) -> int32_t {
    // The view borrows the strings of the caller's list and lasts until ServerPost returns, so no
    // copy is needed.
    return online::ServerPost(page, online::FormDataOf(form), buffer, size) ? 1 : 0;
  };
  table.UploadRoom = [] { online::UploadRoom(); };  // the window ignores the result
  table.QueueRoomUpload = online::QueueRoomUpload;
  table.QueryRooms = [](const char* extraQuery, std::vector<SharedRoom>& rooms, int32_t* total) {
    // The total reads -1 unless QueryRooms writes one.
    if (total != nullptr) *total = -1;
    std::vector<online::RoomRecord> records;
    if (!online::QueryRooms(extraQuery, records, total)) return false;
    // Cleared after the query has succeeded, so a failed one leaves the caller's rooms as they
    // were.
    rooms.clear();
    // The shown texts reach the guild's choice items cleaned.
    for (online::RoomRecord& record : records) {
      // Cleaning comes before the move, which empties the record's fields.
      online::CleanShownRoomFields(record.fields);
      rooms.push_back(std::move(record.fields));
    }
    return true;
  };
  // Copies the bytes into a vector, and the block is released on return. A failed download gives
  // an empty vector, the same as a room of no bytes.
  table.DownloadRoom = [](const char* name, uint32_t limit) {
    uint32_t size = 0;
    const FileBlock bytes = online::DownloadRoom(name, &size, limit);
    if (!bytes) return std::vector<uint8_t>();
    return std::vector<uint8_t>(bytes.get(), bytes.get() + size);
  };
  table.ShutdownRoomCaches = online::ShutRoomCaches;
  table.ShutdownSockets = SocketShutdown;
  table.CreateRoomSelector = [](bool restore) -> CProcess* {
    // Nothing here keeps the new selector; it passes to the caller as a plain pointer.
    return new orvane::usual::room_selector_t(restore);
  };
}
