// The libcurl side of a request: a transfer on its session's multi handle, paused whenever the
// caller holds enough reply bytes, failed on silence longer than the receive time-out or on cancel.
#include "platform/wininet/http_transfer.h"

#include <atomic>
#include <cctype>
#include <cstring>

#include "platform/wininet/curl_library.h"
#include "platform/wininet/wininet.h"

namespace {

// Drives HTTP exchanges from the calling thread: Start, Read and Available each loop in Pump until
// what they wait for has come. Start sets up the easy handle and pumps for the reply's head; the
// other two set want_ and pump for body bytes. While libcurl runs, the trampolines lead back into
// the transfer, where the callbacks fill pending_ and set the flags that Pump tests. Each of the
// three holds the pool's mutex while it works on the multi handle, so exchanges that share a pool
// go one at a time.
std::mutex defaultsMutex;
// A session copies these when it opens, so a later change reaches only sessions opened after it.
InternetDefaults defaults;
// Atomic because Pump and the progress callback read it without taking defaultsMutex.
std::atomic<bool> cancelled{false};

// The header keeps libcurl's handles as void pointers, so that it need not include libcurl's own
// header.
CURL* Easy(void* p) { return static_cast<CURL*>(p); }
CURLM* MultiOf(void* p) { return static_cast<CURLM*>(p); }

// OnBody's result goes back unchanged, since it may be the pause code rather than a byte count.
size_t BodyTrampoline(char* data, size_t size, size_t count, void* self) {
  return static_cast<CHttpTransfer*>(self)->OnBody(data, size * count);
}

// Any count other than the full size would make libcurl fail the transfer.
size_t HeaderTrampoline(char* data, size_t size, size_t count, void* self) {
  static_cast<CHttpTransfer*>(self)->OnHeaderLine(data, size * count);
  return size * count;
}

// A non-zero result makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK, which ErrorOf
// turns into the cancelled error.
int ProgressTrampoline(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
  return static_cast<CHttpTransfer*>(self)->OnProgress(uploaded) ? 0 : 1;
}

// libcurl calls this once a connection is ready, new or reused, and before the request is sent on
// it.
int ConnectedTrampoline(void* self, char*, char*, int, int) {
  static_cast<CHttpTransfer*>(self)->OnConnected();
  return CURL_PREREQFUNC_OK;
}

// A time-out code here comes from the connect limit, as no total limit is set; codes without a
// closer match count as an aborted connection.
DWORD ErrorOf(CURLcode code) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return ERROR_INTERNET_TIMEOUT;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT: return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_URL_MALFORMAT: return ERROR_INTERNET_INVALID_URL;
    case CURLE_UNSUPPORTED_PROTOCOL: return ERROR_INTERNET_UNRECOGNIZED_SCHEME;
    case CURLE_ABORTED_BY_CALLBACK: return ERROR_INTERNET_OPERATION_CANCELLED;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR: return ERROR_INTERNET_SECURE_FAILURE;
    default: return ERROR_INTERNET_CONNECTION_ABORTED;
  }
}

// The colon must follow the name directly: "Content-Type-X: a" has '-' at index 12 and so does not
// match "Content-Type".
bool HasHeader(const std::vector<std::string>& headers, const char* name) {
  const size_t length = std::strlen(name);
  for (const std::string& header : headers) {
    if (header.size() > length && header[length] == ':' &&
        strncasecmp(header.c_str(), name, length) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

// Returns a copy, so the caller can use it without the lock.
InternetDefaults CurrentInternetDefaults() {
  std::lock_guard lock(defaultsMutex);
  return defaults;
}

void SetDefaultTimeout(DWORD option, long milliseconds) {
  std::lock_guard lock(defaultsMutex);
  if (option == INTERNET_OPTION_CONNECT_TIMEOUT) defaults.connectTimeoutMs = milliseconds;
  if (option == INTERNET_OPTION_RECEIVE_TIMEOUT) defaults.receiveTimeoutMs = milliseconds;
}

// Null clears the path, and Start then leaves libcurl's own choice of certificates in place.
void InternetSetCaFile(const char* path) {
  std::lock_guard lock(defaultsMutex);
  defaults.caFile = path ? path : "";
}

bool InternetRequestsCancelled() { return cancelled.load(); }
// The flag stays raised, and new requests are refused, until InternetAllowRequests lowers it.
void InternetCancelRequests() { cancelled.store(true); }
void InternetAllowRequests() { cancelled.store(false); }

// Without the library there is no multi handle, and every request on the pool fails to connect.
CConnectionPool::CConnectionPool() : curl_(LoadCurl()) {
  if (curl_) multi_ = curl_->multi_init();
}

// Each transfer shares ownership of the pool, so the multi handle goes only after their easy
// handles have been removed from it.
CConnectionPool::~CConnectionPool() {
  if (multi_) curl_->multi_cleanup(MultiOf(multi_));
}

CHttpTransfer::CHttpTransfer(TransferOptions options, std::shared_ptr<CConnectionPool> pool)
    : options_(std::move(options)), pool_(std::move(pool)) {}

// A transfer removed before its reply ended takes its connection with it; a finished one leaves
// the connection in the pool for the next request.
CHttpTransfer::~CHttpTransfer() {
  // Removing a handle touches the shared multi handle, so it needs the turn too. The lock is
  // released before the members are destroyed, while the pool still exists.
  std::lock_guard turn(pool_->Turn());
  if (!easy_) return;
  const CurlLibrary& curl = pool_->Curl();
  curl.multi_remove_handle(MultiOf(pool_->Multi()), Easy(easy_));
  curl.easy_cleanup(Easy(easy_));
  // libcurl does not copy the header list, so it is freed only after the easy handle that uses it.
  curl.slist_free_all(static_cast<curl_slist*>(headerList_));
}

// Only a pointer to the session's flag is held, so the flag must outlive the transfer.
bool CHttpTransfer::Stopped() const {
  return InternetRequestsCancelled() || (options_.stop && options_.stop->load());
}

bool CHttpTransfer::Start() {
  if (Stopped()) {
    error_ = ERROR_INTERNET_OPERATION_CANCELLED;
    return false;
  }
  std::lock_guard turn(pool_->Turn());
  // Multi() is tested first because Curl() may be used only when there is a multi handle.
  CURL* easy = pool_->Multi() ? pool_->Curl().easy_init() : nullptr;
  if (!easy) {
    error_ = ERROR_INTERNET_CONNECTION_ABORTED;
    return false;
  }
  const CurlLibrary& curl = pool_->Curl();
  easy_ = easy;
  // CollectFinished gets from a finished easy handle back to its transfer through this pointer.
  curl.easy_setopt(easy, CURLOPT_PRIVATE, this);
  curl.easy_setopt(easy, CURLOPT_URL, options_.url.c_str());
  // Only the web's own schemes, no redirects followed, certificates always checked.
  curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // A 302 therefore reaches the caller as the reply's status.
  curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options_.caFile.empty()) curl.easy_setopt(easy, CURLOPT_CAINFO, options_.caFile.c_str());
  // Keeps libcurl from using signals for its time-outs, which does not suit a program with several
  // threads.
  curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
  curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, BodyTrampoline);
  curl.easy_setopt(easy, CURLOPT_WRITEDATA, this);
  curl.easy_setopt(easy, CURLOPT_HEADERFUNCTION, HeaderTrampoline);
  curl.easy_setopt(easy, CURLOPT_HEADERDATA, this);
  // Without this libcurl would not call the progress function, which notices cancelling and upload
  // progress.
  curl.easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl.easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, ProgressTrampoline);
  curl.easy_setopt(easy, CURLOPT_XFERINFODATA, this);
  curl.easy_setopt(easy, CURLOPT_PREREQFUNCTION, ConnectedTrampoline);
  curl.easy_setopt(easy, CURLOPT_PREREQDATA, this);
  if (!options_.user.empty()) curl.easy_setopt(easy, CURLOPT_USERNAME, options_.user.c_str());
  if (!options_.password.empty())
    curl.easy_setopt(easy, CURLOPT_PASSWORD, options_.password.c_str());

  std::vector<std::string> headers = options_.headers;
  if (options_.hasBody) {
    curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(options_.body.size()));
    // libcurl reads the body from this memory without copying it, so options_.body must stay
    // unchanged during the transfer. The explicit size lets it contain zero bytes.
    curl.easy_setopt(easy, CURLOPT_POSTFIELDS, options_.body.data());
    // The body goes out at once, and only with the content type the caller gave.
    headers.push_back("Expect:");
    // A name with nothing after the colon removes the form content type libcurl would add by
    // itself.
    if (!HasHeader(headers, "Content-Type")) headers.push_back("Content-Type:");
  }
  if (options_.verb != "GET" && options_.verb != "POST") {
    curl.easy_setopt(easy, CURLOPT_CUSTOMREQUEST, options_.verb.c_str());
  }
  curl_slist* list = nullptr;
  // Each append copies the text, so the local vector may go; the list itself is kept in
  // headerList_.
  for (const std::string& header : headers) list = curl.slist_append(list, header.c_str());
  headerList_ = list;
  curl.easy_setopt(easy, CURLOPT_HTTPHEADER, list);

  if (curl.multi_add_handle(MultiOf(pool_->Multi()), easy) != CURLM_OK) {
    error_ = ERROR_INTERNET_CONNECTION_ABORTED;
    return false;
  }
  // want_ is still 0 here, so the first body bytes pause the transfer instead of piling up before
  // anyone reads.
  return Pump(Until::Head);
}

bool CHttpTransfer::Read(void* buffer, uint32_t size, uint32_t* read) {
  *read = 0;
  std::lock_guard turn(pool_->Turn());
  if (!headDone_) {
    error_ = ERROR_INTERNET_INCORRECT_HANDLE_STATE;
    return false;
  }
  // Chunks are taken whole, so more than asked may arrive: with 4000 bytes pending and 4096
  // wanted, a chunk of 1000 makes 5000, and 904 stay for the next call.
  if (pending_.size() < size && !finished_) {
    Resume(size);
    if (!Pump(Until::Want)) return false;
  }
  const size_t count = std::min<size_t>(size, pending_.size());
  std::memcpy(buffer, pending_.data(), count);
  pending_.erase(0, count);
  *read = static_cast<uint32_t>(count);
  return true;
}

bool CHttpTransfer::Available(uint32_t* available) {
  *available = 0;
  std::lock_guard turn(pool_->Turn());
  if (!headDone_) {
    error_ = ERROR_INTERNET_INCORRECT_HANDLE_STATE;
    return false;
  }
  // Asking for a single byte is enough to wake the transfer. Success with 0 available means the
  // reply has ended.
  if (pending_.empty() && !finished_) {
    Resume(1);
    if (!Pump(Until::Want)) return false;
  }
  *available = static_cast<uint32_t>(pending_.size());
  return true;
}

size_t CHttpTransfer::OnBody(const char* data, size_t size) {
  // A refused chunk stays with libcurl and is delivered again after the resume, so it must not be
  // appended here.
  if (pending_.size() >= want_) {
    paused_ = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  pending_.append(data, size);
  lastActivity_ = std::chrono::steady_clock::now();
  return size;
}

void CHttpTransfer::OnHeaderLine(const char* data, size_t size) {
  lastActivity_ = std::chrono::steady_clock::now();
  const bool blank =
      (size == 2 && data[0] == '\r' && data[1] == '\n') || (size == 1 && data[0] == '\n');
  if (!blank) {
    NoteHeaderLine(std::string_view(data, size));
    return;
  }
  // An interim head (100 Continue) is followed by the final one.
  long status = 0;
  // A status below 200 leaves headDone_ unset, and Pump goes on waiting for the next head.
  pool_->Curl().easy_getinfo(Easy(easy_), CURLINFO_RESPONSE_CODE, &status);
  if (status >= 200) {
    status_ = status;
    headDone_ = true;
  }
}

// Each head (an interim one, then the final one) starts with its status line and brings its own
// length.
void CHttpTransfer::NoteHeaderLine(std::string_view line) {
  static constexpr std::string_view kLength = "content-length:";
  if (line.starts_with("HTTP/")) {
    contentLength_.clear();
    return;
  }
  // The line has no terminating zero, so its size is checked before comparing. "Content-Length:
  // 42" with its line end loses 15 characters in front, then the blanks on both sides, and leaves
  // "42".
  if (line.size() < kLength.size() || strncasecmp(line.data(), kLength.data(), kLength.size()) != 0)
    return;
  line.remove_prefix(kLength.size());
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
    line.remove_suffix(1);
  contentLength_.assign(line);
}

bool CHttpTransfer::OnProgress(int64_t uploaded) {
  // libcurl calls this during idle times as well, so only a changed count is a sign of life.
  if (uploaded != uploaded_) {
    uploaded_ = uploaded;
    lastActivity_ = std::chrono::steady_clock::now();
  }
  return !Stopped();
}

void CHttpTransfer::OnConnected() {
  connected_ = true;
  lastActivity_ = std::chrono::steady_clock::now();
}

bool CHttpTransfer::Reached(Until until) const {
  if (until == Until::Head) return headDone_;
  return pending_.size() >= want_;
}

void CHttpTransfer::Resume(size_t want) {
  want_ = want;
  lastActivity_ = std::chrono::steady_clock::now();
  if (!paused_) return;
  // Cleared before the call, because libcurl may deliver the held bytes from inside easy_pause and
  // OnBody may pause again.
  paused_ = false;
  pool_->Curl().easy_pause(Easy(easy_), CURLPAUSE_CONT);
}

// Every transfer of the pool moves on while any one of them is pumped, so an end is handed to the
// transfer it belongs to.
void CHttpTransfer::CollectFinished() {
  int left = 0;
  // Each message is handed out only once, so the result has to be stored in its transfer now, even
  // if that one is not being pumped.
  while (CURLMsg* message = pool_->Curl().multi_info_read(MultiOf(pool_->Multi()), &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    char* owner = nullptr;
    pool_->Curl().easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
    if (!owner) continue;
    auto* transfer = reinterpret_cast<CHttpTransfer*>(owner);
    transfer->finished_ = true;
    transfer->result_ = message->data.result;
  }
}

// Runs the transfer until the condition holds, the transfer ends, or it must be given up. The
// connect time-out is libcurl's; silence after connecting is measured here, between any two signs
// of life (head lines, body bytes, upload progress). Called in the pool's turn.
bool CHttpTransfer::Pump(Until until) {
  // Time the caller spent between two calls does not count as silence.
  lastActivity_ = std::chrono::steady_clock::now();
  const auto silenceLimit = std::chrono::milliseconds(options_.receiveTimeoutMs);
  while (!Reached(until) && !finished_ && !paused_) {
    if (Stopped()) {
      error_ = ERROR_INTERNET_OPERATION_CANCELLED;
      return false;
    }
    int running = 0;
    pool_->Curl().multi_perform(MultiOf(pool_->Multi()), &running);
    CollectFinished();
    // Tested again before the poll, so that a finished wait is not held up by it.
    if (Reached(until) || finished_ || paused_) break;
    if (connected_ && std::chrono::steady_clock::now() - lastActivity_ > silenceLimit) {
      error_ = ERROR_INTERNET_TIMEOUT;
      return false;
    }
    // The 20 ms limit bounds how long a raised stop flag or a passed silence limit can go
    // unnoticed here.
    pool_->Curl().multi_poll(MultiOf(pool_->Multi()), nullptr, 0, 20, nullptr);
  }
  if (finished_ && result_ != CURLE_OK) {
    error_ = ErrorOf(static_cast<CURLcode>(result_));
    return false;
  }
  // The transfer ended without an error but also without a head of status 200 or above.
  if (until == Until::Head && !headDone_) {
    error_ = ERROR_INTERNET_CONNECTION_ABORTED;
    return false;
  }
  return true;
}
