// Interim bodies of the online services: nothing is ever sent (no request, no update check, no
// upload); the form list, the common query and the reply and URL texts answer for real.
#include "services/online.h"

#include <cstdio>

std::string FormatServerQuery(int32_t major, int32_t minor, int32_t revision) {
  char query[128];
  std::snprintf(query, sizeof(query), "product=%s&type=%s&major=%d&minor=%d&revision=%d",
                "corvalis_plus", "release", major, minor, revision);
  return query;
}

namespace {

std::pair<std::string, std::string> CopyOf(const FormField& field) {
  return {field.name ? field.name : "", field.value ? field.value : ""};
}

void FillForm(FormList& form, std::span<const FormField> texts, std::span<const FormField> files) {
  form = FormList{};
  for (const FormField& field : texts) form.texts.push_back(CopyOf(field));
  for (const FormField& field : files) form.files.push_back(CopyOf(field));
}

online_services OnlineMakeInterim() {
  online_services t{};
  t.CheckUpdate = [](HWND) -> int32_t { return 0; };
  t.UploadRoom = [] {};
  t.ServerGet = [](const char*, const char*, char*, uint32_t) -> int32_t { return 0; };
  t.ServerPost = [](const char*, const FormList&, char*, uint32_t) -> int32_t { return 0; };
  t.FormData = FillForm;
  t.FormDataFree = [](FormList& form) { form = FormList{}; };
  t.ShutdownSockets = [] {};
  t.ShutdownRoomCaches = [] {};
  t.ParseLoginReply = SplitLoginReply;
  // No account is known here, so the query never carries one.
  t.BuildServerQuery = [] {
    return FormatServerQuery(CORVALIS_VERSION_MAJOR, CORVALIS_VERSION_MINOR,
                             CORVALIS_VERSION_REVISION);
  };
  t.UrlEncode = UrlEncodeText;
  t.UrlDecode = UrlDecodeText;
  t.QueueRoomUpload = [](std::span<const uint8_t>, const char*) { return false; };
  t.QueryRooms = [](const char*, std::vector<SharedRoom>&, int32_t* total) {
    if (total != nullptr) *total = -1;
    return false;
  };
  t.DownloadRoom = [](const char*, uint32_t) { return std::vector<uint8_t>(); };
  t.CreateRoomSelector = [](bool) -> CProcess* { return nullptr; };
  return t;
}

}  // namespace

online_services& OnlineServices() {
  static online_services table = OnlineMakeInterim();
  return table;
}
