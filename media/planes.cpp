// The plane passes. No plane kind exists yet, so both passes walk an empty list.
#include "media/planes.h"

#include <mutex>

#include "media/d3d_application.h"

void D3D_UpdatePlanes(double) { std::lock_guard<CriticalSection> hold(GraphicsLock()); }

void D3D_DrawPlanes() { std::lock_guard<CriticalSection> hold(GraphicsLock()); }
