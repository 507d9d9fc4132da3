// The earlier game's installed version, found once per run from its program file's version
// resource, and the import and export checks against it.
#include <cstdio>
#include <map>

#include "core/version.h"
#include "platform/text/sjis_text.h"
#include "saveload/takeover.h"

namespace {

constexpr const char* kEarlierProgramFile = "corvalis.exe";

// a.b.c.d as (a & 0xFF) << 24 | (b & 0xFF) << 16 | c; d does not count.
uint32_t TakeoverVersionWord(const VS_FIXEDFILEINFO& info) {
  return (info.dwFileVersionMS >> 16 & 0xFF) << 24 | (info.dwFileVersionMS & 0xFF) << 16 |
         info.dwFileVersionLS >> 16;
}

// Names the version that was asked for: "1.00 " for the import, "1.03 " for the export.
std::string VersionMessage(uint32_t minimumVersion) {
  const uint32_t third = minimumVersion & 0xFFFF;
  const char letter = third >= 1 && third <= 26 ? static_cast<char>('a' + third - 1) : ' ';
  char text[256];
  std::snprintf(text, sizeof text,
                SjisText("『%s』のバージョン %d.%02d%c以降が\r\nインストールされていません。"),
                kEarlierProductTitle, static_cast<int>(minimumVersion >> 24),
                static_cast<int>(minimumVersion >> 16 & 0xFF), letter);
  return text;
}

const installed_version_t& InstalledVersion() {
  static const installed_version_t installed = [] {
    installed_version_t found;
    read_earlier_product_version(&found);
    return found;
  }();
  return installed;
}

}  // namespace

void read_earlier_product_version(installed_version_t* installed) {
  *installed = {};
  std::string folder = GetEarlierProductFolder();
  // No recorded folder means no install: a bare program name is not looked for elsewhere.
  if (folder.empty()) return;
  if (folder.back() != '\\') folder.push_back('\\');
  VS_FIXEDFILEINFO info;
  if (!ReadFileVersion((folder + kEarlierProgramFile).c_str(), &info)) return;
  installed->found = true;
  installed->version = TakeoverVersionWord(info);
}

takeover_check_t takeover_check_of(const installed_version_t& installed, uint32_t minimumVersion) {
  if (installed.version >= minimumVersion) return {true, {}};
  return {false, VersionMessage(minimumVersion)};
}

const takeover_check_t& check_takeover_version(uint32_t minimumVersion) {
  static std::map<uint32_t, takeover_check_t> checks;
  const auto kept = checks.find(minimumVersion);
  if (kept != checks.end()) return kept->second;
  return checks.emplace(minimumVersion, takeover_check_of(InstalledVersion(), minimumVersion))
      .first->second;
}
