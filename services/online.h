// What the shell, the launcher and the script host call of the online services: the update check,
// requests to the information server and their replies, URL texts, and room sharing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/win32/types.h"

class CProcess;

// The main window's command that the room upload queue posts (no menu item): the window runs the
// upload on the main thread.
inline constexpr WORD kCmdUploadRoom = 105;

// A form field as callers pass it: the value is a text, or for a file field the file's path.
struct FormField {
  const char* name;
  const char* value;
};

// The form list of a POST: copies of its text fields and file fields, in order.
struct FormList {
  std::vector<std::pair<std::string, std::string>> texts;
  std::vector<std::pair<std::string, std::string>> files;
};

// A login reply split in place: the message and the pairs point into the caller's reply buffer
// and are valid while it is.
inline constexpr int kMaxLoginReplyPairs = 128;
struct LoginReplyPair {
  const char* key;
  const char* value;
};
struct LoginReply {
  int32_t code = -1;
  const char* message = "";
  std::array<LoginReplyPair, kMaxLoginReplyPairs> pairs{};
  int32_t count = 0;
};

// A shared room as its fields came: each field name with its values in the reply's order.
using SharedRoom = std::multimap<std::string, std::string>;

struct online_services {
  // Asks for a newer version and lets the user take it; 1 when the program must end for the
  // update, 0 otherwise (none, declined, cancelled, any failure).
  int32_t (*CheckUpdate)(HWND owner);
  // Uploads the guild room (command 105 of the main window).
  void (*UploadRoom)();
  // GET of a page of the information server with the common query and, when not empty, "&" and
  // the extra query; one read of at most `size` bytes into `buffer`, which holds size + 1 bytes and
  // is terminated after the bytes read. 1 when a reply was read. Nothing is sent, and 0 returned,
  // unless "ConnectNetwork" is on and an account is stored.
  int32_t (*ServerGet)(const char* page, const char* extraQuery, char* buffer, uint32_t size);
  // POST of the form to a page; the reply and the conditions as for ServerGet.
  int32_t (*ServerPost)(const char* page, const FormList& form, char* buffer, uint32_t size);
  // Fills the form list with copies of the text fields and the file fields.
  void (*FormData)(FormList& form, std::span<const FormField> texts,
                   std::span<const FormField> files);
  void (*FormDataFree)(FormList& form);
  void (*ShutdownSockets)();
  // At exit: empties the room browser's caches and deletes the thumbnail files they listed.
  void (*ShutdownRoomCaches)();
  // Splits a reply of `length` bytes followed by its terminating zero (as ServerGet leaves it):
  // the first space-separated token read as a decimal number is the code, the rest of the first
  // line the message, then up to 128 key=value lines. An empty or blank reply is code -1.
  int32_t (*ParseLoginReply)(char* reply, size_t length, LoginReply& out);
  // "product=%s&type=%s&major=%d&minor=%d&revision=%d" of the product key, "release" and the
  // program's version.
  std::string (*BuildServerQuery)();
  // Percent-encodes the reserved bytes ";/?:@&=+,$#%<>", the double quote, every byte below "!"
  // and both bytes of a double-byte character as "%%%02X". Callers with a fixed buffer cut the
  // result to it.
  std::string (*UrlEncode)(std::string_view text);
  // A percent sign and two hexadecimal digits become that byte; everything else, "+" included, is
  // copied.
  std::string (*UrlDecode)(std::string_view text);
  // Keeps copies of the room backup and the text and asks the main window to start the upload;
  // false only when the copy cannot be made.
  bool (*QueueRoomUpload)(std::span<const uint8_t> backup, const char* text);
  // The rooms of a room-list query ("sr_query.php" with the extra query), at most as many as the
  // reply says it holds, and the total it names (-1 without one); false when the request failed or
  // the reply was no list.
  bool (*QueryRooms)(const char* extraQuery, std::vector<SharedRoom>& rooms, int32_t* total);
  // A stored room file of at most `limit` bytes, its visit reported; empty on any failure.
  std::vector<uint8_t> (*DownloadRoom)(const char* name, uint32_t limit);
  // The online room browser, kind 12, process name "room_selector"; null when it could not be made.
  CProcess* (*CreateRoomSelector)(bool flag);
};

// The one table; interim bodies until the online services install their own.
online_services& OnlineServices();

// The rules behind the interim bodies, for the real ones to keep.
std::string UrlEncodeText(std::string_view text);
std::string UrlDecodeText(std::string_view text);
int32_t SplitLoginReply(char* reply, size_t length, LoginReply& out);
std::string FormatServerQuery(int32_t major, int32_t minor, int32_t revision);
