// The request record against loopback servers: GET with a bounded read, URL-encoded and multipart
// POST bodies byte for byte, https with a trusted and an untrusted certificate, connections kept
// between the requests of a record, time-outs and cancellation.
#include "online/http_request.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstring>
#include <fstream>
#include <thread>

#include "tests/online/loopback_server.h"

namespace {

using online::FormData;
using online::HttpRequest;

// The option is set on the null handle, so it belongs to no single session or request and outlives
// the test that sets it. ASSERT_TRUE in a void helper returns from the helper only: after a
// failure here the calling test still goes on.
void SetReceiveTimeout(DWORD milliseconds) {
  ASSERT_TRUE(InternetSetOptionA(nullptr, INTERNET_OPTION_RECEIVE_TIMEOUT, &milliseconds,
                                 sizeof(milliseconds)));
}

// GET of the page through the record and one read of at most `limit` bytes.
std::string GetThrough(HttpRequest& request, const std::string& url, DWORD limit) {
  // A failed open and a failed read come back as different marker texts, so a comparison in the
  // caller shows which step failed without a check of its own.
  if (!request.OpenUrl(url.c_str())) return "<failed>";
  // The buffer is one byte longer than what Read may fill: with a limit of 4 it has 5 bytes, Read
  // is told 4, and the resize to the count cuts off the rest.
  std::string reply(limit + 1, '\0');
  DWORD count = 0;
  if (!request.Read(&count, limit, reply.data())) return "<read failed>";
  EXPECT_LE(count, limit);
  reply.resize(count);
  return reply;
}

class HttpRequestTest : public ::testing::Test {
 protected:
  // The permission to send, the certificate file and the time-out are shared by the whole process,
  // so each test of the fixture sets them afresh and does not depend on what ran before it. The
  // permission matters because a cancellation also stops requests made later.
  void SetUp() override {
    InternetAllowRequests();
    InternetSetCaFile("");
    SetReceiveTimeout(5000);
  }
  // The record lives for this one call, so each Get starts without a connection from an earlier
  // one, and whatever the single read left over goes with the record.
  std::string Get(const std::string& url, DWORD limit) {
    HttpRequest request;
    return GetThrough(request, url, limit);
  }
  LoopbackServer server;
};

TEST_F(HttpRequestTest, OneReadTakesAtMostTheLimit) {
  server.Page("/ten", "0123456789");
  // 4 << 20 is 4,194,304 bytes. A read limited to 100 therefore has to return while nearly all of
  // the reply is still to come.
  server.Page("/big", std::string(4 << 20, 'x'));
  struct Case {
    const char* page;
    DWORD limit;
    std::string expected;
  } cases[] = {
      {"ten", 4, "0123"},
      {"ten", 10, "0123456789"},
      {"ten", 64, "0123456789"},
      {"big", 100, std::string(100, 'x')},
  };
  // The base address ends in a slash: the page registered as "/ten" is asked for as "ten".
  for (const Case& c : cases)
    EXPECT_EQ(Get(server.Base() + c.page, c.limit), c.expected) << c.page << " " << c.limit;
}

TEST_F(HttpRequestTest, ReadWithoutBufferReportsWhatIsAvailable) {
  server.Page("/ten", "0123456789");
  HttpRequest request;
  ASSERT_TRUE(request.OpenUrl((server.Base() + "ten").c_str()));
  DWORD count = 0;
  // With no buffer nothing is copied, and the count tells how much could be read now. How much of
  // the ten bytes has arrived by then is not fixed, so any count from 1 to 10 passes.
  ASSERT_TRUE(request.Read(&count, 0, nullptr));
  EXPECT_GT(count, 0u);
  EXPECT_LE(count, 10u);
  EXPECT_EQ(request.StatusCode(), 200u);
}

// The length header comes back as its text; a reply sent in chunks has none.
TEST_F(HttpRequestTest, TheContentLengthIsQueriedAsText) {
  server.Page("/sized", std::string(5000, 'x'));
  server.Page("/chunked", [](const httplib::Request&, httplib::Response& response) {
    response.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
      sink.write("abc", 3);
      sink.done();
      return true;
    });
  });
  HttpRequest request;
  ASSERT_TRUE(request.OpenUrl((server.Base() + "sized").c_str()));
  char text[128] = {};
  // "5000" needs four characters and a closing zero, so a buffer of 4 is one byte short. The
  // length goes in as the buffer's size and comes back changed, which is why it is set again
  // before each query.
  DWORD length = 4;
  EXPECT_FALSE(HttpQueryInfoA(request.request, HTTP_QUERY_CONTENT_LENGTH, text, &length, nullptr));
  EXPECT_EQ(InternetGetLastError(), ERROR_INSUFFICIENT_BUFFER_INTERNET);
  // On failure the length counts the closing zero (5); after the successful query below it leaves
  // it out (4).
  EXPECT_EQ(length, 5u);
  length = sizeof(text);
  ASSERT_TRUE(HttpQueryInfoA(request.request, HTTP_QUERY_CONTENT_LENGTH, text, &length, nullptr));
  EXPECT_STREQ(text, "5000");
  EXPECT_EQ(length, 4u);

  // Opening another address through the same record replaces its request, so the handle is taken
  // from the record again for the query below.
  ASSERT_TRUE(request.OpenUrl((server.Base() + "chunked").c_str()));
  length = sizeof(text);
  EXPECT_FALSE(HttpQueryInfoA(request.request, HTTP_QUERY_CONTENT_LENGTH, text, &length, nullptr));
  EXPECT_EQ(InternetGetLastError(), ERROR_HTTP_HEADER_NOT_FOUND);
}

TEST_F(HttpRequestTest, TextFieldsGoOutUrlEncoded) {
  server.Page("/post", "ok");
  const char* japanese = "\x93\xfa\x96\x7b";  // two double-byte characters
  FormData form;
  // The first pair holds the characters that matter to the encoding: the space must become %20 and
  // not a plus, and the & must become %26 or it would split the field in two, while ~ and ! stay
  // as they are. Text outside ASCII is escaped byte by byte, with no conversion to another
  // encoding.
  form.texts = {{"a b", "x&y~!", 0}, {"name", japanese, 0}, {"kana", "\xb1", 0}};
  HttpRequest request;
  ASSERT_TRUE(request.PostForm((server.Base() + "post?q=1").c_str(), form));
  const SeenRequest seen = server.Last();
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.query, "q=1");
  EXPECT_EQ(seen.body, "a%20b=x%26y~!&name=%93%FA%96%7B&kana=%B1");
  EXPECT_EQ(seen.Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(seen.Header("Accept-Language"), "ja-JP");
  EXPECT_EQ(seen.Header("Cache-Control"), "no-cache");
  EXPECT_EQ(seen.Header("Accept"), "*/*");
}

// Even with no fields the request states its type and a length of 0.
TEST_F(HttpRequestTest, AnEmptyFormIsAnEmptyUrlEncodedBody) {
  server.Page("/post", "ok");
  HttpRequest request;
  ASSERT_TRUE(request.PostForm((server.Base() + "post").c_str(), FormData{}));
  EXPECT_EQ(server.Last().body, "");
  EXPECT_EQ(server.Last().Header("Content-Length"), "0");
  EXPECT_EQ(server.Last().Header("Content-Type"), "application/x-www-form-urlencoded");
}

// A header's value in a raw request head.
std::string HeaderOf(const std::string& head, const std::string& name) {
  // The search begins with the line break before the name, so a name inside another header's value
  // is not taken. The 4 added below covers that CR LF and the colon with its space. The value ends
  // at the next CR LF, so the head passed in must still have the one after its last header.
  const size_t at = head.find("\r\n" + name + ": ");
  if (at == std::string::npos) return {};
  const size_t start = at + name.size() + 4;
  return head.substr(start, head.find("\r\n", start) - start);
}

TEST_F(HttpRequestTest, OneFileFieldMakesTheWholeFormMultipart) {
  RawServer raw("100 ok");
  const char* tmp = std::getenv("TMPDIR");
  const std::string diskPath = std::string(tmp ? tmp : "/tmp") + "/upload.bin";
  std::ofstream(diskPath, std::ios::binary) << "DISK\r\nBYTES";
  // The form gets the path as a Windows program writes it, with a drive letter and backslashes.
  // The same text is expected back as the part's file name, while the content must come from the
  // file written above.
  std::string gamePath = "Z:" + diskPath;
  std::replace(gamePath.begin(), gamePath.end(), '/', '\\');
  // The leading zero byte shows that the content is taken by its size and not as a C string.
  static const uint8_t memory[] = {0, 1, 2, 0xFF};
  FormData form;
  form.texts = {{"comment", "a b&c", 0}, {"secret", "0", 0}};
  // A size of 0 marks the second file's pointer as a path to read from; the first is sent straight
  // from memory with the size given.
  form.files = {{"data", memory, sizeof(memory)}, {"ss", gamePath.c_str(), 0}};

  HttpRequest request;
  ASSERT_TRUE(request.PostForm(
      ("http://127.0.0.1:" + std::to_string(raw.Port()) + "/upload").c_str(), form));
  DWORD count = 0;
  char reply[16] = {};
  ASSERT_TRUE(request.Read(&count, 15, reply));
  EXPECT_STREQ(reply, "100 ok");

  const std::string seen = raw.Request();
  const size_t headEnd = seen.find("\r\n\r\n");
  ASSERT_NE(headEnd, std::string::npos);
  // Two bytes of the blank line stay with the head, so that HeaderOf finds the end of the last
  // header too.
  const std::string head = seen.substr(0, headEnd + 2);
  const std::string body = seen.substr(headEnd + 4);
  EXPECT_EQ(head.substr(0, head.find("\r\n")), "POST /upload HTTP/1.1");
  const std::string type = HeaderOf(head, "Content-Type");
  const std::string prefix = "multipart/form-data; boundary=";
  ASSERT_EQ(type.substr(0, prefix.size()), prefix);
  const std::string boundary = type.substr(prefix.size());
  // 39 characters: 27 dashes and 12 more that are not checked, as the expected body is built from
  // the boundary received.
  ASSERT_EQ(boundary.size(), 39u);
  EXPECT_EQ(boundary.substr(0, 27), std::string(27, '-'));

  char address[32];
  // A field sent from memory has no path, so its address in upper-case hex, without 0x, stands as
  // the file name.
  std::snprintf(address, sizeof(address), "%" PRIxPTR, reinterpret_cast<uintptr_t>(memory));
  // The file parts come before the text parts, although the form's texts were filled in first. The
  // memory bytes need their explicit length of 4, or the string would end at the first zero.
  const std::string expected =
      "--" + boundary + "\r\nContent-Disposition: form-data; name=\"data\"; filename=\"" + address +
      "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + std::string("\0\1\2\xFF", 4) +
      "\r\n" + "--" + boundary + "\r\nContent-Disposition: form-data; name=\"ss\"; filename=\"" +
      gamePath + "\"\r\nContent-Type: application/octet-stream\r\n\r\nDISK\r\nBYTES\r\n" + "--" +
      boundary + "\r\nContent-Disposition: form-data; name=\"comment\"\r\n\r\na b&c\r\n" + "--" +
      boundary + "\r\nContent-Disposition: form-data; name=\"secret\"\r\n\r\n0\r\n" + "--" +
      boundary + "--\r\n";
  EXPECT_EQ(body, expected);
  EXPECT_EQ(HeaderOf(head, "Content-Length"), std::to_string(expected.size()));
  // A second search, started just past the first hit, must find nothing: the length is sent only
  // once.
  EXPECT_EQ(head.find("Content-Length", head.find("Content-Length") + 1), std::string::npos);
  // 2 dashes, the 39 of the boundary, 2 dashes and CR LF make 45.
  EXPECT_EQ(("--" + boundary + "--\r\n").size(), 45u);
}

TEST_F(HttpRequestTest, AMissingFileFailsBeforeAnythingIsSent) {
  server.Page("/upload", "100 ok");
  FormData form;
  form.files = {{"ss", "Z:\\no\\such\\file.png", 0}};
  HttpRequest request;
  EXPECT_FALSE(request.PostForm((server.Base() + "upload").c_str(), form));
  EXPECT_EQ(server.Count(), 0);
}

TEST_F(HttpRequestTest, CrackUrlSplitsTheAddress) {
  HttpRequest request;
  // The path comes back with its ".." resolved, /a/x/../b.php as /a/b.php, and the query stays
  // apart from it with its question mark.
  ASSERT_TRUE(request.CrackUrl("https://who:pw@127.0.0.1:8443/a/x/../b.php?k=v&l=2"));
  EXPECT_EQ(request.urlParts.scheme, INTERNET_SCHEME_HTTPS);
  EXPECT_EQ(request.urlParts.port, 8443);
  EXPECT_STREQ(request.urlParts.host, "127.0.0.1");
  EXPECT_STREQ(request.urlParts.user, "who");
  EXPECT_STREQ(request.urlParts.password, "pw");
  EXPECT_STREQ(request.urlParts.path, "/a/b.php");
  EXPECT_STREQ(request.urlParts.extra, "?k=v&l=2");
  ASSERT_TRUE(request.CrackUrl("http://127.0.0.1/"));
  EXPECT_EQ(request.urlParts.port, 80);
  // An address too long for the record is refused, not cut short.
  EXPECT_FALSE(request.CrackUrl(("http://127.0.0.1/" + std::string(3000, 'p')).c_str()));
}

TEST_F(HttpRequestTest, TheStatusHandlerOfTheRecordHearsItsReply) {
  server.Page("/ten", "0123456789");
  // Declared before the record, so it outlives the handler that appends to it by reference.
  std::vector<DWORD> heard;
  HttpRequest request;
  request.statusHandler = [&](HINTERNET, DWORD_PTR, DWORD status, void*, DWORD) {
    heard.push_back(status);
  };
  ASSERT_TRUE(request.OpenUrl((server.Base() + "ten").c_str()));
  EXPECT_EQ(heard, std::vector<DWORD>{INTERNET_STATUS_RESPONSE_RECEIVED});
}

TEST(HttpsTest, OnlyATrustedCertificateIsAccepted) {
  InternetAllowRequests();
  LoopbackServer server(true);
  server.Page("/hello", "secure");
  const std::string url = server.Base() + "hello";
  // Each call makes its own record. A record kept across the calls could reuse a connection
  // accepted under the previous certificate file, and the change would not be tested.
  auto get = [&] {
    HttpRequest request;
    char reply[16] = {};
    DWORD count = 0;
    if (!request.OpenUrl(url.c_str()) || !request.Read(&count, 15, reply))
      return std::string("<failed>");
    return std::string(reply, count);
  };
  InternetSetCaFile(LoopbackServer::TlsFiles().certificate.c_str());
  EXPECT_EQ(get(), "secure");
  InternetSetCaFile(LoopbackServer::TlsFiles().otherCertificate.c_str());
  EXPECT_EQ(get(), "<failed>");
  EXPECT_EQ(InternetGetLastError(), ERROR_INTERNET_SECURE_FAILURE);
  InternetSetCaFile("");
  EXPECT_EQ(get(), "<failed>");

  // A POST to an https address goes out over TLS too.
  InternetSetCaFile(LoopbackServer::TlsFiles().certificate.c_str());
  HttpRequest post;
  FormData form;
  form.texts = {{"k", "v", 0}};
  ASSERT_TRUE(post.PostForm(url.c_str(), form));
  EXPECT_EQ(server.Last().body, "k=v");
  InternetSetCaFile("");
}

// The requests of one record go out on the connection the last finished one left open, in the clear
// and over TLS; a reply left unread takes its connection with it, and another record has its own.
TEST(ConnectionTest, RequestsThroughOneRecordShareItsConnection) {
  InternetAllowRequests();
  for (const bool tls : {false, true}) {
    // A new server for each pass starts its request and connection counts from zero.
    LoopbackServer server(tls);
    server.Page("/a", "first");
    server.Page("/b", "second");
    server.Page("/big", std::string(4 << 20, 'x'));
    InternetSetCaFile(tls ? LoopbackServer::TlsFiles().certificate.c_str() : "");
    HttpRequest request;
    EXPECT_EQ(GetThrough(request, server.Base() + "a", 64), "first") << tls;
    EXPECT_EQ(GetThrough(request, server.Base() + "b", 64), "second") << tls;
    FormData form;
    form.texts = {{"k", "v", 0}};
    ASSERT_TRUE(request.PostForm((server.Base() + "a").c_str(), form)) << tls;
    DWORD count = 0;
    char reply[16] = {};
    ASSERT_TRUE(request.Read(&count, 15, reply)) << tls;
    EXPECT_STREQ(reply, "first");
    EXPECT_EQ(server.Count(), 3) << tls;
    // Three requests over one connection: each reply before the next request was read to its end.
    EXPECT_EQ(server.Connections(), 1) << tls;

    // This request still goes out on the first connection, but only 100 bytes of its reply are
    // read. The rest would stand in front of the next reply, so the request after it needs a
    // second connection.
    EXPECT_EQ(GetThrough(request, server.Base() + "big", 100), std::string(100, 'x')) << tls;
    EXPECT_EQ(GetThrough(request, server.Base() + "a", 64), "first") << tls;
    EXPECT_EQ(server.Connections(), 2) << tls;

    HttpRequest other;
    EXPECT_EQ(GetThrough(other, server.Base() + "b", 64), "second") << tls;
    EXPECT_EQ(server.Connections(), 3) << tls;
  }
  InternetSetCaFile("");
}

// Requests open at the same time on one session move on together; each keeps its own reply.
TEST(ConnectionTest, RequestsOpenAtOnceOnOneSessionKeepTheirOwnReplies) {
  InternetAllowRequests();
  InternetSetCaFile("");
  LoopbackServer server;
  const std::string big(1 << 20, 'x');
  server.Page("/big", big);
  server.Page("/a", "first");
  HINTERNET session = InternetOpenA(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  auto open = [&](const char* page) {
    return InternetOpenUrlA(session, (server.Base() + page).c_str(), nullptr, 0, 0, 0);
  };
  // The large reply is opened first and left unread while the small one is read to its end, so
  // neither may block the other or mix into it.
  HINTERNET bigRequest = open("big");
  HINTERNET smallRequest = open("a");
  ASSERT_TRUE(bigRequest && smallRequest);
  std::string chunk(1 << 16, '\0');
  DWORD read = 0;
  ASSERT_TRUE(InternetReadFile(smallRequest, chunk.data(), 64, &read));
  EXPECT_EQ(chunk.substr(0, read), "first");
  std::string whole;
  const DWORD chunkSize = static_cast<DWORD>(chunk.size());
  // The loop ends on a failed read as well as at the end of the reply; the comparison below tells
  // the two apart, since a broken read leaves the text short.
  while (InternetReadFile(bigRequest, chunk.data(), chunkSize, &read) && read > 0) {
    whole.append(chunk, 0, read);
  }
  EXPECT_EQ(whole, big);
  // The requests are closed before the session they were opened on.
  for (HINTERNET handle : {smallRequest, bigRequest, session}) InternetCloseHandle(handle);
}

TEST(SilenceTest, AServerThatNeverAnswersTimesOut) {
  InternetAllowRequests();
  SilentServer silent;
  // The wait of 300 ms is far below the 5 seconds allowed, which leaves room for a slow machine.
  SetReceiveTimeout(300);
  const auto start = std::chrono::steady_clock::now();
  HttpRequest request;
  EXPECT_FALSE(
      request.OpenUrl(("http://127.0.0.1:" + std::to_string(silent.Port()) + "/x").c_str()));
  EXPECT_EQ(InternetGetLastError(), ERROR_INTERNET_TIMEOUT);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  SetReceiveTimeout(30000);
}

TEST(SilenceTest, ClosingTheProgramCancelsARequestInProgressAndLaterOnes) {
  InternetAllowRequests();
  SilentServer silent;
  // A time-out of 60 seconds cannot be what ends the request within the 5 seconds checked below;
  // only the cancellation can.
  SetReceiveTimeout(60000);
  const std::string url = "http://127.0.0.1:" + std::to_string(silent.Port()) + "/x";
  // OpenUrl blocks this thread, so the cancellation has to come from another one. The checks
  // before the join are EXPECTs for a reason: an ASSERT would return with the thread still
  // joinable, and its destructor would end the program.
  std::thread closer([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    InternetCancelRequests();
  });
  const auto start = std::chrono::steady_clock::now();
  HttpRequest request;
  EXPECT_FALSE(request.OpenUrl(url.c_str()));
  EXPECT_EQ(InternetGetLastError(), ERROR_INTERNET_OPERATION_CANCELLED);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  closer.join();

  // The cancellation outlasts the request it interrupted: a new record is refused as well, until
  // requests are allowed again. Without that call the tests run afterwards in this process could
  // not count on sending anything.
  HttpRequest later;
  EXPECT_FALSE(later.OpenUrl(url.c_str()));
  EXPECT_EQ(InternetGetLastError(), ERROR_INTERNET_OPERATION_CANCELLED);
  InternetAllowRequests();
  SetReceiveTimeout(30000);
}

}  // namespace
