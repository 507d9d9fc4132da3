// Small shared helpers: clock, rounding, colour packing, result-code texts, the program path and the
// string conversions.
#include "core/utilities.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "platform/registry/wine_prefix.h"
#include "platform/text/cp932.h"
#include "platform/text/utf16.h"
#include "platform/win32/sync.h"
#include "platform/win32/time.h"

double GetSeconds() {
  int64_t frequency = 0;
  int64_t count = 0;
  if (!QueryPerformanceFrequency(&frequency) || frequency == 0) return timeGetTime() * 0.001;
  QueryPerformanceCounter(&count);
  return static_cast<double>(count) / static_cast<double>(frequency);
}

namespace {

// Rounds by the whole part and the fraction rather than by adding one half, which rounds wrongly
// just below one half and for odd integers beyond 2^52. Values at that size are integers already.
template <typename Real>
Real RoundHalf(Real value, bool tiesToEven) {
  constexpr Real kAllIntegers =
      sizeof(Real) == sizeof(float) ? Real(8388608) : Real(4503599627370496.0);
  if (!(std::fabs(value) < kAllIntegers)) return value;
  const int64_t whole = static_cast<int64_t>(value);
  const Real fraction = std::fabs(value - static_cast<Real>(whole));
  const int64_t away = value < 0 ? whole - 1 : whole + 1;
  if (fraction > Real(0.5)) return static_cast<Real>(away);
  if (fraction < Real(0.5)) return static_cast<Real>(whole);
  if (!tiesToEven) return static_cast<Real>(away);
  return static_cast<Real>(whole % 2 == 0 ? whole : away);
}

}  // namespace

double RoundHalfEven(double value) { return RoundHalf(value, true); }
float RoundHalfEvenF(float value) { return RoundHalf(value, true); }
double RoundHalfAway(double value) { return RoundHalf(value, false); }
float RoundHalfAwayF(float value) { return RoundHalf(value, false); }

float wrap_mod(float value, float period) {
  if (std::isnan(value) || std::isnan(period)) return NAN;
  if (period <= 0.0f) return 0.0f;
  if (std::isinf(period)) return NAN;
  if (std::isinf(value)) return value < 0.0f ? 0.0f : period;
  if (value < 0.0f) value += (std::trunc(-value / period) + 1.0f) * period;
  return std::fmod(value, period);
}

float PowF(float base, float exponent) {
  return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}
float AbsF(float value) { return std::fabs(value); }

uint32_t MakeArgbClamped(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return std::min(a, 255u) << 24 | std::min(r, 255u) << 16 | std::min(g, 255u) << 8 |
         std::min(b, 255u);
}

int PointsDiffer(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
  return (ax != bx || ay != by) ? 1 : 0;
}

std::string HresultText(HRESULT code, bool* found) {
  std::string text;
  const bool known = FormatSystemMessage(static_cast<uint32_t>(code), &text);
  if (found != nullptr) *found = known;
  if (known) return text;
  char fallback[32];
  std::snprintf(fallback, sizeof fallback, "HRESULT(%08x)", static_cast<uint32_t>(code));
  return fallback;
}

const char* GetModulePath() {
  static CriticalSection lock;
  static std::string path;
  std::lock_guard<CriticalSection> guard(lock);
  if (path.empty()) path = platform::GetModuleFileName();
  return path.c_str();
}

namespace {

// The earlier game's uninstall entry, as its installer writes it for the local machine.
std::string EarlierUninstallKey() {
  return std::string("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") +
         kEarlierProductTitle + "_is1";
}

// A string value of the local machine's root of this system's settings store.
std::string StoredMachineString(const std::string& keyPath, const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return {};
  std::string value;
  uint32_t type = 0;
  uint32_t size = 0;
  if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
      type == REG_SZ && size > 0) {
    std::string data(size, '\0');
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<uint8_t*>(data.data()),
                         &size) == ERROR_SUCCESS) {
      value.assign(data.data(), strnlen(data.data(), size));
    }
  }
  RegCloseKey(key);
  return value;
}

}  // namespace

std::string GetEarlierProductFolder() {
  const std::string key = EarlierUninstallKey();
  std::string folder = StoredMachineString(key, "InstallLocation");
  if (!folder.empty()) return folder;
  // Installed under Wine, the earlier game's entry is in the prefix's registry and its folder on
  // one of the prefix's drives.
  return platform::WineGamePath(platform::ReadWineMachineString(key, "InstallLocation"));
}

std::string WideToAnsi(const wchar_t* text) {
  if (text == nullptr || *text == L'\0') return {};
  std::string utf8;
  for (const wchar_t* p = text; *p != L'\0'; ++p)
    platform::AppendUtf8(utf8, static_cast<char32_t>(*p));
  return Utf8ToCp932(utf8);
}

std::string ToStdString(const char* text) {
  return text == nullptr ? std::string() : std::string(text);
}
