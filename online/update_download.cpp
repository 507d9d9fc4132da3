// The download thread's steps: the sizes first (so that the bar shows the whole), then each file
// streamed to disk in reads of the size the first data came in, the text refreshed at most about
// ten times a second and the bar on every read.
#include "online/update_download.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "core/log.h"
#include "core/system_report.h"
#include "online/http_request.h"
#include "online/update_folder.h"
#include "online/update_reply.h"
#include "platform/fs/file.h"
#include "platform/text/sjis_text.h"

namespace online {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int64_t kLargestFile = int64_t{1} << 48;
constexpr auto kPauseBeforeData = std::chrono::milliseconds(100);
constexpr auto kPauseBeforeEnd = std::chrono::seconds(1);
constexpr auto kTextInterval = std::chrono::milliseconds(99);
constexpr DWORD kLengthBufferSize = 128;

struct Announced {
  std::string url;
  int64_t size = 0;
};

std::string Formatted(const char* sjisFormat, const std::string& subject) {
  std::vector<char> text(std::string_view(sjisFormat).size() + subject.size() + 1);
  std::snprintf(text.data(), text.size(), sjisFormat, subject.c_str());
  return text.data();
}

std::string CreationFailure(const std::string& path) {
  return Formatted(SjisText("%s の作成に失敗しました。\nアップデートを中断します。"), path);
}

std::string DownloadFailure(const std::string& url) {
  return Formatted(
      SjisText("%s のダウンロードでエラーが発生しました。\nアップデートを中断します。"), url);
}

bool ReplyIsGood(const HttpRequest& request) {
  const DWORD status = request.StatusCode();
  return status >= 200 && status <= 299;
}

void LogConnectFailure(const HttpRequest& request, const std::string& url) {
  const DWORD status = request.StatusCode();
  LogPrintf("Connect failed(%d) : %s",
            static_cast<int>(status != 0 ? status : InternetGetLastError()), url.c_str());
}

// Every file's size from its reply head, in order; false (logged) when one cannot be had.
bool AskSizes(HttpRequest& request, const UpdateDownload& owner,
              const std::vector<std::string>& urls, std::vector<Announced>* files, int64_t* total) {
  *total = 0;
  for (const std::string& url : urls) {
    char text[kLengthBufferSize] = {};
    DWORD length = sizeof(text) - 1;
    const bool opened = request.OpenUrl(url.c_str()) && ReplyIsGood(request);
    const int64_t size =
        opened && HttpQueryInfoA(request.request, HTTP_QUERY_CONTENT_LENGTH, text, &length, nullptr)
            ? ReadContentLength(text)
            : -1;
    if (size < 0 || *total + size > kLargestFile) {
      if (!owner.Cancelled()) LogConnectFailure(request, url);
      return false;
    }
    *total += size;
    files->push_back({url, size});
    request.CloseRequest();
  }
  return true;
}

// One download in progress: the counters of this file and of all files, and the read buffer,
// which only grows from file to file.
class Fetch {
 public:
  Fetch(HttpRequest& request, UpdateDownloadSink& sink, const UpdateDownload& owner, int64_t total)
      : request_(request), sink_(sink), owner_(owner), total_(total) {}

  // False when a failure was reported (the download is over).
  bool File(const Announced& file, const std::string& folder);

 private:
  bool Stream(const Announced& file, platform::File& out, const std::string& name,
              const std::string& path);
  void Show(const std::string& name, int64_t size, bool now);
  bool Failed(const std::string& message) {
    LogPrintf("%s", message.c_str());
    sink_.Fail(message);
    return false;
  }

  HttpRequest& request_;
  UpdateDownloadSink& sink_;
  const UpdateDownload& owner_;
  int64_t total_;
  int64_t allWritten_ = 0;
  int64_t fileWritten_ = 0;
  std::vector<char> buffer_;
  Clock::time_point lastText_{};
};

bool Fetch::File(const Announced& file, const std::string& folder) {
  const std::string name(UrlFileName(file.url));
  const std::string path = folder + name;
  platform::File out;
  if (folder.empty() || !IsUpdateFileName(name) ||
      !out.Open(path, platform::File::Access::Write, platform::File::Disposition::ReplacePrivate)) {
    return Failed(CreationFailure(path));
  }
  if (!request_.OpenUrl(file.url.c_str()) || !ReplyIsGood(request_)) {
    if (owner_.Cancelled()) return true;
    return Failed(DownloadFailure(file.url));
  }
  const bool whole = Stream(file, out, name, path);
  request_.CloseRequest();
  return whole;
}

bool Fetch::Stream(const Announced& file, platform::File& out, const std::string& name,
                   const std::string& path) {
  std::this_thread::sleep_for(kPauseBeforeData);
  DWORD available = 0;
  if (!request_.Read(&available, 0, nullptr)) {
    if (owner_.Cancelled()) return true;
    return Failed(DownloadFailure(file.url));
  }
  // A reply with nothing yet to read still needs room for the read that finds its end.
  if (buffer_.size() < std::max<DWORD>(available, 1)) buffer_.resize(std::max<DWORD>(available, 1));
  fileWritten_ = 0;
  DWORD read = 1;
  while (!owner_.Cancelled()) {
    Show(name, file.size, read == 0);
    if (read == 0) break;
    if (!request_.Read(&read, static_cast<DWORD>(buffer_.size()), buffer_.data())) {
      if (owner_.Cancelled()) return true;
      return Failed(DownloadFailure(file.url));
    }
    uint32_t written = 0;
    if (read > 0 && (!out.Write(buffer_.data(), read, &written) || written != read))
      return Failed(CreationFailure(path));
    fileWritten_ += written;
    allWritten_ += written;
    // A reply longer than its announced size is not the file the server named.
    if (fileWritten_ > file.size) return Failed(DownloadFailure(file.url));
  }
  if (!owner_.Cancelled() && fileWritten_ != file.size) return Failed(DownloadFailure(file.url));
  return true;
}

void Fetch::Show(const std::string& name, int64_t size, bool now) {
  const int32_t permille =
      total_ == 0 ? 1000
                  : static_cast<int32_t>(std::min<int64_t>(allWritten_ * 1000 / total_, 1000));
  const Clock::time_point time = Clock::now();
  if (now || time - lastText_ > kTextInterval) {
    lastText_ = time;
    // The size texts share one buffer: the first is copied before the second is made.
    const std::string written = FormatByteSize(static_cast<uint64_t>(fileWritten_));
    const std::string whole = FormatByteSize(static_cast<uint64_t>(size));
    char text[1024];
    std::snprintf(text, sizeof(text),
                  SjisText("%s をダウンロードしています(%s/%s)\n%d.%01d%% 完了しました。"),
                  name.c_str(), written.c_str(), whole.c_str(), permille / 10, permille % 10);
    sink_.ShowText(text);
  }
  sink_.ShowProgress(permille);
}

}  // namespace

int64_t ReadContentLength(const char* text) {
  if (text == nullptr || *text == '\0') return -1;
  int64_t value = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9') return -1;
    value = value * 10 + (*c - '0');
    if (value > kLargestFile) return -1;
  }
  return value;
}

void UpdateDownload::Run(UpdateDownloadSink& sink) {
  HttpRequest request(&cancel_);
  std::vector<Announced> files;
  int64_t total = 0;
  if (!request.Open() || files_.empty() || !AskSizes(request, *this, files_, &files, &total)) {
    sink.End(kDownloadStopped);
    return;
  }
  const std::string folder = UpdateFolder();
  Fetch fetch(request, sink, *this, total);
  for (const Announced& file : files) {
    if (Cancelled()) break;
    if (!fetch.File(file, folder)) return;
  }
  request.Close();
  if (Cancelled()) {
    DeleteUpdateFiles();
    sink.End(kDownloadStopped);
    return;
  }
  std::this_thread::sleep_for(kPauseBeforeEnd);
  sink.End(kDownloadDone);
}

}  // namespace online
