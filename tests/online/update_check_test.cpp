// The update check against loopback servers: the reply's keys, the query, the question and the
// notices, the download of the listed files into the private update folder with its progress, the
// cancel, and every failure ending in no update with nothing run.
#include "online/update_check.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "core/settings.h"
#include "core/settings_store.h"
#include "online/update_dialog.h"
#include "online/update_download.h"
#include "online/update_folder.h"
#include "online/update_reply.h"
#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/debug_output.h"
#include "platform/win32/dialog.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/messages.h"
#include "platform/wininet/wininet.h"
#include "tests/online/loopback_server.h"

namespace fs = std::filesystem;

namespace {

using online::UpdateOffer;

void ClearSetting(const char* name) { RegWriteValue("main", name, REG_SZ, "", 0); }

TEST(UpdateReplyTest, KeysAreMatchedIgnoringCaseAndNeedTheirEqualsSign) {
  const UpdateOffer offer = online::ReadUpdateOffer(
      "101 found\r\nNAME=First\r\nname=Second\nnames=x\nMajor=1\nmajor=2\nminor=5\r\n"
      "revision=2\nfile=http://h/a.bin\nFILE=http://h/b.bin\r\nexec=http://h/b.bin\nexec=c\n"
      "other=1\n");
  EXPECT_EQ(offer.name, "First");
  EXPECT_EQ(offer.major, 2);
  EXPECT_EQ(offer.minor, 5);
  EXPECT_EQ(offer.files, (std::vector<std::string>{"http://h/a.bin", "http://h/b.bin"}));
  EXPECT_EQ(offer.exec, "http://h/b.bin");
  EXPECT_EQ(online::UpdateReleaseTitle(offer), "First ver.2.05b");
  UpdateOffer plain;
  plain.name = "R";
  plain.major = 1;
  EXPECT_EQ(online::UpdateReleaseTitle(plain), "R ver.1.00 ");

  struct Case {
    const char* reply;
    int32_t code;
  } cases[] = {{"101\n", 101}, {"  100 x", 100}, {"\r\n101abc", 101},
               {"", -1},       {" \r\n ", -1},   {"x101", 0}};
  for (const Case& c : cases) EXPECT_EQ(online::UpdateReplyCode(c.reply), c.code) << c.reply;
}

TEST(UpdateReplyTest, NamesAndLengthsFromTheServerAreCheckedBeforeUse) {
  for (const char* name : {"a.exe", "Setup_1-2.bin", "x"})
    EXPECT_TRUE(online::IsUpdateFileName(name)) << name;
  for (const char* name : {"", "..", ".hidden", "a\\b", "a b", "a?x=1", "\x95\x5c"})
    EXPECT_FALSE(online::IsUpdateFileName(name)) << name;
  EXPECT_EQ(online::UrlFileName("http://h/dir/file.bin"), "file.bin");
  EXPECT_EQ(online::UrlFileName("http://h/dir/"), "");

  struct Case {
    const char* text;
    int64_t size;
  } cases[] = {{"5000", 5000},
               {"0", 0},
               {"-1", -1},
               {"12a", -1},
               {"", -1},
               {"281474976710656", int64_t{1} << 48},
               {"281474976710657", -1},
               {"99999999999999999999999", -1}};
  for (const Case& c : cases) EXPECT_EQ(online::ReadContentLength(c.text), c.size) << c.text;
}

// The server a file lies on is the one the download would connect to, however the address hides it.
TEST(UpdateReplyTest, AFileIsOnTheServerItsRequestWouldReach) {
  const std::string base = "http://127.0.0.1:18764/";
  struct Case {
    const char* url;
    bool same;
  } cases[] = {
      {"http://127.0.0.1:18764/setup.bin", true},
      {"HTTP://127.0.0.1:18764/dir/setup.bin?x=1", true},
      {"http://127.0.0.1:18764\\@127.0.0.2:18765/setup.bin", false},
      {"http://127.0.0.1:18764@127.0.0.2:18765/setup.bin", false},
      {"http://user@127.0.0.1:18764/setup.bin", false},
      {"http://127.0.0.1:18764%40127.0.0.2:18765/setup.bin", false},
      {"http://127.0.0.%32:18764/setup.bin", false},
      {"http://127.0.0.1%2f@127.0.0.2:18764/setup.bin", false},
      {"http://127.0.0.1:18765/setup.bin", false},
      {"http://127.0.0.1/setup.bin", false},
      {"https://127.0.0.1:18764/setup.bin", false},
      {"http://127.0.0.1:18764\\setup.bin", false},  // no port the request could use
      {"ftp://127.0.0.1:18764/setup.bin", false},
      {"127.0.0.1:18764/setup.bin", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(online::IsOnSameServer(c.url, base), c.same) << c.url;
  EXPECT_TRUE(online::IsOnSameServer("http://LOCALHOST:80/a", "http://localhost/"));
  EXPECT_TRUE(online::IsOnSameServer("https://h.example/a", "https://h.example:443/"));
}

TEST(UpdateReplyTest, TheQueryCarriesTheProgramsVersionAndNoAccount) {
  VS_FIXEDFILEINFO info{};
  info.dwProductVersionMS = (1u << 16) | 0u;
  info.dwProductVersionLS = (3u << 16) | 0u;
  EXPECT_EQ(online::UpdateQuery(&info),
            "product=corvalis_plus&type=release&major=1&minor=0&revision=3");
}

// A private update folder of the test's own.
class UpdateFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InternetAllowRequests();
    InternetSetCaFile("");
    temp_ = std::string(std::getenv("HOME")) + "/update-temp";
    fs::remove_all(temp_);
    fs::create_directories(temp_);
    setenv("TMPDIR", temp_.c_str(), 1);
    folder_ = platform::ToDiskPath(online::UpdateFolder());
    ASSERT_FALSE(folder_.empty());
    if (folder_.back() != '/') folder_ += '/';
  }
  std::vector<std::string> FolderNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(folder_ + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string temp_;
  std::string folder_;
};

TEST_F(UpdateFolderTest, OnlyRegularFilesAreDeleted) {
  std::ofstream(folder_ + "old.bin") << "x";
  std::ofstream(folder_ + "noext") << "x";
  fs::create_directories(folder_ + "snapshot");
  std::ofstream(temp_ + "/outside") << "kept";
  fs::create_symlink(temp_ + "/outside", folder_ + "link");
  online::DeleteUpdateFiles();
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"link", "snapshot"}));
  std::ifstream outside(temp_ + "/outside");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(outside), {}), "kept");
}

// Everything the download said, in order.
class RecordingSink : public online::UpdateDownloadSink {
 public:
  void ShowText(const std::string& text) override { texts.push_back(text); }
  void ShowProgress(int32_t permille) override { progress.push_back(permille); }
  void Fail(const std::string& message) override { failures.push_back(message); }
  void End(int32_t result) override { ends.push_back(result); }
  std::vector<std::string> texts;
  std::vector<int32_t> progress;
  std::vector<std::string> failures;
  std::vector<int32_t> ends;
};

class UpdateDownloadTest : public UpdateFolderTest {
 protected:
  RecordingSink Download(std::vector<std::string> pages) {
    for (std::string& page : pages) page = server.Base() + page;
    online::UpdateDownload download(std::move(pages));
    RecordingSink sink;
    download.Run(sink);
    return sink;
  }
  LoopbackServer server;
};

TEST_F(UpdateDownloadTest, TwoFilesArriveInOrderAndTheBarReachesTheEnd) {
  server.Page("/one.bin", std::string(300000, 'a'));
  server.Page("/two.bin", std::string(100000, 'b'));
  const RecordingSink sink = Download({"one.bin", "two.bin"});
  EXPECT_TRUE(sink.failures.empty());
  EXPECT_EQ(sink.ends, std::vector<int32_t>{online::kDownloadDone});
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"one.bin", "two.bin"}));
  EXPECT_TRUE(Read("one.bin") == std::string(300000, 'a'));
  EXPECT_TRUE(Read("two.bin") == std::string(100000, 'b'));
  struct stat facts {};
  ASSERT_EQ(stat((folder_ + "one.bin").c_str(), &facts), 0);
  EXPECT_EQ(facts.st_mode & 0777, 0600u);
  ASSERT_FALSE(sink.progress.empty());
  EXPECT_TRUE(std::is_sorted(sink.progress.begin(), sink.progress.end()));
  EXPECT_EQ(sink.progress.back(), 1000);
  EXPECT_EQ(sink.texts.back(), std::string("two.bin") + SjisText(" をダウンロードしています(") +
                                   "97KB/97KB)\n100.0" + SjisText("% 完了しました。"));
}

TEST_F(UpdateDownloadTest, EmptyFilesShowTheWholeBar) {
  server.Page("/empty.bin", "");
  const RecordingSink sink = Download({"empty.bin"});
  EXPECT_EQ(sink.ends, std::vector<int32_t>{online::kDownloadDone});
  EXPECT_EQ(sink.progress.back(), 1000);
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"empty.bin"});
}

// Every failure ends the download once: before anything is fetched as stopped with a log line,
// afterwards with the error box's text naming the file or the address.
TEST_F(UpdateDownloadTest, FailuresEndTheDownloadOnce) {
  int served = 0;
  server.Page("/good.bin", "good");
  server.Page("/missing.bin",
              [](const httplib::Request&, httplib::Response& r) { r.status = 404; });
  server.Page("/chunked.bin", [](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
      sink.write("abc", 3);
      sink.done();
      return true;
    });
  });
  server.Page("/grows.bin", [&served](const httplib::Request&, httplib::Response& response) {
    response.set_content(std::string(++served * 10, 'g'), "application/octet-stream");
  });
  server.Page("/.hidden", "x");
  const std::string creation = SjisText(" の作成に失敗しました。");
  const std::string download = SjisText(" のダウンロードでエラーが発生しました。");
  struct Case {
    std::vector<std::string> pages;
    std::string failure;  // empty: stopped without a box
    std::vector<std::string> kept;
  } cases[] = {
      {{}, "", {}},
      {{"good.bin", "missing.bin"}, "", {}},
      {{"chunked.bin"}, "", {}},
      {{"good.bin", "grows.bin"}, "grows.bin" + download, {"good.bin", "grows.bin"}},
      {{".hidden"}, ".hidden" + creation, {}},
  };
  for (const Case& c : cases) {
    online::DeleteUpdateFiles();
    std::vector<std::string> lines;
    SetDebugOutputSink([&](std::string_view text) { lines.emplace_back(text); });
    const RecordingSink sink = Download(c.pages);
    SetDebugOutputSink(nullptr);
    const std::string what = c.pages.empty() ? "none" : c.pages.back();
    if (c.failure.empty()) {
      EXPECT_EQ(sink.ends, std::vector<int32_t>{online::kDownloadStopped}) << what;
      EXPECT_TRUE(sink.failures.empty()) << what;
    } else {
      EXPECT_TRUE(sink.ends.empty()) << what;
      ASSERT_EQ(sink.failures.size(), 1u) << what;
      EXPECT_NE(sink.failures[0].find(c.failure), std::string::npos) << sink.failures[0];
    }
    EXPECT_EQ(lines.size(), c.pages.empty() ? 0u : 1u) << what;
    EXPECT_EQ(FolderNames(), c.kept) << what;
  }
}

TEST_F(UpdateDownloadTest, ACancelStopsAtTheCurrentReadAndEmptiesTheFolder) {
  constexpr size_t kSize = 1 << 20;
  server.Page("/slow.bin", [](const httplib::Request&, httplib::Response& response) {
    response.set_content_provider(
        kSize, "application/octet-stream", [](size_t offset, size_t, httplib::DataSink& sink) {
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          const std::string block(std::min<size_t>(4096, kSize - offset), 's');
          sink.write(block.data(), block.size());
          return true;
        });
  });
  online::UpdateDownload download({server.Base() + "slow.bin"});
  RecordingSink sink;
  std::thread canceller([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    download.Cancel();
  });
  const auto began = std::chrono::steady_clock::now();
  download.Run(sink);
  canceller.join();
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(3));
  EXPECT_EQ(sink.ends, std::vector<int32_t>{online::kDownloadStopped});
  EXPECT_TRUE(sink.failures.empty());
  EXPECT_TRUE(FolderNames().empty());
}

// The whole check, answered by the box hook; the dialog's messages are pumped by its shown hook
// until the download's end reaches it.
class UpdateCheckTest : public UpdateFolderTest {
 protected:
  void SetUp() override {
    UpdateFolderTest::SetUp();
    ForceHeadlessDialogs(true);
    ASSERT_TRUE(RegWriteValue("main", "UpdateServer", REG_SZ, server.Base().c_str(), 0));
    SetMessageBoxHook([this](const char* text, const char* caption, UINT) {
      boxes.push_back(std::string(caption) + "|" + text);
      const bool question = std::string(caption) == SjisText("確認");
      if (!question) return IDOK;
      const bool cancelQuestion = std::string(text) == SjisText("アップデートを中断しますか？");
      return (cancelQuestion ? answerCancel : answerUpdate) ? IDYES : IDNO;
    });
    SetDialogShownHook([this](HWND dialog, int id) {
      if (id != online::kUpdateDialogTemplate) return;
      if (pressCancel) PressDlgButton(dialog, online::kUpdateCancel);
      PumpUntilTheEnd(dialog);
    });
  }
  void TearDown() override {
    SetMessageBoxHook(nullptr);
    SetDialogShownHook(nullptr);
    ForceHeadlessDialogs(false);
    ClearSetting("UpdateServer");
  }
  void PumpUntilTheEnd(HWND dialog) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageA(&msg);
        const bool end =
            msg.hwnd == dialog && (msg.message == WM_COMMAND || msg.message == WM_APP + 250);
        if (end && msg.message == WM_APP + 250) return;
        if (end && LOWORD(msg.wParam) != online::kUpdateCancel) return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ADD_FAILURE() << "the download never ended";
  }
  void Offer(const std::string& reply) { server.Page("/", reply); }

  LoopbackServer server;
  std::vector<std::string> boxes;
  bool answerUpdate = true;
  bool answerCancel = false;
  bool pressCancel = false;
};

const char* kOffer =
    "101\nname=Corvalis\nmajor=1\nminor=2\nrevision=2\nfile=%sone.bin\nfile=%stwo.bin\nexec=%stwo."
    "bin\n";

std::string OfferFor(const std::string& base) {
  char text[512];
  std::snprintf(text, sizeof(text), kOffer, base.c_str(), base.c_str(), base.c_str());
  return text;
}

TEST_F(UpdateCheckTest, AnAcceptedUpdateIsDownloadedAndReportedNeverRun) {
  Offer(OfferFor(server.Base()));
  server.Page("/one.bin", "first");
  server.Page("/two.bin", "#!/bin/sh\ntouch ran\n");
  std::ofstream(folder_ + "left.bin") << "from an earlier run";
  EXPECT_EQ(online::CheckUpdate(nullptr), 0);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], std::string(SjisText("確認")) + "|Corvalis ver.1.02b" +
                          SjisText(" が見つかりました。\nアップデートを行いますか？"));
  EXPECT_NE(boxes[1].find(folder_), std::string::npos) << boxes[1];
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"one.bin", "two.bin"}));
  EXPECT_FALSE(fs::exists(folder_ + "ran"));
  EXPECT_FALSE(fs::exists(temp_ + "/ran"));
}

TEST_F(UpdateCheckTest, DeclinedOrCancelledUpdatesLeaveNothing) {
  Offer(OfferFor(server.Base()));
  server.Page("/one.bin", "first");
  server.Page("/two.bin", std::string(4 << 20, 't'));
  const std::string howToTurnOff =
      std::string(SjisText("お知らせ")) + "|" +
      SjisText("環境設定でアップデートのチェックを行わないようにすることが出来ます。");
  answerUpdate = false;
  EXPECT_EQ(online::CheckUpdate(nullptr), 0);
  EXPECT_EQ(boxes.back(), howToTurnOff);
  EXPECT_EQ(server.Count(), 1);

  // Cancel answered No lets the download go on to its end; Yes stops it and empties the folder.
  answerUpdate = true;
  pressCancel = true;
  boxes.clear();
  EXPECT_EQ(online::CheckUpdate(nullptr), 0);
  EXPECT_EQ(FolderNames(), (std::vector<std::string>{"one.bin", "two.bin"}));
  answerCancel = true;
  boxes.clear();
  EXPECT_EQ(online::CheckUpdate(nullptr), 0);
  EXPECT_EQ(boxes.back(), howToTurnOff);
  EXPECT_TRUE(FolderNames().empty());
}

// Replies that offer nothing usable, refused servers and failed requests: no question, at most one
// log line, and the folder emptied.
TEST_F(UpdateCheckTest, NoUsableOfferAsksNothing) {
  const std::string base = server.Base();
  // Files only from the update server itself: its host and port, over its scheme.
  const std::string authority = base.substr(7, base.size() - 8);  // "127.0.0.1:port"
  const auto offering = [](const std::string& file) {
    return "101\nname=x\nfile=" + file + "\nexec=" + file + "\n";
  };
  struct Case {
    const char* what;
    std::string reply;
    std::string server;
    size_t lines;
  } cases[] = {
      {"code 100", "100\nname=x\n", base, 0},
      {"empty", "", base, 0},
      {"no exec", "101\nname=x\nfile=" + base + "a.bin\n", base, 1},
      {"exec not a file", "101\nname=x\nfile=" + base + "a.bin\nexec=" + base + "b.bin\n", base, 1},
      {"not loopback http", OfferFor(base), "http://127.0.0.10/", 1},
      {"a file on another host", offering("http://127.0.0.2" + authority.substr(9) + "/a.bin"),
       base, 1},
      {"a file over https", offering("https://" + authority + "/a.bin"), base, 1},
      {"a file on another port", offering("http://127.0.0.1:1/a.bin"), base, 1},
      {"a user before the host", offering("http://" + authority + "@127.0.0.2/a.bin"), base, 1},
      {"a backslash before the user's end",
       offering("http://" + authority + "\\@127.0.0.2" + authority.substr(9) + "/a.bin"), base, 1},
      {"a host that only starts alike", offering(base.substr(0, base.size() - 1) + "0/a.bin"), base,
       1},
      {"no server", OfferFor(base), "http://127.0.0.1:1/", 1},
  };
  int page = 0;
  for (const Case& c : cases) {
    // Each case's reply on a page of its own: the server keeps the first reply of a page.
    const std::string folder = "case" + std::to_string(++page) + "/";
    server.Page("/" + folder, c.reply);
    const std::string address = c.server == base ? base + folder : c.server;
    ASSERT_TRUE(RegWriteValue("main", "UpdateServer", REG_SZ, address.c_str(), 0));
    std::ofstream(folder_ + "left.bin") << "x";
    boxes.clear();
    std::vector<std::string> lines;
    SetDebugOutputSink([&](std::string_view text) { lines.emplace_back(text); });
    EXPECT_EQ(online::CheckUpdate(nullptr), 0) << c.what;
    SetDebugOutputSink(nullptr);
    EXPECT_TRUE(boxes.empty()) << c.what;
    EXPECT_LE(lines.size(), c.lines) << c.what;
    EXPECT_TRUE(FolderNames().empty()) << c.what;
  }
}

TEST(UpdateCheckHttpsTest, OnlyATrustedServerIsAsked) {
  LoopbackServer server(true);
  int asked = 0;
  server.Page("/", [&asked](const httplib::Request&, httplib::Response& response) {
    ++asked;
    response.set_content("100\n", "text/plain");
  });
  InternetAllowRequests();
  ASSERT_TRUE(RegWriteValue("main", "UpdateServer", REG_SZ, server.Base().c_str(), 0));
  ASSERT_TRUE(RegWriteValue("main", "UpdateServerCAFile", REG_SZ,
                            LoopbackServer::TlsFiles().otherCertificate.c_str(), 0));
  EXPECT_EQ(online::CheckUpdate(nullptr), 0);
  EXPECT_EQ(asked, 0);
  ASSERT_TRUE(RegWriteValue("main", "UpdateServerCAFile", REG_SZ,
                            LoopbackServer::TlsFiles().certificate.c_str(), 0));
  EXPECT_EQ(online::CheckUpdate(nullptr), 0);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(server.Last().Param("product"), "corvalis_plus");
  EXPECT_EQ(server.Last().Param("account"), "");
  ClearSetting("UpdateServer");
  ClearSetting("UpdateServerCAFile");
  InternetSetCaFile("");
}

}  // namespace
