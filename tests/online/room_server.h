// A room-sharing server for the room tests, on the loopback https server: a list of rooms sorted
// and paged by "sr_query.php", stored files described by "query.php" and served under "files/",
// visits and favourite changes counted, a route that hangs until released and one that trickles;
// uploads kept by "upload.php", the rules of "sr_regulation.php" and rooms registered by
// "sr_regist.php". The settings and account the requests need are set by Arrange().
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/settings.h"
#include "core/settings_store.h"
#include "platform/d3dx/d3dx_image.h"
#include "platform/registry/registry.h"
#include "platform/wininet/wininet.h"
#include "services/shell.h"
#include "tests/online/loopback_server.h"

namespace room_test {

// A file that reached "upload.php": its kind ("name"), the "ext" field and its bytes.
struct Upload {
  std::string kind, ext;
  std::string bytes;
};

struct Room {
  int id = 0;
  std::string nickname, title, comment, ss, room;
  int visitor = 0, favorite = 0, mark = 0, player = 0;
};

// A solid JPEG of the size, through the landed encoder.
inline std::vector<uint8_t> Jpeg(uint32_t width, uint32_t height, uint8_t shade = 0x80) {
  std::vector<uint8_t> bgra(size_t{width} * height * 4, shade);
  std::vector<uint8_t> file;
  EXPECT_TRUE(EncodeImageFile(D3DXIFF_JPG, bgra.data(), width, height, width * 4, false, &file));
  return file;
}

class RoomServer {
 public:
  RoomServer() {
    server.Page("/corvalis_plus/sr_query.php",
                [this](const httplib::Request& q, httplib::Response& r) { Query(q, r); });
    server.Page("/corvalis_plus/query.php",
                [this](const httplib::Request& q, httplib::Response& r) { Describe(q, r); });
    server.Page("/corvalis_plus/files/(.*)",
                [this](const httplib::Request& q, httplib::Response& r) { Serve(q, r); });
    server.Page("/corvalis_plus/sr_visit.php",
                [this](const httplib::Request& q, httplib::Response& r) {
                  std::lock_guard hold(mutex);
                  ++visits[q.get_param_value("name")];
                  r.set_content("100 OK\n", "text/plain");
                });
    server.Page("/corvalis_plus/sr_favorite.php",
                [this](const httplib::Request& q, httplib::Response& r) {
                  std::lock_guard hold(mutex);
                  const int room = std::stoi(q.get_param_value("room"));
                  favorites.push_back({room, q.get_param_value("favorite") == "1"});
                  if (refused_favorite == room) {
                    r.set_content("300 no more favourites\n", "text/plain");
                    return;
                  }
                  r.set_content("100 OK\n", "text/plain");
                });
    server.Page("/corvalis_plus/upload.php",
                [this](const httplib::Request& q, httplib::Response& r) { Store(q, r); });
    server.Page("/corvalis_plus/sr_regulation.php",
                [this](const httplib::Request&, httplib::Response& r) {
                  std::lock_guard hold(mutex);
                  ++rule_requests;
                  r.set_content(rules, "text/plain");
                });
    server.Page("/corvalis_plus/sr_regist.php",
                [this](const httplib::Request& q, httplib::Response& r) { Register(q, r); });
    server.Page("/corvalis_plus/files_hang/(.*)",
                [this](const httplib::Request&, httplib::Response& r) {
                  std::unique_lock hold(mutex);
                  ++hangs;
                  released.wait_for(hold, std::chrono::seconds(20), [this] { return release; });
                  r.set_content("", "text/plain");
                });
    server.Page("/corvalis_plus/files_trickle/(.*)", [this](const httplib::Request&,
                                                            httplib::Response& r) {
      {
        std::lock_guard hold(mutex);
        ++hangs;
      }
      r.set_chunked_content_provider("image/jpeg", [this](size_t sent, httplib::DataSink& sink) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        bool stop;
        {
          std::lock_guard hold(mutex);
          stop = release || sent > 200;
        }
        if (stop) {
          sink.done();
          return true;
        }
        return sink.write("x", 1);
      });
    });
  }
  ~RoomServer() { Release(); }

  // Settings, account and certificate for requests to this server.
  void Arrange() {
    InternetAllowRequests();
    Settings.ConnectNetwork = 1;
    ShellServices().CurrentAccount = [] {
      std::vector<uint8_t> block = {'Z', 'F', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
      block.resize(block.size() + 8, 'a');
      return block;
    };
    RegWriteValue("main", "InfoServer", REG_SZ, server.Base().c_str(), 0);
    RegWriteValue("main", "InfoServerCAFile", REG_SZ,
                  LoopbackServer::TlsFiles().certificate.c_str(), 0);
  }

  void Release() {
    std::lock_guard hold(mutex);
    release = true;
    released.notify_all();
  }

  // n rooms with ids 1..n, each with a thumbnail "ss<id>" of 320 x 180.
  void AddRooms(int n) {
    std::lock_guard hold(mutex);
    for (int i = 1; i <= n; ++i) {
      Room room;
      room.id = static_cast<int>(rooms.size()) + 1;
      room.nickname = "nick" + std::to_string(room.id);
      room.title = "title" + std::to_string(room.id);
      room.ss = "ss" + std::to_string(room.id);
      room.visitor = room.id * 3;
      rooms.push_back(room);
      files[room.ss] = Jpeg(320, 180, static_cast<uint8_t>(room.id * 7));
    }
  }

  int QueryCount() {
    std::lock_guard hold(mutex);
    return queries;
  }
  int Visits(const std::string& name) {
    std::lock_guard hold(mutex);
    return visits[name];
  }
  int Downloads(const std::string& name) {
    std::lock_guard hold(mutex);
    return downloads[name];
  }
  int Hangs() {
    std::lock_guard hold(mutex);
    return hangs;
  }

  std::vector<Upload> Uploads() {
    std::lock_guard hold(mutex);
    return uploads;
  }

  LoopbackServer server{true};
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
  std::vector<Room> rooms;
  std::map<std::string, std::vector<uint8_t>> files;
  // Replies that stand in for the served ones: "query.php" lines by file name, the whole
  // "sr_query.php" reply when not empty, an extra total to report.
  std::map<std::string, std::string> descriptions;
  std::string list_reply;
  int reported_total = -1;  // -1: the number of rooms
  int refused_favorite = -1;
  std::vector<std::pair<int, bool>> favorites;
  std::vector<std::string> sorts;  // the sort of every list query
  int queries = 0;
  std::map<std::string, int> visits, downloads;
  int hangs = 0;
  // The upload side: what was stored, a kind whose upload is refused, the rules' reply, the
  // registrations' queries and the reply that answers them.
  std::vector<Upload> uploads;
  std::string refused_upload;
  std::string rules = "*rooms are shared as they are\nno names of others\n";
  int rule_requests = 0;
  std::vector<std::string> registrations;  // each query as it came
  std::string register_reply = "100 registered\n";

 private:
  void Query(const httplib::Request& q, httplib::Response& r) {
    std::lock_guard hold(mutex);
    ++queries;
    sorts.push_back(q.get_param_value("sort"));
    if (!list_reply.empty()) {
      r.set_content(list_reply, "text/plain");
      return;
    }
    std::vector<Room> sorted = rooms;
    // One room asked for by its id.
    if (q.has_param("id")) {
      const int id = std::stoi(q.get_param_value("id"));
      std::erase_if(sorted, [id](const Room& room) { return room.id != id; });
    }
    // "newcomer": newest (highest id) first; every other order: by visitors, most first.
    if (q.get_param_value("sort") == "newcomer") {
      std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.id > b.id; });
    } else {
      std::sort(sorted.begin(), sorted.end(),
                [](auto& a, auto& b) { return a.visitor > b.visitor; });
    }
    // Without a page asked for, the list starts at its first room and holds them all.
    const int start = q.has_param("start") ? std::stoi(q.get_param_value("start")) : 0;
    const int num =
        q.has_param("num") ? std::stoi(q.get_param_value("num")) : static_cast<int>(sorted.size());
    std::string reply = "100 OK\n";
    const int count = std::max(0, std::min<int>(num, static_cast<int>(sorted.size()) - start));
    reply += "count=" + std::to_string(count) + "\n";
    reply += "max=" +
             std::to_string(reported_total >= 0 ? reported_total : static_cast<int>(rooms.size())) +
             "\n";
    for (int i = 0; i < count; ++i) {
      const Room& room = sorted[start + i];
      const std::string n = std::to_string(i) + ":";
      reply += n + "id=" + std::to_string(room.id) + "\n";
      reply += n + "nickname=" + room.nickname + "\n";
      reply += n + "title=" + room.title + "\n";
      reply += n + "comment=" + room.comment + "\n";
      reply += n + "ss=" + room.ss + "\n";
      reply += n + "visitor=" + std::to_string(room.visitor) + "\n";
      reply += n + "favorite=" + std::to_string(room.favorite) + "\n";
      reply += n + "mark=" + std::to_string(room.mark) + "\n";
      reply += n + "player=" + std::to_string(room.player) + "\n";
      if (!room.room.empty()) reply += n + "room=" + room.room + "\n";
    }
    r.set_content(reply, "text/plain");
  }

  static std::string PartOf(const httplib::Request& q, const char* name) {
    return q.has_file(name) ? q.get_file_value(name).content : std::string();
  }

  // Keeps the file under a name of its own; a refused kind gets the server's message.
  void Store(const httplib::Request& q, httplib::Response& r) {
    std::lock_guard hold(mutex);
    const std::string kind = PartOf(q, "name");
    if (kind == refused_upload) {
      r.set_content("300 the file was not stored\n", "text/plain");
      return;
    }
    uploads.push_back({kind, PartOf(q, "ext"), PartOf(q, "data")});
    const std::string name = kind + std::to_string(uploads.size());
    const std::string& bytes = uploads.back().bytes;
    files[name] = std::vector<uint8_t>(bytes.begin(), bytes.end());
    r.set_content("100 OK\nfilename=" + name + "\n", "text/plain");
  }

  // A registered room joins the list, its nickname "own".
  void Register(const httplib::Request& q, httplib::Response& r) {
    std::lock_guard hold(mutex);
    registrations.push_back(q.target.substr(q.target.find('?') + 1));
    Room room;
    room.id = static_cast<int>(rooms.size()) + 1;
    room.nickname = "own";
    room.comment = q.get_param_value("comment");
    room.ss = q.get_param_value("ss");
    room.room = q.get_param_value("room");
    rooms.push_back(room);
    r.set_content(register_reply, "text/plain");
  }

  void Describe(const httplib::Request& q, httplib::Response& r) {
    std::lock_guard hold(mutex);
    const std::string name = q.get_param_value("name");
    auto described = descriptions.find(name);
    if (described != descriptions.end()) {
      r.set_content(described->second, "text/plain");
      return;
    }
    auto file = files.find(name);
    if (file == files.end()) {
      r.set_content("404 no such file\n", "text/plain");
      return;
    }
    r.set_content(
        "100 OK\nsize=" + std::to_string(file->second.size()) + "\npath=files/" + name + "\n",
        "text/plain");
  }

  void Serve(const httplib::Request& q, httplib::Response& r) {
    std::lock_guard hold(mutex);
    const std::string name = q.matches[1];
    ++downloads[name];
    auto file = files.find(name);
    if (file == files.end()) {
      r.status = 404;
      return;
    }
    r.set_content(std::string(file->second.begin(), file->second.end()), "image/jpeg");
  }
};

}  // namespace room_test
