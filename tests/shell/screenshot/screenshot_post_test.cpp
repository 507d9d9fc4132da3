// Dialog 251 driven through its messages against a loopback https server: the rules fetched at
// start, the title and spoiler questions, the multipart upload and every kind of reply.
#include "shell/screenshot/screenshot_post.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/settings_store.h"
#include "core/whole_file.h"
#include "online/install_online.h"
#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/message_box.h"
#include "platform/wininet/wininet.h"
#include "services/shell.h"
#include "tests/online/loopback_server.h"

namespace {

// Runs the posting dialog modally against a TLS server on the loopback and checks what reaches
// that server and which message boxes come up. SetUp stores the server's address and certificate
// and writes the picture; Run installs a hook that plays the user once the dialog is up, and Send
// supplies the usual typing and pressing. The page handlers read the fixture's fields when a
// request arrives, so a test changes the rules, status or reply by plain assignment. Each box is
// recorded in boxes as "caption|text", the form the tests compare.
const std::vector<uint8_t> kAccount = {'Z', 'F', 0, 0,    0,    0,    0,   0,  0,
                                       0,   0,   0, 0xFB, 0xFF, 0x10, 'u', 's'};
// The bytes after the signature are no real image, so the upload has to send the file untouched.
// The CR LF and 0x1A in the signature would show up a text-mode read or write.
const std::string kPicture = std::string("\x89PNG\r\n\x1a\n", 8) + "picture bytes";

// ASSERT_TRUE only returns from this helper: after a failed write the test is marked failed, but
// its caller carries on.
void WriteText(const char* name, const std::string& value) {
  ASSERT_TRUE(RegWriteValue("main", name, REG_SZ, value.c_str(), 0));
}

// The expected box of a failed connection, in the form the message box hook records. Several
// different causes must end in this same text.
std::string Failure() {
  return std::string(SjisText("エラー")) + "|" +
         SjisText(
             "サーバーとの接続に失敗しました。\nネットワーク接続に異常がなければ\nしばらく間を空け"
             "てから試してみて下さい。");
}

class PostScreenshotTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ForceHeadlessDialogs(true);
    InstallOnlineServices();
  }
  void SetUp() override {
    InternetAllowRequests();
    // One test switches networking off, so the value is set afresh for each test and for each
    // round that calls SetUp again.
    Settings.ConnectNetwork = 1;
    ShellServices().CurrentAccount = [] { return kAccount; };
    WriteText("InfoServer", server.Base());
    WriteText("InfoServerCAFile", LoopbackServer::TlsFiles().certificate);
    // TMPDIR must be set, because a std::string cannot be built from a null pointer.
    path = platform::ToGamePath(std::string(std::getenv("TMPDIR")) + "/240309_070504.png");
    ASSERT_TRUE(
        WriteWholeFile(path.c_str(), kPicture.data(), static_cast<uint32_t>(kPicture.size())));
    // libcurl sends "corvalis_plus/../page" as "/page".
    server.Page("/ss_regulation.php", [this](const httplib::Request&, httplib::Response& r) {
      r.set_content(rules, "text/plain");
    });
    server.Page("/ss_upload.php", [this](const httplib::Request&, httplib::Response& r) {
      // Counted before the status is applied, so an upload answered with an error counts as well.
      ++uploads;
      r.status = uploadStatus;
      r.set_content(uploadReply, "text/plain");
    });
    SetMessageBoxHook([this](const char* text, const char* caption, UINT type) {
      boxes.push_back(std::string(caption) + "|" + text);
      // The mask strips the icon and default-button bits, so MB_YESNO with a question icon still
      // compares as MB_YESNO. Other boxes have nothing to choose and get IDOK.
      return (type & MB_TYPEMASK) == MB_YESNO ? confirm : IDOK;
    });
  }
  // The message box hook captures this fixture, which is destroyed after each test, so it must be
  // gone before then.
  void TearDown() override {
    SetMessageBoxHook(nullptr);
    SetDialogShownHook(nullptr);
    ShellServices().CurrentAccount = [] { return std::vector<uint8_t>(); };
  }

  // Runs the dialog; `user` acts once it is up.
  INT_PTR Run(std::function<void(HWND)> user) {
    // The hook goes in first because the modal call below returns only when the dialog has ended.
    // It holds its own copy of user, since it stays installed after Run returns. Other templates
    // are ignored.
    SetDialogShownHook([user](HWND dialog, int id) {
      if (id == kPostScreenshotTemplate && user) user(dialog);
    });
    return ShowPostScreenshotDialog(nullptr, path.c_str());
  }
  // Types the title, sets the spoiler box and presses the send button.
  static std::function<void(HWND)> Send(const std::string& title, bool spoiler) {
    // The captures are copies, so the returned function can run after Send's arguments are gone.
    // The box is clicked only for true; false relies on it starting clear.
    return [title, spoiler](HWND dialog) {
      UserEditText(GetDlgItem(dialog, kPostScreenshotTitle), title);
      if (spoiler) UserClick(GetDlgItem(dialog, kPostScreenshotSpoiler));
      PressDlgButton(dialog, kPostScreenshotSend);
    };
  }

  LoopbackServer server{true};
  std::string path;
  // This text is accepted and shown; the refusal case below, which lacks the leading '*', ends in
  // an error box instead.
  std::string rules = "*rules of the gallery\nbe nice\n";
  // A number, then the message up to the line's end: here the box shows "thank you" and the id
  // line is left out.
  std::string uploadReply = "100 thank you\nid=5\n";
  int uploads = 0;
  int uploadStatus = 200;
  std::vector<std::string> boxes;
  int confirm = IDYES;
};

TEST_F(PostScreenshotTest, TheRulesFillTheDialogAndTheTitleIsLimited) {
  std::string shown;
  LRESULT limit = 0;
  // Cancel and a finished upload both give -1, so the result cannot tell them apart; boxes and
  // uploads do.
  EXPECT_EQ(Run([&](HWND dialog) {
              char text[256] = {};
              GetDlgItemTextA(dialog, kPostScreenshotText, text, sizeof text);
              shown = text;
              limit = SendDlgItemMessageA(dialog, kPostScreenshotTitle, EM_GETLIMITTEXT, 0, 0);
              PressDlgButton(dialog, kPostScreenshotCancel);
            }),
            -1);
  EXPECT_EQ(shown, rules);
  EXPECT_EQ(limit, kPostScreenshotTitleLimit);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(uploads, 0);
}

TEST_F(PostScreenshotTest, RulesThatCannotBeHadCloseTheDialogAtOnce) {
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string box;
  } cases[] = {
      {"no connection", [this] { WriteText("InfoServer", "https://127.0.0.1:1/"); }, Failure()},
      {"networking off", [] { Settings.ConnectNetwork = 0; }, Failure()},
      {"refusal", [this] { rules = "closed for maintenance"; },
       std::string(SjisText("エラー")) + "|closed for maintenance"},
  };
  for (const Case& c : cases) {
    // Restores the server address and ConnectNetwork that the case before changed. It does not
    // restore rules, so the refusal case has to stay last.
    SetUp();
    boxes.clear();
    c.arrange();
    bool shown = false;
    EXPECT_EQ(Run([&](HWND) { shown = true; }), -1) << c.what;
    EXPECT_FALSE(shown) << c.what;
    EXPECT_EQ(boxes, std::vector<std::string>{c.box}) << c.what;
  }
  EXPECT_EQ(uploads, 0);
}

TEST_F(PostScreenshotTest, AnEmptyTitleOrANoNeverReachesTheUploadPage) {
  Run(Send("", false));
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0],
            std::string(SjisText("お知らせ")) + "|" + SjisText("タイトルを入力して下さい。"));
  boxes.clear();
  confirm = IDNO;
  bool stillOpen = false;
  // Send's function is called at once inside this one, so the dialog can be examined after the No
  // and before it is cancelled.
  Run([&](HWND dialog) {
    Send("my room", true)(dialog);
    stillOpen = IsWindowEnabled(GetDlgItem(dialog, kPostScreenshotTitle)) != FALSE;
    PressDlgButton(dialog, kPostScreenshotCancel);
  });
  EXPECT_TRUE(stillOpen);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], std::string(SjisText("確認")) + "|my room\r\n" +
                          SjisText("ネタバレ属性：あり") + "\r\n" +
                          SjisText("この内容でアップロードしてもよろしいですか？"));
  EXPECT_EQ(uploads, 0);
}

TEST_F(PostScreenshotTest, TheUploadCarriesTheMarkTheTitleAndTheFile) {
  // The title is Shift-JIS and is compared byte for byte below, so a conversion on the way to the
  // server would fail the test.
  const std::string title = SjisText("夕焼けの庭");
  for (bool spoiler : {false, true}) {
    boxes.clear();
    std::string notice;
    bool labelEnabled = true;
    EXPECT_EQ(Run([&](HWND dialog) {
                Send(title, spoiler)(dialog);
                // Label and notice are read right after the press, while the dialog still exists;
                // once Run returns there is no window to ask.
                labelEnabled =
                    IsWindowEnabled(GetDlgItem(dialog, kPostScreenshotTitleLabel)) != FALSE;
                char text[256] = {};
                GetDlgItemTextA(dialog, kPostScreenshotText, text, sizeof text);
                notice = text;
              }),
              -1);
    EXPECT_FALSE(labelEnabled);
    EXPECT_EQ(notice, SjisText("\nデータをアップロード中です..."));
    const SeenRequest seen = server.Last();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_NE(seen.query.find("&account="), std::string::npos);
    // The account travels in the query string, not in an Authorization header.
    EXPECT_EQ(seen.Header("Authorization"), "");
    EXPECT_NE(seen.Header("Content-Type").find("multipart/form-data; boundary="),
              std::string::npos);
    // The count is asserted first because the find below is dereferenced without a check.
    ASSERT_EQ(seen.files.count("ss"), 1u);
    EXPECT_EQ(seen.files.find("ss")->second.content, kPicture);
    ASSERT_EQ(seen.files.count("secret"), 1u);
    EXPECT_EQ(seen.files.find("secret")->second.content, spoiler ? "1" : "0");
    ASSERT_EQ(seen.files.count("comment"), 1u);
    EXPECT_EQ(seen.files.find("comment")->second.content, title);
    ASSERT_EQ(boxes.size(), 2u);  // the question, then the server's answer
    EXPECT_EQ(boxes[1], std::string(SjisText("お知らせ")) + "|thank you");
  }
  EXPECT_EQ(uploads, 2);
}

TEST_F(PostScreenshotTest, EveryReplyGetsItsMessage) {
  // 100 is success and 201 an error, each showing the rest of its first line. 99, -5, an empty
  // reply, one without a number and one beyond the 32-bit maximum of 2147483647 all count as a
  // failed connection.
  struct Case {
    std::string reply, box;
  } cases[] = {
      {"100 stored", std::string(SjisText("お知らせ")) + "|stored"},
      {"100", std::string(SjisText("お知らせ")) + "|"},
      {"201 too large\r\nmore", std::string(SjisText("エラー")) + "|too large"},
      {"99 odd", Failure()},
      {"-5 odd", Failure()},
      {"", Failure()},
      {"stored", Failure()},  // no number at all
      {"99999999999 huge", Failure()},
  };
  for (const Case& c : cases) {
    uploadReply = c.reply;
    boxes.clear();
    EXPECT_EQ(Run(Send("t", false)), -1) << c.reply;
    ASSERT_EQ(boxes.size(), 2u) << c.reply;
    EXPECT_EQ(boxes[1], c.box) << c.reply;
  }
  // The upload page itself failing is a failed connection.
  uploadReply = "100 stored";
  // The body is a valid success reply, so only the HTTP status can turn this into a failure.
  uploadStatus = 500;
  boxes.clear();
  Run(Send("t", false));
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], Failure());
}

}  // namespace
