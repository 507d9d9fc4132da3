// The update's download dialog on a virtual display: the question answered Yes, the bar filling as
// a slow file arrives, pictures midway and at the end (artefacts/), and the folder reported.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "core/settings_store.h"
#include "online/update_check.h"
#include "online/update_dialog.h"
#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/dialog_probe.h"
#include "platform/win32/message_box.h"
#include "platform/win32/messages.h"
#include "platform/win32/toolkit_pump.h"
#include "platform/wininet/wininet.h"
#include "tests/online/loopback_server.h"
#include "tests/platform/dialogs/shown_layout.h"

namespace {

constexpr size_t kSlowSize = 3 << 20;

int ProgressOf(HWND dialog) {
  return static_cast<int>(
      SendDlgItemMessageA(dialog, online::kUpdateProgressBar, PBM_GETPOS, 0, 0));
}

// Pumps the dialog and the toolkit until the download's end reaches the dialog, taking the picture
// midway and the one at the end just before the dialog closes.
void WatchDownload(HWND dialog, int* midway, int* atEnd) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    PumpToolkitEvents();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      const bool end = msg.hwnd == dialog && msg.message == WM_COMMAND;
      if (end) {
        *atEnd = ProgressOf(dialog);
        EXPECT_FALSE(CaptureDialog(dialog, shown_layout::ArtefactPath("update_download_end.png"))
                         .pixels.empty());
      }
      DispatchMessageA(&msg);
      if (end) return;
    }
    if (*midway == 0 && ProgressOf(dialog) >= 400) {
      *midway = ProgressOf(dialog);
      shown_layout::ExpectShownAsTemplate(dialog);
      EXPECT_FALSE(CaptureDialog(dialog, shown_layout::ArtefactPath("update_download_midway.png"))
                       .pixels.empty());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ADD_FAILURE() << "the download never ended";
}

TEST(UpdateDialogOnDisplay, TheBarFillsAndTheFolderIsReported) {
  if (DialogsHeadless()) GTEST_SKIP() << "no display";
  const std::string temp = std::string(std::getenv("HOME")) + "/update-temp";
  std::filesystem::create_directories(temp);
  setenv("TMPDIR", temp.c_str(), 1);
  InternetAllowRequests();
  InternetSetCaFile("");
  LoopbackServer server;
  const std::string base = server.Base();
  server.Page("/", "101\nname=Corvalis\nmajor=1\nminor=1\nrevision=1\nfile=" + base +
                       "notes.txt\nfile=" + base + "setup.bin\nexec=" + base + "setup.bin\n");
  server.Page("/notes.txt", "what is new");
  server.Page("/setup.bin", [](const httplib::Request&, httplib::Response& response) {
    response.set_content_provider(
        kSlowSize, "application/octet-stream", [](size_t offset, size_t, httplib::DataSink& sink) {
          std::this_thread::sleep_for(std::chrono::milliseconds(15));
          const std::string block(std::min<size_t>(32 << 10, kSlowSize - offset), 'u');
          sink.write(block.data(), block.size());
          return true;
        });
  });
  ASSERT_TRUE(RegWriteValue("main", "UpdateServer", REG_SZ, base.c_str(), 0));
  std::vector<std::string> boxes;
  SetMessageBoxHook([&](const char* text, const char*, UINT type) {
    boxes.push_back(text);
    return (type & MB_YESNO) ? IDYES : IDOK;
  });
  int midway = 0, atEnd = 0;
  SetDialogShownHook([&](HWND dialog, int id) {
    if (id == online::kUpdateDialogTemplate) WatchDownload(dialog, &midway, &atEnd);
  });
  EXPECT_EQ(online::CheckUpdate(nullptr), 0);
  SetDialogShownHook(nullptr);
  SetMessageBoxHook(nullptr);
  EXPECT_GE(midway, 400);
  EXPECT_LT(midway, 1000);
  EXPECT_EQ(atEnd, 1000);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[1].find("corvalis_plus"), std::string::npos) << boxes[1];
}

}  // namespace
