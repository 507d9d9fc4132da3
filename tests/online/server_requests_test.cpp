// Requests to the information server against a loopback https server: what is refused before
// anything is sent, the address and query of what is sent with the account in it, the log line of
// a failed request, the reply read, and the room-sharing requests built on them.
#include "online/server_requests.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "core/settings.h"
#include "core/settings_store.h"
#include "online/install_online.h"
#include "online/room_requests.h"
#include "online/url_text.h"
#include "platform/registry/registry.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/debug_output.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/wininet/wininet.h"
#include "services/online.h"
#include "services/shell.h"
#include "tests/online/loopback_server.h"

namespace {

// A stored account: the block's 12-byte header, then 58 bytes of data, whose Base64 form is longer
// than one line and holds both "+" and "/".
const std::vector<uint8_t> kAccount = [] {
  // Twelve header bytes come first, then 0xFB, 0xFF and 56 times 'a', 70 bytes in all. The bits of
  // FB FF 61 split into 62, 63, 61 and 33, which Base64 writes as "+/9h", so the two characters
  // that need escaping in an address open the text.
  std::vector<uint8_t> block = {'Z', 'F', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFB, 0xFF};
  block.resize(block.size() + 56, 'a');
  return block;
}();
// Only the 58 data bytes are encoded, without the header. The first 57 fill a line of 76
// characters, and the last 'a' stands alone after the line break as "YQ==".
const std::string kAccountBase64 =
    "+/9hYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFhYWFh\r\nYQ==";
// The common query and the account as the address carries it.
std::string CommonQuery() {
  // The substring leaves out the leading "+/" and stops after the 74 characters left on the first
  // line; the line break and "YQ==" are appended by hand. The comparison is exact, so the
  // lower-case "%2b%2f", the upper-case "%0D%0A" and the bare "==" are all part of what is
  // checked.
  return OnlineServices().BuildServerQuery() + "&account=%2b%2f" + kAccountBase64.substr(2, 74) +
         "%0D%0AYQ==";
}
std::vector<uint8_t> StoredAccount() { return kAccount; }
std::vector<uint8_t> NoAccount() { return {}; }

// A failed ASSERT_TRUE leaves only this helper; the calling test is marked as failed but runs on.
void WriteText(const char* name, const std::string& value) {
  ASSERT_TRUE(RegWriteValue("main", name, REG_SZ, value.c_str(), 0));
}

// Each test starts from a state in which a request succeeds: networking on, an account stored, and
// the loopback server's address and certificate in the registry. A test then breaks one of these
// or registers the pages it needs. Message boxes go to a hook, so none opens and their text can be
// compared.
class ServerRequestsTest : public ::testing::Test {
 protected:
  // Tests with a table of cases call this again before each case, so it has to set everything a
  // case may change. The collected boxes are not cleared by it.
  void SetUp() override {
    InternetAllowRequests();
    Settings.ConnectNetwork = 1;
    ShellServices().CurrentAccount = StoredAccount;
    WriteText("InfoServer", server.Base());
    WriteText("InfoServerCAFile", LoopbackServer::TlsFiles().certificate);
    // The hook holds a pointer to the fixture and writes to its list, which is why TearDown must
    // take it out before the fixture is destroyed.
    SetMessageBoxHook([this](const char* text, const char* caption, UINT) {
      boxes.push_back(std::string(caption) + "|" + text);
      return 1;
    });
  }
  void TearDown() override { SetMessageBoxHook(nullptr); }

  // Folds the outcome into one string: the reply's bytes on success and "<refused>" on failure. An
  // empty reply therefore stays distinct from a failed request.
  std::string Get(const char* page, const char* extra, uint32_t limit = 1024) {
    // The buffer has one byte more than the limit, for the terminator. Filling it with 0x7f means
    // that a zero found at reply[count] was written by the call and is not left over.
    std::string reply(limit + 1, '\x7f');
    uint32_t count = 0;
    if (!online::ServerGet(page, extra, reply.data(), limit, &count)) return "<refused>";
    EXPECT_EQ(reply[count], '\0');
    reply.resize(count);
    return reply;
  }

  // GoogleTest builds a new fixture object for each test, so the pages and requests of one test
  // are not seen by the next.
  LoopbackServer server{true};
  std::vector<std::string> boxes;
};

// In the extra query "&" and "=" keep their meaning, while the space and "#" are escaped: "b=x
// y#z" is sent as "b=x%20y%23z". A bare "#" would end the query there. The account is compared
// twice, as sent and as decoded, so its line break must survive the trip.
TEST_F(ServerRequestsTest, TheAccountTravelsInTheQueryAndNeverInAHeader) {
  server.Page("/corvalis_plus/sr_test.php", "100 OK\nkey=value\n");
  EXPECT_EQ(Get("sr_test.php", "a=1&b=x y#z"), "100 OK\nkey=value\n");
  SeenRequest seen = server.Last();
  EXPECT_EQ(seen.method, "GET");
  EXPECT_EQ(seen.query, CommonQuery() + "&a=1&b=x%20y%23z");
  EXPECT_EQ(seen.Param("account"), kAccountBase64);
  EXPECT_EQ(seen.Header("Authorization"), "");

  char reply[16];
  // The limit passed is 15 for a buffer of 16, as the limit doesn't count the terminator.
  ASSERT_TRUE(online::ServerPost("sr_test.php", online::FormData{}, reply, 15));
  seen = server.Last();
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.query, CommonQuery());
  EXPECT_EQ(seen.Header("Authorization"), "");
}

// The expected line ends at the page, without "?" or anything after it. That keeps the account,
// which travels in the query, out of the debug output. The number in brackets is the HTTP status
// when the server answered, and an error code when no connection was made.
TEST_F(ServerRequestsTest, AFailedRequestIsLoggedWithItsPageAndNeverItsQuery) {
  server.Page("/corvalis_plus/p.php",
              [](const httplib::Request&, httplib::Response& response) { response.status = 500; });
  const std::string page = server.Base() + "corvalis_plus/p.php";
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string line;
  } cases[] = {
      {"error status", [] {}, "Connect failed(500) : " + page + "\r\n"},
      {"no connection", [] { WriteText("InfoServer", "https://127.0.0.1:1/"); },
       "Connect failed(12029) : https://127.0.0.1:1/corvalis_plus/p.php\r\n"},
  };
  for (const Case& c : cases) {
    // Puts back the server address that an earlier case may have replaced.
    SetUp();
    c.arrange();
    std::vector<std::string> lines;
    // The sink refers to a list that lives for one turn of the loop, so it must be removed before
    // the turn ends.
    SetDebugOutputSink([&](std::string_view text) { lines.emplace_back(text); });
    EXPECT_EQ(Get("p.php", "a=1"), "<refused>") << c.what;
    char reply[8];
    EXPECT_FALSE(online::ServerPost("p.php", online::FormData{}, reply, 7)) << c.what;
    SetDebugOutputSink(nullptr);
    // One line comes from the GET and one from the POST. Both have the same text, so the method is
    // not part of it.
    EXPECT_EQ(lines, std::vector<std::string>(2, c.line)) << c.what;
  }
}

// The query must equal the common one whether or not an account is stored, so this request also
// works without an account. Switching networking off still stops it.
TEST_F(ServerRequestsTest, TheTopPageNeverCarriesTheAccount) {
  server.Page("/", "<p>news</p>");
  char reply[64];
  uint32_t count = 0;
  for (const bool accountStored : {true, false}) {
    ShellServices().CurrentAccount = accountStored ? StoredAccount : NoAccount;
    ASSERT_TRUE(online::ServerGetTopPage(reply, sizeof(reply) - 1, &count)) << accountStored;
    EXPECT_EQ(std::string(reply, count), "<p>news</p>");
    const SeenRequest seen = server.Last();
    EXPECT_EQ(seen.query, OnlineServices().BuildServerQuery());
  }
  Settings.ConnectNetwork = 0;
  EXPECT_FALSE(online::ServerGetTopPage(reply, sizeof(reply) - 1, &count));
}

TEST_F(ServerRequestsTest, PagesBesideTheProductFolderAndTheReplyLimit) {
  // The address keeps "corvalis_plus/../login.html"; the client sends its normalised path.
  server.Page("/login.html", "100 welcome\ntoken=abc\n");
  EXPECT_EQ(Get("../login.html", nullptr), "100 welcome\ntoken=abc\n");
  // A reply longer than the limit is cut and still counts as a success: 5 bytes of "100 welcome"
  // are "100 w". A limit of 0 gives an empty reply, not a refusal.
  EXPECT_EQ(Get("../login.html", nullptr, 5), "100 w");
  EXPECT_EQ(Get("../login.html", nullptr, 0), "");
  // An error page is a failed request, not a reply.
  EXPECT_EQ(Get("missing.php", nullptr), "<refused>");
}

// Each case spoils one condition and leaves the others as SetUp made them. "../login.html" is
// accepted elsewhere, but "a/../../p.php" is refused although it resolves to the same folder, so
// the form of the page name counts and not only where it ends up.
TEST_F(ServerRequestsTest, NothingIsSentWithoutConsentAccountOrSafeAddress) {
  server.Page("/corvalis_plus/p.php", "100 OK");
  struct Case {
    const char* what;
    std::function<void()> arrange;
    const char* page;
  } cases[] = {
      {"networking off", [] { Settings.ConnectNetwork = 0; }, "p.php"},
      {"no account", [] { ShellServices().CurrentAccount = NoAccount; }, "p.php"},
      {"header only",
       [] { ShellServices().CurrentAccount = [] { return std::vector<uint8_t>(12, 1); }; },
       "p.php"},
      {"no server", [] { WriteText("InfoServer", ""); }, "p.php"},
      {"plain http",
       [this] {
         // Host and port are those of the running server; only the scheme differs, so the scheme
         // must be the reason for the refusal.
         WriteText("InfoServer", "http://127.0.0.1:" + std::to_string(server.Port()) + "/");
       },
       "p.php"},
      {"other host in page", [] {}, "//198.51.100.7/p.php"},
      {"scheme in page", [] {}, "https://198.51.100.7/p.php"},
      {"user in page", [] {}, "x@198.51.100.7/p.php"},
      {"two levels up", [] {}, "../../p.php"},
      {"up inside", [] {}, "a/../../p.php"},
      {"query in page", [] {}, "p.php?x=1"},
  };
  for (const Case& c : cases) {
    SetUp();
    c.arrange();
    EXPECT_EQ(Get(c.page, nullptr), "<refused>") << c.what;
    char reply[8];
    EXPECT_FALSE(online::ServerPost(c.page, online::FormData{}, reply, 7)) << c.what;
  }
  // A page the server doesn't know would also read as "<refused>", so only this count shows that
  // no request left the client.
  EXPECT_EQ(server.Count(), 0);
}

// The page exists and the address is right; only the CA file names another certificate, so the
// refusal comes from the certificate check.
TEST_F(ServerRequestsTest, AServerWithAnUntrustedCertificateIsNotAnswered) {
  server.Page("/corvalis_plus/p.php", "100 OK");
  WriteText("InfoServerCAFile", LoopbackServer::TlsFiles().otherCertificate);
  EXPECT_EQ(Get("p.php", nullptr), "<refused>");
}

// Goes through the function table instead of calling the online functions directly. Success is the
// number 1 here, and a limit of 3 cuts "100 OK" to "100". The form field goes into the body with
// its space as "%20", while the account stays in the address.
TEST_F(ServerRequestsTest, TheInstalledTableSendsAndPostsFormLists) {
  server.Page("/corvalis_plus/p.php", "100 OK");
  InstallOnlineServices();
  char reply[16];
  ASSERT_EQ(OnlineServices().ServerGet("p.php", "", reply, 15), 1);
  EXPECT_STREQ(reply, "100 OK");
  FormList form;
  const FormField texts[] = {{"name", "a b"}};
  OnlineServices().FormData(form, std::span<const FormField>(texts), {});
  ASSERT_EQ(OnlineServices().ServerPost("p.php", form, reply, 3), 1);
  EXPECT_STREQ(reply, "100");
  EXPECT_EQ(server.Last().body, "name=a%20b");
  EXPECT_EQ(server.Last().query, CommonQuery());
}

TEST_F(ServerRequestsTest, QueryRoomsReadsTheRoomList) {
  std::string reply = "100 OK\ncount=2\nmax=40\n0:id=7\n1:id=9\n0:title=A\n5:id=3\n";
  // The handler reads the string by reference at each request, so assigning to it changes the next
  // answer without registering the page again.
  server.Page("/corvalis_plus/sr_query.php", [&](const httplib::Request&, httplib::Response& r) {
    r.set_content(reply, "text/plain");
  });
  std::vector<online::RoomRecord> rooms;
  int32_t total = -1;
  // "count" sets how many records there are and "max" gives the total. A line "n:key=value" goes
  // to record n, in any order; "5:id=3" lies beyond the two records and is dropped, which leaves
  // record 1 with a single field.
  ASSERT_TRUE(online::QueryRooms("sort=new&start=0&num=10", rooms, &total));
  EXPECT_EQ(server.Last().query, CommonQuery() + "&sort=new&start=0&num=10");
  ASSERT_EQ(rooms.size(), 2u);
  EXPECT_EQ(total, 40);
  EXPECT_EQ(rooms[0].Get("id"), "7");
  EXPECT_EQ(rooms[0].Get("title"), "A");
  EXPECT_EQ(rooms[1].Get("id"), "9");
  EXPECT_EQ(rooms[1].fields.size(), 1u);

  // A count no reply can describe is held to the limit.
  reply = "100 OK\ncount=2000000000\n";
  // The records are made from the count alone, as no field lines follow, and the total may be
  // null.
  ASSERT_TRUE(online::QueryRooms("", rooms, nullptr));
  EXPECT_EQ(rooms.size(), static_cast<size_t>(online::kMaxRoomsPerReply));

  // A failure shows the server's message; an empty reply shows nothing.
  reply = "300 closed for now\n";
  EXPECT_FALSE(online::QueryRooms("", rooms, &total));
  reply = "";
  EXPECT_FALSE(online::QueryRooms("", rooms, &total));
  // Two requests failed but only one box was shown. Its text is what follows the code in "300
  // closed for now".
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], std::string(SjisText("エラー")) + "|closed for now");
}

TEST_F(ServerRequestsTest, UploadFileSendsTheBytesAndReadsTheCode) {
  std::string reply = "100 stored\nfilename=f123\n";
  server.Page("/corvalis_plus/upload.php", [&](const httplib::Request&, httplib::Response& r) {
    r.set_content(reply, "text/plain");
  });
  const char bytes[] = "ROOM";
  online::FormData extra;
  extra.texts = {{"title", "t", 0}};
  std::string copy;
  // The copy receives the whole reply, code line included. The file travels as the part "data",
  // its kind as "name", and the extra texts as further parts beside them.
  ASSERT_TRUE(online::UploadFile("layout", bytes, 4, &copy, &extra));
  EXPECT_EQ(copy, reply);
  const SeenRequest seen = server.Last();
  ASSERT_EQ(seen.files.count("data"), 1u);
  EXPECT_EQ(seen.files.find("data")->second.content, "ROOM");
  EXPECT_EQ(seen.files.find("name")->second.content, "layout");
  EXPECT_EQ(seen.files.find("title")->second.content, "t");

  // Another code, an empty reply and one that doesn't start with a number all count as failures.
  // The copy and the extra fields are left out here.
  for (const char* failing : {"200 full", "", "abc"}) {
    reply = failing;
    EXPECT_FALSE(online::UploadFile("ss", bytes, 4)) << failing;
  }
}

// A download takes two steps: query.php names the size and the path, then the path is fetched and
// must supply that many bytes. Both handlers read their answers by reference, so each case can set
// its own pair.
TEST_F(ServerRequestsTest, DownloadsTakeExactlyTheAnnouncedBytes) {
  std::string query = "100 ok\nsize=5\npath=files/a.bin\n";
  std::string file = "HELLO";
  server.Page("/corvalis_plus/query.php", [&](const httplib::Request&, httplib::Response& r) {
    r.set_content(query, "text/plain");
  });
  server.Page("/corvalis_plus/files/a.bin", [&](const httplib::Request&, httplib::Response& r) {
    r.set_content(file, "application/octet-stream");
  });
  std::string visited;
  server.Page("/corvalis_plus/sr_visit.php",
              [&](const httplib::Request& request, httplib::Response& r) {
                visited = request.get_param_value("name");
                r.set_content("100 ok", "text/plain");
              });

  uint32_t size = 0;
  // Without a block to fill, only the size is asked for: the last request seen is still the query
  // with its form body, not a fetch of the file.
  ASSERT_TRUE(online::DownloadFile("room 1", nullptr, &size));
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(server.Last().body, "name=room%201");

  FileBlock bytes = online::DownloadRoom("room 1&x=2", &size);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(size, 5u);
  EXPECT_EQ(std::memcmp(bytes.get(), "HELLO", 6), 0);  // terminated in the extra byte
  // DownloadRoom also reports the visit. The name comes back whole, so its "&" and "=" were
  // escaped and did not split the query.
  EXPECT_EQ(visited, "room 1&x=2");

  struct Case {
    const char* what;
    std::string query, file;
    bool ok;
  } cases[] = {
      {"short file", "100 ok\nsize=5\npath=files/a.bin\n", "HEL", false},
      {"long file is cut", "100 ok\nsize=2\npath=files/a.bin\n", "HELLO", true},
      {"zero bytes", "100 ok\nsize=0\n", "", true},
      {"not found", "404 no such file\n", "", false},
      {"negative size", "100 ok\nsize=-4\npath=files/a.bin\n", "HELLO", false},
      {"huge size", "100 ok\nsize=2000000000\npath=files/a.bin\n", "HELLO", false},
      {"path off the server", "100 ok\nsize=5\npath=//198.51.100.7/a.bin\n", "HELLO", false},
  };
  // Three bytes for an announced five fail, while five for an announced two are cut to two. A size
  // of 0 succeeds without any path and still gives a block that isn't null.
  for (const Case& c : cases) {
    query = c.query;
    file = c.file;
    // A new block for each case, so one left from an earlier success can't hide a failure.
    FileBlock block;
    EXPECT_EQ(online::DownloadFile("x", &block, &size), c.ok) << c.what;
    EXPECT_EQ(static_cast<bool>(block), c.ok) << c.what;
  }
}

// The flag is sent as 1 or 0. A code other than 100 returns false and shows the server's text in a
// box; the success before it shows none, hence the count of one.
TEST_F(ServerRequestsTest, SetRoomFavoriteReportsTheServersAnswer) {
  std::string reply = "100 ok\n";
  server.Page("/corvalis_plus/sr_favorite.php", [&](const httplib::Request&, httplib::Response& r) {
    r.set_content(reply, "text/plain");
  });
  EXPECT_TRUE(online::SetRoomFavorite(12, true));
  EXPECT_EQ(server.Last().query, CommonQuery() + "&room=12&favorite=1");
  reply = "301 not yours\n";
  EXPECT_FALSE(online::SetRoomFavorite(12, false));
  EXPECT_EQ(server.Last().query, CommonQuery() + "&room=12&favorite=0");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], std::string(SjisText("エラー")) + "|not yours");
}

}  // namespace
