// The import and export checks over the installed version found for the run.
#include "saveload/port_menu_checks.h"

#include "saveload/save_load_menu.h"
#include "saveload/takeover.h"

namespace {

bool check_passed(uint32_t minimumVersion, const char** message) {
  const takeover_check_t& check = check_takeover_version(minimumVersion);
  if (message != nullptr) *message = check.ok ? nullptr : check.message.c_str();
  return check.ok;
}

}  // namespace

bool import_check_passed(const char** message) {
  return check_passed(kImportMinimumVersion, message);
}

bool export_check_passed(const char** message) {
  return check_passed(kExportMinimumVersion, message);
}

bool port_menu_check_passed(int32_t kind, const char** message) {
  return kind == kSlotMenuImport ? import_check_passed(message) : export_check_passed(message);
}
