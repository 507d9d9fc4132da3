// Publishing the guild room: the upload queued by the script and run by the main window on its
// own thread of control (command 105): a screenshot, the publish dialog's introduction text, the
// two files uploaded and the room registered.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace online {

// The one pending upload: a copy of the guild's backup blob and the script's extra query.
struct PendingRoomUpload {
  std::vector<uint8_t> data;
  std::string extraQuery;
};
PendingRoomUpload& PendingUpload();

// The introduction text confirmed in the publish dialog, kept whole (every character the box
// holds) until the registration.
std::string& PublishComment();

// Replaces the pending upload by copies of the bytes and the text and posts command 105 to the
// main window; false only when the copy cannot be made.
bool QueueRoomUpload(std::span<const uint8_t> bytes, const char* extraQuery);

// The whole upload (command 105); true when the registration succeeded.
bool UploadRoom();

}  // namespace online
