// Small shared helpers: the clock, rounding and small numeric functions, the ARGB packer, result-code
// texts, the program's own path, the earlier game's install folder and two string conversions.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32/error_text.h"

// Seconds of the performance counter.
double GetSeconds();

// Nearest integer, ties to the even neighbour (2.5 gives 2, -2.5 gives -2, 3.5 gives 4).
double RoundHalfEven(double value);
float RoundHalfEvenF(float value);
// Nearest integer, ties away from zero (2.5 gives 3, -2.5 gives -3).
double RoundHalfAway(double value);
float RoundHalfAwayF(float value);

// `value` wrapped into [0, period): NaN for a NaN argument or an infinite period, 0 for a period of
// 0 or less; minus infinity gives 0 and plus infinity the period.
float wrap_mod(float value, float period);

float PowF(float base, float exponent);  // computed in double, then narrowed
float AbsF(float value);

// a << 24 | r << 16 | g << 8 | b, each component above 255 taken as 255.
uint32_t MakeArgbClamped(uint32_t r, uint32_t g, uint32_t b, uint32_t a);

// 1 when either coordinate differs.
int PointsDiffer(int32_t ax, int32_t ay, int32_t bx, int32_t by);

// The system's message text for a result code (with its line break) and found = true: the message
// table's, or the C library's for a failure met as an error number; else "HRESULT(%08x)" and
// found = false.
std::string HresultText(HRESULT code, bool* found = nullptr);

// The program file's full game path, read once.
const char* GetModulePath();

// The maker's earlier game, whose saves can be taken over.
inline constexpr const char* kEarlierProductTitle = "Corvalis";

// Its install folder as a game path: "InstallLocation" of its uninstall entry under the local
// machine of the settings store, else of the Wine prefix's registry (its drive mapped through the
// prefix). Empty when neither records it.
std::string GetEarlierProductFolder();

// Wide text (UTF-32 here) in the game's code page; empty for null or empty input.
std::string WideToAnsi(const wchar_t* text);
// A copy of the text; empty for null.
std::string ToStdString(const char* text);
