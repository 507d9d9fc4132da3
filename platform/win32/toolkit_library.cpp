// The toolkit's set of libraries opened on first use (its stubs are made by the build), or linked
// as usual where there are no stubs.
#include "platform/win32/toolkit_library.h"

#ifdef CORVALIS_TOOLKIT_LINKED

namespace {
bool missingForTest = false;
}

bool OpenToolkitLibraries() { return !missingForTest; }
void SetToolkitLibrariesMissingForTest() { missingForTest = true; }

#else

#include "platform/loader/lazy_library.h"

extern "C" __attribute__((visibility("hidden"))) const LazyLibrarySet corvalis_lazy_toolkit_set;

bool OpenToolkitLibraries() { return OpenLazyLibraries(corvalis_lazy_toolkit_set); }

void SetToolkitLibrariesMissingForTest() {
  SetLazyLibrariesMissingForTest(corvalis_lazy_toolkit_set);
}

#endif
