// Fuzzes the reader of another program file's version: any bytes as a PE file, its version
// resource found within them, flattened into a block, and the block's values read within it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "core/version.h"
#include "core/version_resource.h"

namespace {

void QueryAll(const std::vector<uint8_t>& block) {
  for (const char* path : {"\\", "\\VarFileInfo\\Translation",
                           "\\StringFileInfo\\041103a4\\FileDescription", "\\StringFileInfo"}) {
    const void* value = nullptr;
    uint32_t size = 0;
    if (!QueryVersionValue(block, path, &value, &size)) continue;
    const auto* bytes = static_cast<const uint8_t*>(value);
    if (bytes < block.data() || bytes + size > block.data() + block.size()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  const std::span<const uint8_t> resource = FindVersionResource(file);
  if (!resource.empty() &&
      (resource.data() < data || resource.data() + resource.size() > data + size))
    std::abort();
  std::vector<uint8_t> block;
  if (FlattenVersionInfo(resource, block)) QueryAll(block);
  // The same bytes taken as a version tree on their own.
  if (FlattenVersionInfo(file, block)) QueryAll(block);
  return 0;
}
