// Shared libraries opened on first use rather than at start-up: each function the program calls in
// them is a stub of its own name (made by the build) whose first call takes the address from the
// opened library. A caller that may run without them asks OpenLazyLibraries first.
#pragma once

#include <cstddef>

struct LazyLibrarySet {
  const char* name;
  const char* const* sonames;
  size_t libraryCount;
  const char* const* symbols;
  const unsigned char* libraryOf;  // each symbol's index in sonames
  void** slots;                    // each symbol's address once resolved
  size_t symbolCount;
};

// Opens every library of the set once; false, with one line on the debug output naming what is
// missing, when one of them cannot be opened (then and on every later call).
bool OpenLazyLibraries(const LazyLibrarySet& set);

// The address of a stub's function, kept in its slot. A library or function that cannot be found
// here ends the program with a line saying which: callers that can do without the set ask
// OpenLazyLibraries first, so this is reached only by a call that could not have run at all.
void* ResolveLazySymbol(const LazyLibrarySet& set, unsigned index);

// Tests: the set's libraries count as missing from now on (as if none could be opened).
void SetLazyLibrariesMissingForTest(const LazyLibrarySet& set);
