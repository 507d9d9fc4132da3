// Result codes (HRESULT) as the game passes them around, and the system's message text for the
// codes the game meets.
#pragma once

#include <cstdint>
#include <span>
#include <string>

using HRESULT = int32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
inline constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005u);
inline constexpr HRESULT E_HANDLE = static_cast<HRESULT>(0x80070006u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

inline constexpr uint32_t FACILITY_WIN32 = 7;

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// A system error code as a result code: facility Win32, severity error (0 and negatives unchanged).
constexpr HRESULT HRESULT_FROM_WIN32(uint32_t error) {
  if (static_cast<HRESULT>(error) <= 0) return static_cast<HRESULT>(error);
  return static_cast<HRESULT>((error & 0xFFFFu) | (FACILITY_WIN32 << 16) | 0x80000000u);
}

// A failure the platform met as a C library error number, as a system error code: the
// application bit (29) over the number, which keeps it apart from every system error of the
// table. As a result code it may carry the severity bit as well.
inline constexpr uint32_t kErrnoErrorBit = 0x20000000u;
constexpr uint32_t SystemErrorFromErrno(int error) {
  return kErrnoErrorBit | (static_cast<uint32_t>(error) & 0xFFFFu);
}

// The system's message for a system error code or a result code, as the system gives it (ending in
// "\r\n"): the message table's text, or the C library's for an error-number code. False, and the
// text untouched, when the system has no message for the code.
bool FormatSystemMessage(uint32_t code, std::string* text);

// The last system error of the calling thread, as the calls that fail with one leave it.
uint32_t GetLastError();
void SetLastError(uint32_t error);

// One name of an interface's table of result codes.
struct ResultName {
  HRESULT code;
  const char* text;
};

// The code's name in the table, or "HRESULT(xxxxxxxx)" for a code the table does not name.
std::string ResultNameOf(HRESULT result, std::span<const ResultName> names);
