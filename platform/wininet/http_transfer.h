// One HTTP exchange on libcurl, driven step by step so that the caller decides how much of the
// reply is taken: the request goes out, the head comes back, and body bytes are pulled on demand.
// The exchanges of one session share its connections.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/types.h"

struct CurlLibrary;

struct TransferOptions {
  std::string url;
  std::string verb = "GET";
  std::vector<std::string> headers;  // "Name: value"
  std::string user;
  std::string password;
  bool hasBody = false;
  std::string body;
  long connectTimeoutMs = 15000;
  long receiveTimeoutMs = 30000;
  std::string caFile;
  // When set and raised, the exchange ends at its next step as cancelled.
  const std::atomic<bool>* stop = nullptr;
};

// The connections of one session: a libcurl multi handle that outlives each exchange, so that the
// next request to the same server goes out on the connection the last finished one left open. The
// exchanges on it take turns, whichever thread they run on.
class CConnectionPool {
 public:
  CConnectionPool();
  ~CConnectionPool();
  CConnectionPool(const CConnectionPool&) = delete;
  CConnectionPool& operator=(const CConnectionPool&) = delete;

  // The library's table; only while Multi() is set.
  const CurlLibrary& Curl() const { return *curl_; }
  void* Multi() const { return multi_; }
  std::mutex& Turn() { return turn_; }

 private:
  const CurlLibrary* curl_;
  void* multi_ = nullptr;
  std::mutex turn_;
};

class CHttpTransfer {
 public:
  CHttpTransfer(TransferOptions options, std::shared_ptr<CConnectionPool> pool);
  ~CHttpTransfer();
  CHttpTransfer(const CHttpTransfer&) = delete;
  CHttpTransfer& operator=(const CHttpTransfer&) = delete;

  // Sends the request and waits for the final reply's head; false with the error number set.
  bool Start();
  // Up to `size` bytes of the body, waiting until that many have come or the reply ended.
  bool Read(void* buffer, uint32_t size, uint32_t* read);
  // Waits for some body bytes (or the end) and reports how many are held.
  bool Available(uint32_t* available);
  long Status() const { return status_; }
  // The final head's Content-Length as sent (trimmed); empty when it had none.
  const std::string& ContentLength() const { return contentLength_; }
  DWORD Error() const { return error_; }

  // libcurl's callbacks, public for the C trampolines.
  size_t OnBody(const char* data, size_t size);
  void OnHeaderLine(const char* data, size_t size);
  bool OnProgress(int64_t uploaded);
  void OnConnected();

 private:
  enum class Until { Head, Want };
  bool Pump(Until until);
  bool Reached(Until until) const;
  bool Stopped() const;
  void Resume(size_t want);
  void CollectFinished();
  void NoteHeaderLine(std::string_view line);

  TransferOptions options_;
  std::shared_ptr<CConnectionPool> pool_;
  void* easy_ = nullptr;
  void* headerList_ = nullptr;
  std::string pending_;  // body bytes received and not yet read
  size_t want_ = 0;      // the body callback takes bytes while fewer than this are pending
  bool paused_ = false;
  bool headDone_ = false;
  bool finished_ = false;
  bool connected_ = false;
  int result_ = 0;
  long status_ = 0;
  std::string contentLength_;
  DWORD error_ = 0;
  int64_t uploaded_ = 0;
  std::chrono::steady_clock::time_point lastActivity_;
};

// Process-wide state of the layer: time-outs, the CA file, the closing flag.
struct InternetDefaults {
  long connectTimeoutMs = 15000;
  long receiveTimeoutMs = 30000;
  std::string caFile;
  const std::atomic<bool>* stop = nullptr;  // a session's own; never a process default
};
InternetDefaults CurrentInternetDefaults();
void SetDefaultTimeout(DWORD option, long milliseconds);
bool InternetRequestsCancelled();
