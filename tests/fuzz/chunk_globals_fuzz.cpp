// Fuzzes the reader of a chunk's top-level assignments: any bytes are read within their end, and
// the dump of every chunk the script compiler takes is one the reader accepts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include <lua.hpp>

#include "script/chunk_globals.h"
#include "script/lua_scripter.h"

namespace {

int AppendToDump(lua_State*, const void* bytes, size_t size, void* dump) {
  static_cast<std::string*>(dump)->append(static_cast<const char*>(bytes), size);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::set<std::string> names;
  TopLevelGlobalAssignments(bytes, &names);

  const std::unique_ptr<lua_State, decltype(&lua_close)> state(luaL_newstate(), lua_close);
  if (!CompileScriptChunk(state.get(), bytes.data(), size, "fuzz")) return 0;
  std::string dump;
  names.clear();
  if (lua_dump(state.get(), AppendToDump, &dump) != 0 || !TopLevelGlobalAssignments(dump, &names))
    std::abort();
  return 0;
}
