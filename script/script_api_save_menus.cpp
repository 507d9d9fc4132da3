// The script functions that open the slot menus of the menu layer and ask whether saves can be
// taken over from, or handed to, the earlier product. Their bodies are the save menus', reached
// through their table.
#include <cstdint>

#include "script/script_api.h"
#include "script/script_binder.h"
#include "services/save_menus.h"

namespace {

// The earlier product's versions that can hand saves over (1.00) and take them back (1.03):
// major in the top byte, minor in the next.
constexpr uint32_t kImportVersion = 0x01000000;
constexpr uint32_t kExportVersion = 0x01030000;

// Menus a script opens stay until they close themselves: the player's close keys leave them.
constexpr int32_t kFromScript = 1;

constexpr ScriptRow kScriptApiSaveMenusFunctions[] = {
    ScriptFunction<"_SaveMenu", [] { return SaveMenusServices().open_save_menu(kFromScript); }>,
    ScriptFunction<"_LoadMenu", [] { return SaveMenusServices().open_load_menu(kFromScript); }>,
    ScriptFunction<"_ImportMenu", [] { return SaveMenusServices().open_import_menu(); }>,
    ScriptFunction<"_ExportMenu", [] { return SaveMenusServices().open_export_menu(); }>,
    ScriptFunction<"_IsAvailableImport",
                   [] { return SaveMenusServices().check_takeover_version(kImportVersion); }>,
    ScriptFunction<"_IsAvailableExport",
                   [] { return SaveMenusServices().check_takeover_version(kExportVersion); }>,
};

}  // namespace

std::span<const ScriptRow> SaveMenuFunctionRows() { return kScriptApiSaveMenusFunctions; }
