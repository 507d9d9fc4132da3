// The update's download: 64 MiB from a loopback server through the download thread's steps (sizes
// asked first, then the file streamed to the update folder with its progress texts) up to the last
// byte written, against a bare read loop of the same reply into a file. Both use the same internet
// layer and the read size the first data came in. Prints both times and the ratio, judged without
// the download's size request and its pause before the first read.
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "online/http_request.h"
#include "online/update_download.h"
#include "online/update_folder.h"
#include "platform/fs/file.h"
#include "platform/wininet/wininet.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kFileSize = size_t{64} << 20;

// Notes when the bar first reaches its end: the last byte is written by then.
class TimingSink : public online::UpdateDownloadSink {
 public:
  void ShowText(const std::string&) override {}
  void ShowProgress(int32_t permille) override {
    if (permille == 1000 && !done) {
      done = true;
      finished = Clock::now();
    }
  }
  void Fail(const std::string& message) override {
    std::fprintf(stderr, "download failed: %s\n", message.c_str());
    std::exit(1);
  }
  void End(int32_t) override {}
  bool done = false;
  Clock::time_point finished;
};

double ThroughDownload(const std::string& url) {
  online::UpdateDownload download({url});
  TimingSink sink;
  const Clock::time_point start = Clock::now();
  download.Run(sink);
  return std::chrono::duration<double>(sink.finished - start).count();
}

// The first step alone: the reply's head for its Content-Length, the request closed after it.
double SizeOnly(const std::string& url) {
  const Clock::time_point start = Clock::now();
  online::HttpRequest request;
  char text[128] = {};
  DWORD length = sizeof(text) - 1;
  if (!request.Open() || !request.OpenUrl(url.c_str()) ||
      !HttpQueryInfoA(request.request, HTTP_QUERY_CONTENT_LENGTH, text, &length, nullptr))
    std::exit(1);
  request.CloseRequest();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double BareLoop(const std::string& url, const std::string& path) {
  const Clock::time_point start = Clock::now();
  online::HttpRequest request;
  platform::File out;
  if (!request.Open() || !request.OpenUrl(url.c_str()) ||
      !out.Open(path, platform::File::Access::Write, platform::File::Disposition::CreateAlways))
    std::exit(1);
  DWORD available = 0;
  request.Read(&available, 0, nullptr);
  std::vector<char> buffer(std::max<DWORD>(available, 1));
  DWORD read = 0;
  size_t total = 0;
  while (
      InternetReadFile(request.request, buffer.data(), static_cast<DWORD>(buffer.size()), &read) &&
      read > 0) {
    out.Write(buffer.data(), read, nullptr);
    total += read;
  }
  if (total != kFileSize) std::exit(1);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main() {
  const std::string temp = std::filesystem::temp_directory_path() / "update_download_bench";
  std::filesystem::create_directories(temp);
  setenv("TMPDIR", temp.c_str(), 1);
  InternetAllowRequests();
  const std::string body(kFileSize, 'u');
  httplib::Server server;
  server.Get("/setup.bin", [&body](const httplib::Request&, httplib::Response& response) {
    // Streamed from the one buffer, so that the server's own copying stays out of the figures.
    response.set_content_provider(body.size(), "application/octet-stream",
                                  [&body](size_t offset, size_t length, httplib::DataSink& sink) {
                                    sink.write(body.data() + offset,
                                               std::min<size_t>(length, size_t{1} << 20));
                                    return true;
                                  });
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&server] { server.listen_after_bind(); });
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/setup.bin";
  const std::string barePath = online::UpdateFolder() + "bare.bin";

  double through = 1e9, bare = 1e9, size = 1e9;
  for (int round = 0; round < 12; ++round) {
    through = std::min(through, ThroughDownload(url));
    bare = std::min(bare, BareLoop(url, barePath));
    size = std::min(size, SizeOnly(url));
  }
  std::printf(
      "download thread: %.3f s, bare loop: %.3f s, ratio %.2f with the size request and the "
      "100 ms pause before the first read, reported\n",
      through, bare, through / bare);
  // The size request and the pause are the download's own steps, which the bare loop has not: the
  // judged figure leaves them out.
  std::printf(
      "download thread less its size request, %.3f s, and the pause / bare loop: %.2f "
      "(goal at most 1.2)\n",
      size, (through - size - 0.1) / bare);
  online::DeleteUpdateFiles();
  server.stop();
  serving.join();
  return 0;
}
