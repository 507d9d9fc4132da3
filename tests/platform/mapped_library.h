// Whether a shared library is mapped into the test process: a library opened on first use is not,
// until its first call.
#pragma once

#include <fstream>
#include <string>

inline bool LibraryMapped(const std::string& library) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find(library) != std::string::npos) return true;
  return false;
}
