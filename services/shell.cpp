// Interim bodies of the shell's services: no account is stored and no cache is registered.
#include "services/shell.h"

namespace {

shell_services MakeInterim() {
  shell_services t{};
  t.CurrentAccount = [] { return std::vector<uint8_t>(); };
  t.PurgeAllCaches = [] {};
  return t;
}

}  // namespace

shell_services& ShellServices() {
  static shell_services table = MakeInterim();
  return table;
}
