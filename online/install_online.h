// Start-up's one call into the online services: their real request bodies replace the interim
// ones in the services table.
#pragma once

#include "online/server_requests.h"

// Installs ServerGet and ServerPost. The shell gives the stored account through
// online::SetAccountSource.
void InstallOnlineServices();
