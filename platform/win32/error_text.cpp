// The system message table for the codes the game meets: the system errors of its file, memory and
// network calls, and the generic result codes; the C library's sentences for error numbers; the
// thread's last error.
#include "platform/win32/error_text.h"

#include <array>
#include <cstdio>
#include <cstring>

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
    Message{32,
            "The process cannot access the file because it is being used by another process.\r\n"},
    Message{38, "Reached the end of the file.\r\n"},
    Message{80, "The file exists.\r\n"},
    Message{87, "The parameter is incorrect.\r\n"},
    Message{112, "There is not enough space on the disk.\r\n"},
    Message{122, "The data area passed to a system call is too small.\r\n"},
    Message{183, "Cannot create a file when that file already exists.\r\n"},
    Message{995,
            "The I/O operation has been aborted because of either a thread exit or an application "
            "request.\r\n"},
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

const char* ErrorTextLookup(uint32_t code) {
  if (code <= 0xFFFFu) return Find(kSystemErrors, code);
  if ((code & 0xFFFF0000u) == (0x80000000u | (FACILITY_WIN32 << 16)))
    return Find(kSystemErrors, code & 0xFFFFu);
  return Find(kResultCodes, code);
}

// The C library's sentence for an error-number code, with the line break the system's messages
// end in; empty for another code or a number the library does not know.
std::string ErrnoText(uint32_t code) {
  if ((code & 0x7FFF0000u) != kErrnoErrorBit) return {};
  const int error = static_cast<int>(code & 0xFFFFu);
  char buffer[256];
  const char* sentence = strerror_r(error, buffer, sizeof buffer);  // the GNU form
  char unknown[32];
  std::snprintf(unknown, sizeof unknown, "Unknown error %d", error);
  if (sentence == nullptr || std::strcmp(sentence, unknown) == 0) return {};
  return std::string(sentence) + "\r\n";
}

thread_local uint32_t LastError = 0;

}  // namespace

bool FormatSystemMessage(uint32_t code, std::string* text) {
  if (const char* found = ErrorTextLookup(code)) {
    *text = found;
    return true;
  }
  std::string sentence = ErrnoText(code);
  if (sentence.empty()) return false;
  *text = std::move(sentence);
  return true;
}

uint32_t GetLastError() { return LastError; }

void SetLastError(uint32_t error) { LastError = error; }

std::string ResultNameOf(HRESULT result, std::span<const ResultName> names) {
  for (const ResultName& name : names) {
    if (name.code == result) return name.text;
  }
  char text[24];
  std::snprintf(text, sizeof text, "HRESULT(%08x)", static_cast<uint32_t>(result));
  return text;
}
