// The system message table for the codes the game meets: the system errors of its file, memory and
// network calls, and the generic result codes.
#include "platform/win32/error_text.h"

#include <array>

namespace {

struct Message {
  uint32_t code;
  const char* text;
};

// System error codes; a result code of facility Win32 reaches them through its low 16 bits.
constexpr std::array kSystemErrors{
    Message{0, "The operation completed successfully.\r\n"},
    Message{1, "Incorrect function.\r\n"},
    Message{2, "The system cannot find the file specified.\r\n"},
    Message{3, "The system cannot find the path specified.\r\n"},
    Message{4, "The system cannot open the file.\r\n"},
    Message{5, "Access is denied.\r\n"},
    Message{6, "The handle is invalid.\r\n"},
    Message{8, "Not enough memory resources are available to process this command.\r\n"},
    Message{11, "An attempt was made to load a program with an incorrect format.\r\n"},
    Message{14, "Not enough memory resources are available to complete this operation.\r\n"},
    Message{31, "A device attached to the system is not functioning.\r\n"},
    Message{32, "The process cannot access the file because it is being used by another process.\r\n"},
    Message{38, "Reached the end of the file.\r\n"},
    Message{80, "The file exists.\r\n"},
    Message{87, "The parameter is incorrect.\r\n"},
    Message{112, "There is not enough space on the disk.\r\n"},
    Message{122, "The data area passed to a system call is too small.\r\n"},
    Message{183, "Cannot create a file when that file already exists.\r\n"},
    Message{995, "The I/O operation has been aborted because of either a thread exit or an application request.\r\n"},
    Message{1460, "This operation returned because the timeout period expired.\r\n"},
};

// Result codes of no particular facility.
constexpr std::array kResultCodes{
    Message{0x80004001u, "Not implemented\r\n"},
    Message{0x80004002u, "No such interface supported\r\n"},
    Message{0x80004003u, "Invalid pointer\r\n"},
    Message{0x80004004u, "Operation aborted\r\n"},
    Message{0x80004005u, "Unspecified error\r\n"},
    Message{0x8000FFFFu, "Catastrophic failure\r\n"},
};

template <size_t N>
const char* Find(const std::array<Message, N>& table, uint32_t code) {
  for (const Message& message : table) {
    if (message.code == code) return message.text;
  }
  return nullptr;
}

const char* Lookup(uint32_t code) {
  if (code <= 0xFFFFu) return Find(kSystemErrors, code);
  if ((code & 0xFFFF0000u) == (0x80000000u | (FACILITY_WIN32 << 16))) return Find(kSystemErrors, code & 0xFFFFu);
  return Find(kResultCodes, code);
}

}  // namespace

bool FormatSystemMessage(uint32_t code, std::string* text) {
  const char* found = Lookup(code);
  if (found == nullptr) return false;
  *text = found;
  return true;
}
