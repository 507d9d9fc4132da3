// The online services' entries of the services table.
#include "online/install_online.h"

#include "online/form_data.h"
#include "online/room_selector.h"
#include "online/room_workers.h"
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
    return online::ServerPost(page, online::FormDataOf(form), buffer, size) ? 1 : 0;
  };
  table.ShutdownRoomCaches = online::ShutRoomCaches;
  table.ShutdownSockets = SocketShutdown;
  table.CreateRoomSelector = [](bool restore) -> CProcess* {
    return new orvane::usual::room_selector_t(restore);
  };
}
