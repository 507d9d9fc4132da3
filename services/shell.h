// What the libraries below the shell call of it: the stored account that requests to the
// information server carry, and the purge of every resource cache. The values the shell keeps for
// them are plain values in shell_core.
#pragma once

#include <cstdint>
#include <vector>

struct shell_services {
  // A copy of the stored account (a "ZF" block of the user name and password); empty when none is
  // stored. Any thread.
  std::vector<uint8_t> (*CurrentAccount)();
  // Drops every cached resource nobody holds (the cache registry's `PurgeAllCaches`). Any thread.
  void (*PurgeAllCaches)();
};

// The one table; interim bodies until the shell installs its own.
shell_services& ShellServices();
