// Save-file copies and deletions. Nothing on this system locks a file against them, so a failure
// is final and is not retried.
#include "saveload/save_file_ops.h"

#include "platform/fs/file.h"

namespace {

uint32_t ErrorOrGeneric(uint32_t error) { return error != 0 ? error : platform::kErrorGeneric; }

bool IsMissing(uint32_t error) {
  return error == platform::kErrorFileNotFound || error == platform::kErrorPathNotFound;
}

}  // namespace

uint32_t CopyFileRetry(const std::string& target, const std::string& source) {
  if (target.empty() || source.empty()) return platform::kErrorPathNotFound;
  platform::SetFileAttributes(target, platform::kAttributeNormal);
  uint32_t error = 0;
  if (platform::CopyFileAtomically(source, target, &error)) return 0;
  return ErrorOrGeneric(error);
}

uint32_t DeleteFileRetry(const std::string& path) {
  if (path.empty()) return platform::kErrorPathNotFound;
  platform::SetFileAttributes(path, platform::kAttributeNormal);
  uint32_t error = 0;
  if (platform::DeleteFile(path, &error) || IsMissing(error)) return 0;
  return ErrorOrGeneric(error);
}

bool CopyOrClear(const std::string& source, const std::string& target) {
  if (source.empty() || target.empty()) return false;
  const uint32_t copied = CopyFileRetry(target, source);
  if (copied == platform::kErrorFileNotFound) return DeleteFileRetry(target) == 0;
  return copied == 0;
}
