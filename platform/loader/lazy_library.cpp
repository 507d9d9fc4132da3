// Opening a set of libraries once, by soname, and resolving its stubs' functions.
#include "platform/loader/lazy_library.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/debug_output.h"

namespace {

// Keeps one record for each library set, keyed by the address of the LazyLibrarySet object, and
// answers from it whether the set is usable and where its functions are. OpenLazyLibraries reports
// a failed opening to its caller, while ResolveLazySymbol opens the set itself if needed and ends
// the program on failure. One mutex guards the records in both, and in the test switch that resets
// a record.
struct OpenedSet {
  bool tried = false;
  bool missingForTest = false;
  std::vector<void*> handles;  // empty when a library could not be opened
};

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

std::map<const LazyLibrarySet*, OpenedSet>& Sets() {
  static std::map<const LazyLibrarySet*, OpenedSet> sets;
  return sets;
}

// Under the lock. Global, as a linked library would be: modules the libraries load themselves
// find their symbols.
const OpenedSet& Open(const LazyLibrarySet& set) {
  OpenedSet& opened = Sets()[&set];
  if (opened.tried) return opened;
  // Set before the attempt, so that a failure is remembered too and later calls neither retry nor
  // log again.
  opened.tried = true;
  std::string missing;
  if (opened.missingForTest) missing = std::string(set.sonames[0]) + ": missing for the test";
  for (size_t i = 0; missing.empty() && i < set.libraryCount; ++i) {
    void* handle = dlopen(set.sonames[i], RTLD_LAZY | RTLD_GLOBAL);
    if (handle == nullptr) {
      const char* error = dlerror();
      missing = error ? error : set.sonames[i];
      break;
    }
    opened.handles.push_back(handle);
  }
  if (!missing.empty()) {
    // All or nothing: if the second of three libraries fails, the first one's handle is dropped as
    // well, so an empty list means the set is unusable.
    opened.handles.clear();
    OutputDebugStringA((std::string(set.name) + " library not loaded: " + missing + "\n").c_str());
  }
  return opened;
}

[[noreturn]] void LazyLibraryFail(const std::string& line) {
  OutputDebugStringA((line + "\n").c_str());
  std::abort();
}

}  // namespace

bool OpenLazyLibraries(const LazyLibrarySet& set) {
  const std::lock_guard<std::mutex> hold(Lock());
  return !Open(set).handles.empty();
}

void* ResolveLazySymbol(const LazyLibrarySet& set, unsigned index) {
  const std::lock_guard<std::mutex> hold(Lock());
  if (index >= set.symbolCount)
    LazyLibraryFail(std::string(set.name) + " library: no function " + std::to_string(index));
  const OpenedSet& opened = Open(set);
  const char* symbol = set.symbols[index];
  if (opened.handles.empty()) {
    LazyLibraryFail(std::string(set.name) + " library not loaded, needed for " + symbol);
  }
  // Handles were pushed in the order of sonames, so libraryOf indexes both lists alike.
  void* address = dlsym(opened.handles[set.libraryOf[index]], symbol);
  if (address == nullptr) {
    LazyLibraryFail(std::string(set.name) + " library: " + symbol + " is missing from " +
                    set.sonames[set.libraryOf[index]]);
  }
  std::atomic_ref<void*>(set.slots[index]).store(address, std::memory_order_release);
  return address;
}

void SetLazyLibrariesMissingForTest(const LazyLibrarySet& set) {
  const std::lock_guard<std::mutex> hold(Lock());
  OpenedSet& opened = Sets()[&set];
  opened.missingForTest = true;
  // Makes the next Open run again and take the test's branch; addresses already stored in the
  // slots stay.
  opened.tried = false;
  opened.handles.clear();
}
