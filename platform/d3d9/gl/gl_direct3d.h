// The 3D object over GL: adapter identity from the GL vendor, renderer and version, capabilities and
// format answers from the probed limits, and devices on the GL context of their type.
#pragma once

#include "platform/d3d9/d3d9.h"

IDirect3D9* CreateGlDirect3D();

// The driver version of a GL version text ("4.5 (Core Profile) Mesa 22.3.6" gives 22.3.6.0): the
// last run of dotted numbers, as four 16-bit parts, most significant first.
int64_t DriverVersionFromGlVersion(const char* version);
