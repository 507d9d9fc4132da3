// Start-up's one call into the online services: their real request bodies replace the interim
// ones in the services table.
#pragma once

#include "online/server_requests.h"

// Installs ServerGet and ServerPost. The stored account comes from the shell's services table.
void InstallOnlineServices();
