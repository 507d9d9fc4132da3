// The room upload against the loopback room server: the whole upload (screenshot, layout,
// registration with the encoded introduction and the script's query), the gates that keep it
// from starting, the publish dialog's cancel, empty and space-only texts, rules that are no rules,
// a refused screenshot upload, and 32 double-byte characters reaching the registration whole.
#include "online/room_upload.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/settings.h"
#include "modes/interface_sound.h"
#include "online/publish_dialog.h"
#include "platform/fs/paths.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog.h"
#include "platform/win32/dialog_controls.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/message_box.h"
#include "scenario/switches.h"
#include "services/online.h"
#include "services/shell.h"
#include "tests/online/room_server.h"

namespace {

// The tests call UploadRoom() on the test thread and answer its dialog and message boxes from
// hooks, so a whole upload runs without a user. SetUp() opens the gates, points the requests at
// the loopback server and swaps the sound and screenshot services for recorders; TearDown() puts
// them back. A test queues a blob, fills `typed` with the texts to confirm and then compares what
// the hooks recorded with what the server stored. The pending upload and the publish comment are
// shared by the whole process, so they are reset around the tests.
constexpr int32_t kOnlineSwitch = 13;

// Sounds and screenshots share one list, so a test can check their order as well as their number.
// It is a static because the screenshot replacement is a plain function pointer and cannot capture
// the fixture.
std::vector<std::string>& Heard() {
  static std::vector<std::string> heard;
  return heard;
}

class RoomUploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rooms.Arrange();
    SetSystemFlag(kOnlineSwitch, true);
    // This state outlives a test: a blob left over from the one before would satisfy the gate for
    // a pending upload.
    online::PendingUpload() = {};
    online::PublishComment().clear();
    Heard().clear();
    savedSound_ = orvane::system::interface_sound_output;
    orvane::system::interface_sound_output = [](const char* name) { Heard().emplace_back(name); };
    savedScreenshot_ = ShellServices().SaveScreenshot;
    picture_ = std::string(std::getenv("HOME")) + "/upload_shot.jpg";
    const std::vector<uint8_t> jpeg = room_test::Jpeg(16, 9);
    jpegBytes_.assign(jpeg.begin(), jpeg.end());
    // The replacement takes no picture: it hands out the path of the file written below, at most
    // size - 1 characters of it. The number of characters copied doubles as the result, so an
    // empty path reports failure.
    ShellServices().SaveScreenshot = [](int32_t format, char* path, size_t size) {
      Heard().push_back("screenshot " + std::to_string(format));
      return platform::ToGamePath(Picture()).copy(path, size - 1) > 0;
    };
    Picture() = picture_;
    std::ofstream(picture_, std::ios::binary) << jpegBytes_;
    ForceHeadlessDialogs(true);
    // The hook plays the user from inside the upload's dialog. Other dialogs are left alone and do
    // not enter `dialogs`.
    SetDialogShownHook([this](HWND dialog, int id) {
      if (id != online::kPublishDialogTemplate) return;
      dialogs.push_back(id);
      char rules[512] = {};
      GetDlgItemTextA(dialog, online::kPublishRules, rules, sizeof rules);
      shownRules = rules;
      // A dialog ended by its rules is left alone.
      if (shownRules.empty()) return;
      // A refused text leaves the dialog open, so the next one is tried. With {"", "   "} the
      // first brings only a notice and the loop goes on; the second brings the confirmation,
      // answered with yes, and nothing more may be pressed.
      for (const std::string& text : typed) {
        UserEditText(GetDlgItem(dialog, online::kPublishText), text);
        PressDlgButton(dialog, IDOK);
        if (!boxes.empty() && boxes.back().starts_with(SjisText("確認"))) return;
      }
      // Reached when `typed` is empty or none of its texts got as far as the confirmation; the
      // cancel lets UploadRoom() return.
      PressDlgButton(dialog, IDCANCEL);
    });
    // Only the confirmation is answered with IDYES. Each box is kept as "caption|text", so one
    // comparison covers both.
    SetMessageBoxHook([this](const char* text, const char* caption, UINT) {
      boxes.push_back(std::string(caption) + "|" + text);
      return std::string(caption) == SjisText("確認") ? IDYES : IDOK;
    });
  }
  void TearDown() override {
    // Both hooks capture this fixture and must be gone before it is destroyed.
    SetMessageBoxHook(nullptr);
    SetDialogShownHook(nullptr);
    ForceHeadlessDialogs(false);
    ShellServices().SaveScreenshot = savedScreenshot_;
    orvane::system::interface_sound_output = savedSound_;
    SetSystemFlag(kOnlineSwitch, false);
    online::PendingUpload() = {};
    rooms.Release();
  }
  static std::string& Picture() {
    static std::string path;
    return path;
  }
  // The ASSERT ends only this helper when queueing fails; the calling test runs on with the
  // failure recorded.
  void Queue(const std::string& blob, const char* extra = "") {
    ASSERT_TRUE(online::QueueRoomUpload(
        std::span(reinterpret_cast<const uint8_t*>(blob.data()), blob.size()), extra));
  }
  std::string Pending() const {
    const auto& data = online::PendingUpload().data;
    return std::string(data.begin(), data.end());
  }

  room_test::RoomServer rooms;
  std::vector<std::string> typed;  // texts confirmed in turn, then the dialog is cancelled
  std::vector<int> dialogs;
  std::vector<std::string> boxes;
  std::string shownRules;
  std::string picture_;
  std::string jpegBytes_;
  std::function<void(const char*)> savedSound_;
  bool (*savedScreenshot_)(int32_t, char*, size_t) = nullptr;
};

TEST_F(RoomUploadTest, AWholeUploadStoresBothFilesAndRegistersTheRoom) {
  // The length is given because the blob holds zero bytes, which would end a plain literal early:
  // 4 + 12 + 2 = 18.
  const std::string blob("\x02\x00\x00\x00layout bytes\x00\x01", 18);
  Queue(blob, "player=3&kind=studio");
  typed = {SjisText("ようこそ 工房へ")};
  EXPECT_TRUE(online::UploadRoom());

  EXPECT_EQ(Heard(), (std::vector<std::string>{"se005", "screenshot 1"}));
  // The server's "\n" line ends reach the dialog as "\r\n".
  EXPECT_EQ(shownRules, "*rooms are shared as they are\r\nno names of others\r\n");
  const std::vector<room_test::Upload> uploads = rooms.Uploads();
  ASSERT_EQ(uploads.size(), 2u);
  EXPECT_EQ(uploads[0].kind, "ss");
  EXPECT_EQ(uploads[0].ext, "jpg");
  EXPECT_EQ(uploads[0].bytes, jpegBytes_);
  EXPECT_EQ(uploads[1].kind, "layout");
  EXPECT_EQ(uploads[1].ext, "");
  EXPECT_EQ(uploads[1].bytes, blob);
  ASSERT_EQ(rooms.registrations.size(), 1u);
  const std::string comment = OnlineServices().UrlEncode(SjisText("ようこそ 工房へ"));
  // The server names a file by its kind and the number of uploads so far, so the screenshot is
  // "ss1" and the layout "layout2". Finding both here shows that the names from the upload replies
  // are passed on. The script's query comes last, unchanged.
  EXPECT_NE(rooms.registrations[0].find("&ss=ss1&room=layout2&comment=" + comment +
                                        "&player=3&kind=studio"),
            std::string::npos)
      << rooms.registrations[0];
  ASSERT_EQ(rooms.rooms.size(), 1u);
  EXPECT_EQ(rooms.rooms[0].comment, SjisText("ようこそ 工房へ"));
  // The reply was "100 registered"; the box shows it without the status number.
  EXPECT_EQ(boxes.back(), std::string(SjisText("お知らせ")) + "|registered");
  EXPECT_TRUE(online::PendingUpload().data.empty()) << "the registration empties it";
}

// Each gate keeps the upload from starting: no sound, no picture, no dialog, no request.
TEST_F(RoomUploadTest, NothingStartsWithoutNetworkAccountSwitchOrPendingUpload) {
  struct Case {
    const char* name;
    bool network, account, onlineSwitch, pending;
  } cases[] = {{"network off", false, true, true, true},
               {"no account", true, false, true, true},
               {"switch 13 off", true, true, false, true},
               {"nothing pending", true, true, true, false}};
  // Kept so that the end of each turn can restore it. The other three gates are set anew in every
  // turn, so each case closes just one.
  const auto account = ShellServices().CurrentAccount;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings.ConnectNetwork = c.network ? 1 : 0;
    if (!c.account) ShellServices().CurrentAccount = [] { return std::vector<uint8_t>(); };
    SetSystemFlag(kOnlineSwitch, c.onlineSwitch);
    online::PendingUpload() = {};
    if (c.pending) Queue("blob");
    const int requests = rooms.server.Count();
    typed = {"x"};
    EXPECT_FALSE(online::UploadRoom());
    EXPECT_TRUE(Heard().empty());
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(rooms.server.Count(), requests);
    ShellServices().CurrentAccount = account;
  }
}

TEST_F(RoomUploadTest, ACancelKeepsThePendingUploadAndALaterQueueReplacesIt) {
  Queue("first", "a=1");
  // `typed` is still empty, so the hook cancels at once.
  EXPECT_FALSE(online::UploadRoom());
  EXPECT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(Pending(), "first");
  EXPECT_TRUE(rooms.Uploads().empty());
  Queue("second", "b=2");
  EXPECT_EQ(Pending(), "second");
  EXPECT_EQ(online::PendingUpload().extraQuery, "b=2");
  typed = {"ok"};
  EXPECT_TRUE(online::UploadRoom());
  EXPECT_EQ(rooms.Uploads().back().bytes, "second");
}

// An empty text is refused with its notice and the dialog stays; spaces alone are a text.
TEST_F(RoomUploadTest, AnEmptyTextStaysInTheDialogAndSpacesAreAccepted) {
  Queue("blob");
  typed = {"", "   "};
  EXPECT_TRUE(online::UploadRoom());
  ASSERT_GE(boxes.size(), 2u);
  EXPECT_EQ(boxes[0],
            std::string(SjisText("お知らせ")) + "|" + SjisText("タイトルを入力して下さい。"));
  EXPECT_EQ(boxes[1], std::string(SjisText("確認")) + "|   \r\n" +
                          SjisText("この内容でアップロードしてもよろしいですか？"));
  EXPECT_EQ(online::PublishComment(), "   ");
  ASSERT_EQ(rooms.rooms.size(), 1u);
  EXPECT_EQ(rooms.rooms[0].comment, "   ");
}

TEST_F(RoomUploadTest, RulesThatAreNoRulesAreShownAsAnErrorAndNothingIsUploaded) {
  // The control character and the line end are missing from the box, but the number 500 stays,
  // unlike in the replies to an upload or a registration.
  rooms.rules = "500 down for maintenance\x01\n";
  Queue("blob");
  typed = {"x"};
  EXPECT_FALSE(online::UploadRoom());
  // One box means that "x" was never confirmed: the rules field was empty, so the hook typed
  // nothing.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], std::string(SjisText("エラー")) + "|500 down for maintenance");
  EXPECT_TRUE(rooms.Uploads().empty());
  EXPECT_EQ(Pending(), "blob");
}

TEST_F(RoomUploadTest, ARefusedScreenshotStopsBeforeTheLayoutAndTheRegistration) {
  rooms.refused_upload = "ss";
  Queue("blob");
  typed = {"x"};
  EXPECT_FALSE(online::UploadRoom());
  // The server refuses only the kind "ss", so a layout sent after the refusal would have been
  // stored and would show up here.
  EXPECT_TRUE(rooms.Uploads().empty());
  EXPECT_TRUE(rooms.registrations.empty());
  EXPECT_EQ(boxes.back(), std::string(SjisText("お知らせ")) + "|the file was not stored");
  EXPECT_EQ(Pending(), "blob");
}

// The introduction box counts characters: 32 double-byte ones reach the registration whole.
TEST_F(RoomUploadTest, ThirtyTwoDoubleByteCharactersAreKeptWhole) {
  std::string kana;
  for (int i = 0; i < 40; ++i) kana += SjisText("か");
  Queue("blob");
  typed = {kana};
  EXPECT_TRUE(online::UploadRoom());
  // 40 characters of two bytes are typed and 32 are kept, which makes 64 bytes. A limit counted in
  // bytes would have kept only 16 characters.
  EXPECT_EQ(online::PublishComment(), kana.substr(0, 64));
  ASSERT_EQ(rooms.rooms.size(), 1u);
  EXPECT_EQ(rooms.rooms[0].comment, kana.substr(0, 64));
}

}  // namespace
