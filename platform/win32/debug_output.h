// The debugger output: CP932 text to standard error as UTF-8; tests may take it instead.
#pragma once

#include <functional>
#include <string_view>

void OutputDebugStringA(const char* text);

// Replaces standard error as the destination (an empty function restores it).
void SetDebugOutputSink(std::function<void(std::string_view)> sink);
