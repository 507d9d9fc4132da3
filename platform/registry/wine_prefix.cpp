// The Wine prefix: found from the environment, its "system.reg" read within a size bound, its
// drives followed through their links.
#include "platform/registry/wine_prefix.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>

#include <strings.h>

#include "platform/fs/paths.h"
#include "platform/registry/wine_registry.h"
#include "platform/text/cp932.h"

namespace platform {

namespace {

// The file's text, or nothing when it is missing or beyond the bound.
std::optional<std::string> ReadBoundedText(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<uint64_t>(size) > kMaxWineRegistryBytes) return std::nullopt;
  std::string text(static_cast<size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(text.data(), size)) return std::nullopt;
  return text;
}

}  // namespace

std::string WinePrefixFolder() {
  const char* prefix = std::getenv("WINEPREFIX");
  if (prefix != nullptr && prefix[0] == '/') return prefix;
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.wine";
  return {};
}

std::string ReadWineMachineString(std::string_view keyPath, std::string_view name) {
  const std::string prefix = WinePrefixFolder();
  if (prefix.empty()) return {};
  const std::optional<std::string> text = ReadBoundedText(prefix + "/system.reg");
  if (!text) return {};
  constexpr std::string_view kSoftware = "Software\\";
  if (keyPath.size() > kSoftware.size() &&
      strncasecmp(keyPath.data(), kSoftware.data(), kSoftware.size()) == 0) {
    const std::string redirected =
        std::string(kSoftware) + "Wow6432Node\\" + std::string(keyPath.substr(kSoftware.size()));
    if (auto value = FindWineRegistryString(*text, redirected, name)) return *value;
  }
  return FindWineRegistryString(*text, keyPath, name).value_or(std::string());
}

std::string WineGamePath(std::string_view windowsPath) {
  const bool hasDrive = windowsPath.size() >= 2 && windowsPath[1] == ':' &&
                        ((windowsPath[0] >= 'A' && windowsPath[0] <= 'Z') ||
                         (windowsPath[0] >= 'a' && windowsPath[0] <= 'z'));
  const std::string prefix = WinePrefixFolder();
  if (!hasDrive || prefix.empty()) return {};
  const char drive = static_cast<char>(windowsPath[0] | 0x20);
  const std::string link = prefix + "/dosdevices/" + drive + ":";
  char target[PATH_MAX];
  if (realpath(link.c_str(), target) == nullptr) return {};
  std::string path = ToGamePath(target);
  std::string_view rest = windowsPath.substr(2);
  while (!rest.empty() && rest.front() == '\\') rest.remove_prefix(1);
  if (path.empty() || rest.empty()) return path;
  if (path.back() != '\\') path.push_back('\\');
  return path + Utf8ToCp932(rest);
}

}  // namespace platform
