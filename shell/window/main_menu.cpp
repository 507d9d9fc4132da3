// Menu 102 built item by item: the slot pages of ten items each under "ロード" and "セーブ", the view,
// settings and help menus with their commands.
#include "shell/window/main_menu.h"

#include <cstdio>
#include <string>

#include "platform/text/sjis_text.h"
#include "platform/win32/popup_menu.h"
#include "services/save_menus.h"
#include "shell/window/accelerators.h"

namespace {

// Builds the menu bar from the leaves up: each function creates a popup, fills it and returns the
// handle, and its caller attaches that to the parent. Once attached, a popup belongs to its
// parent, so destroying the bar destroys the whole tree. The order of the append calls fixes the
// item positions that the header's constants name, so an item added or moved here must be matched
// there.
constexpr int kSlotsPerPage = 10;
constexpr int kOrdinaryPages = 10;

void AppendCommand(HMENU menu, WORD command, const char* utf8) {
  AppendMenuA(menu, MF_STRING, command, SjisText(utf8));
}

void AppendSeparator(HMENU menu) { AppendMenuA(menu, MF_SEPARATOR, 0, nullptr); }

// With MF_POPUP the id argument carries the submenu's handle instead of a command number.
void AppendSubMenu(HMENU menu, HMENU sub, const char* utf8) {
  AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), SjisText(utf8));
}

// Ten slot items from `firstCommand`; their texts are the slot numbers until the slot headers
// rewrite them.
HMENU SlotPage(int32_t firstCommand, int32_t firstSlot) {
  const HMENU page = CreatePopupMenu();
  for (int i = 0; i < kSlotsPerPage; ++i) {
    // Slot numbers reach 109 on the automatic page, so three digits and the terminator must fit.
    char text[8];
    std::snprintf(text, sizeof text, "%02d", firstSlot + i);
    AppendMenuA(page, MF_STRING, static_cast<UINT_PTR>(firstCommand + i), text);
  }
  return page;
}

// "ロード項目 &1" to "ロード項目 1&0": the tenth page's access key is its last digit.
std::string PageTitle(const char* prefix, int page) {
  // Written as "&10", the tenth title would claim the access key 1 a second time.
  const std::string number = page < 9 ? "&" + std::to_string(page + 1) : "1&0";
  return std::string(prefix) + " " + number;
}

HMENU SlotPages(int32_t firstCommand, const char* prefix) {
  const HMENU pages = CreatePopupMenu();
  for (int page = 0; page < kOrdinaryPages; ++page) {
    // Command and slot advance together: page 3 starts at slot 30 and covers firstCommand + 30 to
    // + 39.
    const int32_t slot = page * kSlotsPerPage;
    AppendSubMenu(pages, SlotPage(firstCommand + slot, slot), PageTitle(prefix, page).c_str());
  }
  return pages;
}

HMENU FileMenu() {
  const HMENU loads = SlotPages(kFirstLoadCommand, "ロード項目");
  // 10 pages of 10 put the first automatic slot at 100, so this page uses load commands + 100 to +
  // 109. Only the load menu gets it; the save menu ends at slot 99.
  constexpr int32_t kFirstAutoSlot = kOrdinaryPages * kSlotsPerPage;
  AppendSubMenu(loads, SlotPage(kFirstLoadCommand + kFirstAutoSlot, kFirstAutoSlot),
                "ロード項目 &Auto");
  const HMENU file = CreatePopupMenu();
  AppendSubMenu(file, loads, "ロード(&L)");
  AppendSubMenu(file, SlotPages(kFirstSaveCommand, "セーブ項目"), "セーブ(&S)");
  // Separators take a position too, which is why quick load is item 3 and not 2.
  AppendSeparator(file);
  AppendCommand(file, kCmdQuickLoad, "クイックロード(&R)");
  AppendCommand(file, kCmdQuickSave, "クイックセーブ(&W)");
  AppendSeparator(file);
  AppendCommand(file, kCmdReturnToTitle, "タイトルに戻る(&T)");
  AppendSeparator(file);
  // The text after the tab is only a label; the key itself works through the accelerator table.
  AppendCommand(file, kCmdExit, "終了(&Q)\tALT+F4");
  return file;
}

HMENU ViewMenu() {
  const HMENU formats = CreatePopupMenu();
  AppendCommand(formats, kCmdCaptureJpeg, "JPG");
  AppendCommand(formats, kCmdCapturePng, "PNG");
  const HMENU view = CreatePopupMenu();
  AppendCommand(view, kCmdScreenMode, "画面モード切替(&F)\tAlt+Enter");
  AppendSeparator(view);
  AppendCommand(view, kCmdScreenshot, "画像を保存する\tPrintScreen");
  AppendCommand(view, kCmdScreenshotPost, "画像を保存して投稿する\tCtrl+PrintScreen");
  AppendSubMenu(view, formats, "画像のフォーマット");
  AppendCommand(view, kCmdScreenshotFolder, "画像フォルダを開く");
  return view;
}

HMENU SettingsMenu() {
  const HMENU settings = CreatePopupMenu();
  AppendCommand(settings, kCmdSettingsSound, "環境設定(&E)...");
  AppendSeparator(settings);
  AppendCommand(settings, kCmdSkipMode, "文章スキップ(&S)\tF3");
  AppendCommand(settings, kCmdAutoMode, "文章自動送り(&A)\tF4");
  AppendCommand(settings, kCmdBacklog, "文章読み返し(&L)\tF5");
  AppendSeparator(settings);
  AppendCommand(settings, kCmdSystemMenu, "システムメニュー(&M)\tF6");
  return settings;
}

HMENU HelpMenu() {
  const HMENU pages = CreatePopupMenu();
  AppendCommand(pages, kCmdWebPage1, "公式サイト(&1)");
  AppendCommand(pages, kCmdWebPage2, "サポートページ(&2)");
  AppendCommand(pages, kCmdWebPage3, "お知らせ(&3)");
  AppendCommand(pages, kCmdWebPage4, "コミュニティ(&4)");
  const HMENU help = CreatePopupMenu();
  AppendSubMenu(help, pages, "ウェブサイトに移動(&W)");
  AppendCommand(help, kCmdSupportMail, "サポートメールを送る(&S)");
  AppendSeparator(help);
  AppendCommand(help, kCmdDisguise, "偽装(&D)\tF1");
  AppendSeparator(help);
  AppendCommand(help, kCmdVersion, "バージョン表示(&A)...");
  return help;
}

}  // namespace

HMENU LoadMainMenu() {
  const HMENU bar = CreateMenu();
  // The four menus must keep this order to match kFileMenu (0) to kHelpMenu (3).
  AppendSubMenu(bar, FileMenu(), "ファイル(&F)");
  AppendSubMenu(bar, ViewMenu(), "表示(&V)");
  AppendSubMenu(bar, SettingsMenu(), "設定(&C)");
  AppendSubMenu(bar, HelpMenu(), "ヘルプ(&H)");
  return bar;
}
