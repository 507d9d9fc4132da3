// File copies that cannot leave half a file: the source is read whole and written as a new file
// renamed over the target, with the source's last-write time.
#include <cerrno>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/fs/file.h"
#include "platform/fs/paths.h"

namespace platform {

bool CopyFileAtomically(std::string_view sourceGamePath, std::string_view targetGamePath,
                        uint32_t* error) {
  FileFacts facts;
  if (!GetFileFacts(sourceGamePath, &facts, error)) return false;
  std::ifstream in(ToDiskPath(sourceGamePath), std::ios::binary);
  std::vector<char> bytes;
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), {});
  if (!in.good() && !in.eof()) {
    if (error) *error = kErrorAccessDenied;
    return false;
  }
  return WriteFileAtomically(targetGamePath, bytes.data(), bytes.size(), error,
                             facts.last_write_time);
}

}  // namespace platform
