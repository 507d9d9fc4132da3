// One warning box per stuck episode: an automatic save, a menu and a script's load all hit the same
// kept work, and the player needs to hear of it once, not at every save point.
#include "saveload/kept_work_notice.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/utilities.h"
#include "platform/fs/paths.h"
#include "platform/text/cp932.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/message_box.h"
#include "saveload/save_boxes.h"
#include "saveload/slot_files.h"

namespace {

bool& Told() {
  static bool told = false;
  return told;
}

// "スロット002、005" by file number, with the earlier game named for its folder.
std::string SlotList(PathKey key, std::span<const int32_t> slots) {
  std::string text = key == PathKey::kEarlierSave
                         ? std::string(SjisText("『")) + kEarlierProductTitle + SjisText("』の")
                         : std::string();
  if (slots.empty()) return text + SjisText("すべてのスロット");
  text += SjisText("スロット");
  for (size_t i = 0; i < slots.size(); ++i) {
    char number[16];
    std::snprintf(number, sizeof(number), "%03d", SlotFileNumber(slots[i]));
    if (i > 0) text += SjisText("、");
    text += number;
  }
  return text;
}

// The folder as the player finds it on this machine.
std::string FolderOf(PathKey key) {
  const std::string file = platform::ToDiskPath(SlotFileName(key, kWorkFileNumber));
  return Utf8ToCp932(std::filesystem::path(file).parent_path().string());
}

}  // namespace

void TellOfKeptWork(PathKey key, std::span<const int32_t> slots) {
  if (Told()) return;
  Told() = true;
  const std::string list = SlotList(key, slots);
  const std::string folder = FolderOf(key);
  const char* format = SjisText(
      "セーブデータの入れ替えが途中で止まっています。\r\n"
      "%sは、元のデータに戻るまで保存もロードもできません。\r\n"
      "元のデータは次のフォルダーの save111 で始まるファイルにあります。\r\n%s\r\n"
      "このフォルダーに書き込めるようにすると（空き容量や読み取り専用の設定）、\r\n"
      "次に保存やロードをするときに自動的に元に戻ります。");
  std::string text(std::string_view(format).size() + list.size() + folder.size() + 1, '\0');
  std::snprintf(text.data(), text.size(), format, list.c_str(), folder.c_str());
  ShowSaveBox(text.c_str(), SjisText("警告！"), MB_OK | MB_ICONWARNING);
}

void ForgetToldKeptWork() { Told() = false; }
