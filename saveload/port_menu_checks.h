// Whether the earlier game is installed in a version that can take part in an import or in an
// export; each check is made once a run. When asked for, the message is the refusal to show, null
// when the check passed.
#pragma once

#include <cstdint>

bool import_check_passed(const char** message = nullptr);
bool export_check_passed(const char** message = nullptr);

// The check that opening a port menu of the kind (import, export source or destination) asks.
bool port_menu_check_passed(int32_t kind, const char** message = nullptr);
