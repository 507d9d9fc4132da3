// The loopback servers of the online tests.
#include "tests/online/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

std::string MakeCertificate(const std::string& folder, const std::string& name) {
  const std::string certificate = folder + "/" + name + ".pem";
  const std::string key = folder + "/" + name + ".key";
  const std::string command =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
      "-addext subjectAltName=IP:127.0.0.1 -keyout '" +
      key + "' -out '" + certificate + "' >/dev/null 2>&1";
  // The command's output is discarded, so a missing openssl and a failed run both show up only as
  // this nonzero status.
  if (std::system(command.c_str()) != 0)
    throw std::runtime_error("openssl could not make a certificate");
  return certificate;
}

}  // namespace

std::string SeenRequest::Header(const std::string& name) const {
  auto found = headers.find(name);
  return found == headers.end() ? std::string() : found->second;
}

// Walks the query pair by pair and returns the first match. With "a=1&b=x%20y=z", Param("b") gives
// "x y=z". The false passed to decode_url leaves "+" as it is.
std::string SeenRequest::Param(const std::string& name) const {
  size_t start = 0;
  while (start < query.size()) {
    // For the last pair find gives npos, which min cuts to the query's size; start then passes the
    // end and the loop stops.
    const size_t end = std::min(query.find('&', start), query.size());
    const std::string pair = query.substr(start, end - start);
    const size_t equals = pair.find('=');
    // The whole text before "=" must equal the name, so "id" does not match "idx=1". A pair
    // without "=" is passed over.
    if (equals != std::string::npos && pair.compare(0, equals, name) == 0) {
      return httplib::detail::decode_url(pair.substr(equals + 1), false);
    }
    start = end + 1;
  }
  return {};
}

const LoopbackServer::Files& LoopbackServer::TlsFiles() {
  // Built once even when several threads ask first; if the lambda throws, the next call tries
  // again. The process id in the folder name keeps test programs running side by side apart.
  static const Files files = [] {
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder =
        std::string(tmp ? tmp : "/tmp") + "/loopback-tls-" + std::to_string(getpid());
    std::filesystem::create_directories(folder);
    Files made;
    made.certificate = MakeCertificate(folder, "server");
    // MakeCertificate returns only the certificate's path, so the key's name here must follow its
    // naming.
    made.key = folder + "/server.key";
    made.otherCertificate = MakeCertificate(folder, "other");
    made.otherKey = folder + "/other.key";
    return made;
  }();
  return files;
}

LoopbackServer::LoopbackServer(bool tls) : tls_(tls) {
  // A proxy set for the machine must not carry the tests' loopback traffic.
  setenv("no_proxy", "127.0.0.1", 1);
  setenv("NO_PROXY", "127.0.0.1", 1);
  if (tls) {
    server_ = std::make_unique<httplib::SSLServer>(TlsFiles().certificate.c_str(),
                                                   TlsFiles().key.c_str());
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  port_ = server_->bind_to_any_port("127.0.0.1");
  // Thrown before the thread starts, as destroying a running std::thread would end the program.
  if (port_ <= 0) throw std::runtime_error("no loopback port");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() {
  // listen_after_bind returns only once the server is stopped, so joining first would wait
  // forever.
  server_->stop();
  thread_.join();
}

void LoopbackServer::Page(
    const std::string& path,
    std::function<void(const httplib::Request&, httplib::Response&)> handler) {
  // Recorded before the reply goes out, so the client never sees a reply ahead of its record.
  auto recorded = [this, handler](const httplib::Request& request, httplib::Response& response) {
    Record(request);
    handler(request, response);
  };
  server_->Get(path, recorded);
  server_->Post(path, recorded);
}

void LoopbackServer::Page(const std::string& path, const std::string& body) {
  Page(path, [body](const httplib::Request&, httplib::Response& response) {
    response.set_content(body, "text/plain");
  });
}

std::string LoopbackServer::Base() const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + "/";
}

void LoopbackServer::Record(const httplib::Request& request) {
  std::lock_guard lock(mutex_);
  last_.method = request.method;
  last_.path = request.path;
  // The query is cut from the raw target, still percent-encoded, because Param does the decoding.
  const size_t question = request.target.find('?');
  last_.query = question == std::string::npos ? std::string() : request.target.substr(question + 1);
  last_.headers = request.headers;
  last_.body = request.body;
  last_.files = request.files;
  ++count_;
  // Two requests on one kept-alive connection share a client port and count as one connection.
  clientPorts_.insert(request.remote_port);
}

SeenRequest LoopbackServer::Last() {
  std::lock_guard lock(mutex_);
  return last_;
}

int LoopbackServer::Count() {
  std::lock_guard lock(mutex_);
  return count_;
}

int LoopbackServer::Connections() {
  std::lock_guard lock(mutex_);
  return static_cast<int>(clientPorts_.size());
}

SilentServer::SilentServer() {
  socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  // The zeroed address asks for port 0, meaning one of the system's choice, and getsockname reads
  // back which it was.
  if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      ::listen(socket_, 8) != 0 ||
      ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("no silent loopback port");
  }
  port_ = ntohs(address.sin_port);
}

SilentServer::~SilentServer() { ::close(socket_); }

RawServer::RawServer(std::string reply) {
  socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  if (socket_ < 0 || ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      ::listen(socket_, 8) != 0 ||
      ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("no raw loopback port");
  }
  port_ = ntohs(address.sin_port);
  // Started last, when nothing after it can throw; the thread keeps its own copy of the reply.
  thread_ = std::thread([this, reply] { Serve(reply); });
}

RawServer::~RawServer() {
  ::shutdown(socket_, SHUT_RDWR);
  // The shutdown above wakes an accept still waiting for a client. The socket is closed only after
  // the join, so Serve never holds a closed descriptor number.
  thread_.join();
  ::close(socket_);
}

void RawServer::Serve(const std::string& reply) {
  const int connection = ::accept(socket_, nullptr, nullptr);
  if (connection < 0) return;
  std::string received;
  char chunk[4096];
  size_t headEnd = std::string::npos;
  size_t bodyLength = 0;
  // The 4 is the blank line's "\r\n\r\n": a head ending at 100 with a body of 20 needs 124 bytes.
  while (headEnd == std::string::npos || received.size() < headEnd + 4 + bodyLength) {
    const ssize_t n = ::recv(connection, chunk, sizeof(chunk), 0);
    if (n <= 0) break;
    received.append(chunk, static_cast<size_t>(n));
    if (headEnd != std::string::npos) continue;
    headEnd = received.find("\r\n\r\n");
    if (headEnd == std::string::npos) continue;
    const size_t at = received.find("Content-Length: ");
    // 16 is the length of "Content-Length: ", and stoul stops at the line's end. A match beyond
    // headEnd belongs to the body and is not used.
    if (at != std::string::npos && at < headEnd) bodyLength = std::stoul(received.substr(at + 16));
  }
  const std::string response =
      "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(reply.size()) +
      "\r\nConnection: close\r\n\r\n" + reply;
  {
    // Stored before the send, so a client holding the reply can already read its request here.
    std::lock_guard lock(mutex_);
    request_ = received;
  }
  ::send(connection, response.data(), response.size(), MSG_NOSIGNAL);
  ::close(connection);
}

std::string RawServer::Request() {
  std::lock_guard lock(mutex_);
  return request_;
}
