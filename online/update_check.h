// The update check: asks the update server whether a newer release exists and, when the user
// agrees, downloads the files it lists into the update folder. Nothing downloaded is ever run: a
// finished download is reported with the folder that holds it.
#pragma once

#include <cstdint>
#include <string>

#include "core/version.h"
#include "platform/win32/types.h"

namespace online {

// Always 0: the caller goes on (no update, declined, cancelled, failed, or downloaded and reported).
// Without the setting "UpdateServer" nothing is asked.
int32_t CheckUpdate(HWND owner);

// "product=...&type=release&major=%d&minor=%d&revision=%d" of a version record; never an account.
std::string UpdateQuery(const VS_FIXEDFILEINFO* info);

}  // namespace online
