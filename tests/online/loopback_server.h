// A web server on 127.0.0.1 for the online tests: plain or TLS with a certificate made for the run,
// pages answered by handlers, and a port that accepts connections but never answers.
#pragma once

#include <httplib.h>

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

// What the last request carried.
struct SeenRequest {
  std::string method;
  std::string path;
  std::string query;  // the raw query text after "?"
  httplib::Headers headers;
  std::string body;  // empty for a multipart body, whose parts are in `files`
  httplib::MultipartFormDataMap files;
  std::string Header(const std::string& name) const;
  // A value of the query as a server reads it: the text after the name's first "=", decoded.
  std::string Param(const std::string& name) const;
};

class LoopbackServer {
 public:
  // With tls, the server presents the certificate of TlsFiles().
  explicit LoopbackServer(bool tls = false);
  ~LoopbackServer();

  // The handler of every request to the path (any method); its reply body and status.
  void Page(const std::string& path,
            std::function<void(const httplib::Request&, httplib::Response&)> handler);
  void Page(const std::string& path, const std::string& body);

  std::string Base() const;  // "http(s)://127.0.0.1:port/"
  int Port() const { return port_; }
  SeenRequest Last();
  int Count();
  // Connections the requests came on, told apart by the client's port.
  int Connections();

  // A certificate for 127.0.0.1 and its key, made once per test program with openssl; and a second
  // one that nobody trusts.
  struct Files {
    std::string certificate, key, otherCertificate, otherKey;
  };
  static const Files& TlsFiles();

 private:
  void Record(const httplib::Request& request);
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  bool tls_ = false;
  std::mutex mutex_;
  SeenRequest last_;
  int count_ = 0;
  std::set<int> clientPorts_;
};

// A listening socket on 127.0.0.1 that never accepts: connections complete and then hear nothing.
class SilentServer {
 public:
  SilentServer();
  ~SilentServer();
  int Port() const { return port_; }

 private:
  int socket_ = -1;
  int port_ = 0;
};

// Answers one request on 127.0.0.1 with a fixed reply and keeps the request's bytes as they came.
class RawServer {
 public:
  explicit RawServer(std::string reply);
  ~RawServer();
  int Port() const { return port_; }
  std::string Request();  // head and body; complete once the client has the reply

 private:
  void Serve(const std::string& reply);
  int socket_ = -1;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::string request_;
};
