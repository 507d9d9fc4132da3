// The launcher's settings page: every control writes its values at once and refills the page; the
// network part shows and stores the account through the account store.
#include <algorithm>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/settings_store.h"
#include "core/zblock.h"
#include "media/device/d3d_application.h"
#include "platform/text/sjis_text.h"
#include "platform/win32/dialog.h"
#include "platform/win32/message_box.h"
#include "services/online.h"
#include "shell/launcher/account_store.h"
#include "shell/launcher/launch_settings.h"
#include "shell/launcher/launcher.h"
#include "shell/launcher/launcher_display.h"
#include "shell/launcher/launcher_login.h"
#include "shell/settings_dialog/settings_dialog_pages.h"
#include "shell/startup.h"

namespace {

constexpr int kIdConnect = 1293;
constexpr int kIdAutoUpdate = 1294;
constexpr int kIdUserLabel = 1417;
constexpr int kIdPasswordLabel = 1418;
constexpr int kIdUser = 1366;
constexpr int kIdPassword = 1367;
constexpr int kIdClear = 1420;
constexpr int kIdPageReset = 1374;
constexpr int kIdResetResolution = 1266;
constexpr int kIdBestResolution = 1265;
constexpr int kIdStandard = 1267;

// Each box takes at most the 79 bytes the server reads of each; the encoded account ("username=",
// "&password=", every byte possibly as three) then always fits its 1023 bytes whole.
constexpr int kAccountBoxLimit = 79;
// With both boxes full and every byte encoded as three, the text is 9 + 237 + 10 + 237 = 493
// bytes, well under this limit. `BoxText` also sizes its buffer from it.
constexpr size_t kAccountTextLimit = 1023;
constexpr int kAccountLevel = 6;

// The ids are written as plain numbers and have to stay in step with the control constants: 1293
// is kIdConnect, 1374 is kIdPageReset, 1420 is kIdClear. A control renumbered in one place only
// would lose its help text.
const HelpEntry kHelp[] = {
    {1001, "画面全体を使ってゲームをプレイします。"},
    {1002,
     "最大の色数でゲームをプレイします。\r\nチェックを外すと画質は若干落ちますが、動作が軽くなるこ"
     "とがあります。"},
    {1264,
     "ゲーム画面の解像度を指定します。\r\n下の方ほど高品質ですが、速度が低下することがあります。"},
    {1266, "解像度の設定を初期設定に戻します。"},
    {1267, "画面モードの各設定を初期設定に戻します。"},
    {1265,
     "画面モードの各設定を現在のデスクトップと同じにします。\r\n液晶ディスプレイや高解像度でゲーム"
     "を楽しみたい方向けですが、高速なビデオカードが必要です。"},
    {1201,
     "３Ｄ画面における画像の品質を指定します。\r\n正常に動作しない場合やビデオメモリが少ない場合は"
     "設定を変えてみて下さい。"},
    {1242,
     "16bitにすると動作が軽くなりますが、画面がちらつくことがあります。\r\n通常はAUTOにしてください"
     "。"},
    {1243, "地形テクスチャの解像度を粗くすることで消費メモリ量を減らします。"},
    {1244, "キャラクタの解像度を粗くすることで消費メモリ量を減らします。"},
    {1003, "表示速度をディスプレイ機器の垂直同期に合わせます。"},
    {1216,
     "ハードウェアカーソル機能がある場合、使用することでカーソルの動きをスムーズにします。\r\nマウ"
     "スカーソルがうまく動かない場合は無効にしてみてください。"},
    {1217, "シェーダ機能を有効にします。\r\n正常に表示されない場合は無効にしてみて下さい。"},
    {1218, "ゲームパッドを有効にします。"},
    {1220, "マウスホイールを有効にします。"},
    {1448,
     "デスクトップやほかのウィンドウをクリックするなどして\r\nゲームを非アクティブにしたときに、ゲ"
     "ームの進行を一時停止します。"},
    {1381, "特定の環境における問題を回避するために、ムービーをスキップします。"},
    {1446, "ムービーを新しい方式で再生します。\r\n再生できない場合は従来の方法で再生します。"},
    {1374, ""},
    {1293, "インターネットに接続してオンライン機能を使用します。"},
    {1294, "起動時に最新のアップデートがないかチェックします。"},
    {1366, "登録されたユーザー名を入力します。"},
    {1367, "登録されたパスワードを入力します。"},
    {1419, "接続テストを行います。"},
    {1420, "ログイン情報をクリアします"},
};

// Set by `InitPage` before any command is handled. `OnNetworkCheck` ends this dialog after an
// update check, and `StartLoginTest` gets it as the window that takes a result when there is no
// page.
HWND pageOwner = nullptr;  // the launcher of the open page

// The registry holds the value as an unsigned DWORD, so a negative setting keeps its bit pattern:
// the -1 of "EvrMode" is written as 0xFFFFFFFF.
void WriteMain(const char* name, int32_t value) {
  RegWriteDword("main", name, static_cast<uint32_t>(value));
}

// The writes go through a volatile pointer because the compiler may otherwise drop stores to a
// buffer that is not read again. The bytes are zeroed before `clear`, which only sets the length
// to 0 and would leave the characters in memory.
void Wipe(std::string& text) {
  volatile char* bytes = text.data();
  for (size_t i = 0; i < text.size(); ++i) bytes[i] = 0;
  text.clear();
}

bool Checked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED; }

// A value follows its check box only when the page has that box; otherwise it keeps its value.
bool ReadCheck(HWND page, int id, int32_t* target) {
  // False tells `WriteCheck` to leave the registry alone too, so a page without the box changes
  // neither the variable nor the stored value.
  if (!GetDlgItem(page, id)) return false;
  *target = Checked(page, id) ? 1 : 0;
  return true;
}

void WriteCheck(HWND page, int id, const char* name, int32_t* target) {
  if (ReadCheck(page, id, target)) WriteMain(name, *target);
}

// Without a Direct3D object the mode stays all zero, so callers must expect a width, height and
// format of 0.
D3DDISPLAYMODE DesktopMode() {
  D3DDISPLAYMODE desktop{};
  if (TheD3DApplication && TheD3DApplication->direct3d) {
    TheD3DApplication->direct3d->GetAdapterDisplayMode(TheD3DApplication->adapter, &desktop);
  }
  return desktop;
}

void WriteResolution(int32_t width, int32_t height, int32_t refresh) {
  WriteMain("ScreenWidth", width);
  WriteMain("ScreenHeight", height);
  WriteMain("RefreshRate", refresh);
}

// 1001: a window as large as the desktop is not offered, so it falls back to 1024 x 576.
void OnFullscreen(HWND page) {
  if (!GetDlgItem(page, kIdFullscreen)) return;
  const bool full = Checked(page, kIdFullscreen);
  const D3DDISPLAYMODE desktop = DesktopMode();
  // Either side reaching the desktop is enough: on a 1920 x 1080 desktop a 1920 x 900 window falls
  // back as well. Both sides are compared as 64-bit signed values, since a negative int32_t set
  // against the unsigned desktop size would turn into a huge number. An all-zero desktop mode
  // makes the test true for every size that is not negative.
  if (!full && (static_cast<int64_t>(LaunchSettings.ScreenWidth) >= desktop.Width ||
                static_cast<int64_t>(LaunchSettings.ScreenHeight) >= desktop.Height)) {
    LaunchSettings.ScreenWidth = 1024;
    LaunchSettings.ScreenHeight = 576;
    WriteMain("ScreenWidth", 1024);
    WriteMain("ScreenHeight", 576);
  }
  WriteMain("Fullscreen", full ? 1 : 0);
  FillDisplaySettings(page);
}

// Any of the switches writes all of them, then the full-screen action follows.
void OnSwitch(HWND page) {
  const bool windowed = PresentSettings.Windowed != FALSE;
  WriteCheck(page, kIdVsync, "Vsync", &LaunchSettings.Vsync);
  WriteCheck(page, kIdHwCursor, "HWCursor", &LaunchSettings.HWCursor);
  WriteCheck(page, kIdShader, "ShaderEnable", &LaunchSettings.ShaderEnable);
  WriteCheck(page, kIdPad, "PadEnable", &LaunchSettings.PadEnable);
  WriteCheck(page, kIdWheel, "WheelEnable", &LaunchSettings.WheelEnable);
  WriteCheck(page, kIdFullcolor, "Fullcolor", &LaunchSettings.Fullcolor);
  // The pause box counts only while the present settings are windowed; in full screen the setting
  // keeps its value whatever the box shows.
  if (windowed) WriteCheck(page, kIdPauseInactive, "PauseInactive", &Settings.PauseInactive);
  WriteCheck(page, kIdMovieSkip, "MovieSkip", &Settings.MovieSkip);
  if (GetDlgItem(page, kIdNewMovie)) {
    // `WriteCheck` does not fit here because it stores 0 for an unchecked box, and `UseEvr` below
    // takes 0 as on. Unchecked therefore has to be -1: checked gives 1 and `UseEvr` 1, unchecked
    // gives -1 and `UseEvr` 0.
    Settings.EvrMode = Checked(page, kIdNewMovie) ? 1 : -1;
    WriteMain("EvrMode", Settings.EvrMode);
    UseEvr = Settings.EvrMode >= 0 ? 1 : 0;
  }
  OnFullscreen(page);
}

void OnResolutionChosen(HWND page) {
  const LRESULT index = SendDlgItemMessageA(page, kIdResolution, CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL gives -1 when nothing is selected, so the sign is tested before the cast to
  // size_t. The index goes straight into `SelectableModeList`, which means the combo box must list
  // the modes in exactly that order.
  if (index < 0 || static_cast<size_t>(index) >= SelectableModeList.size()) return;
  const D3DDISPLAYMODE mode = SelectableModeList[static_cast<size_t>(index)];
  WriteResolution(static_cast<int32_t>(mode.Width), static_cast<int32_t>(mode.Height),
                  static_cast<int32_t>(mode.RefreshRate));
  FillDisplaySettings(page);
}

// Serves three buttons: the resolution reset touches only the size and refresh rate, the desktop
// preset also sets full screen and colour depth, and the last branch, kIdStandard, sets a 1024 x
// 576 window. Colour follows the desktop format: 32 bits give "Fullcolor" 1, 16 bits give 0. Only
// stored values are written here; `FillDisplaySettings` then updates the page.
void OnScreenPreset(HWND page, int id) {
  const D3DDISPLAYMODE desktop = DesktopMode();
  const int32_t fullColor = FormatBits(desktop.Format) > 16 ? 1 : 0;
  if (id == kIdResetResolution) {
    WriteResolution(1024, 576, 0);
  } else if (id == kIdBestResolution) {
    WriteMain("Fullscreen", 1);
    WriteResolution(static_cast<int32_t>(desktop.Width), static_cast<int32_t>(desktop.Height),
                    static_cast<int32_t>(desktop.RefreshRate));
    WriteMain("Fullcolor", fullColor);
  } else {
    WriteMain("Fullscreen", 0);
    WriteResolution(1024, 576, 0);
    WriteMain("Fullcolor", fullColor);
  }
  FillDisplaySettings(page);
}

// The setting is changed before `RefreshNetworkControls` because that sets the check boxes from
// `Settings`; in the other order it would undo the click.
void OnNetworkCheck(HWND page, int id) {
  if (id == kIdConnect) {
    Settings.ConnectNetwork = Checked(page, kIdConnect) ? 1 : 0;
    WriteMain("ConnectNetwork", Settings.ConnectNetwork);
    RefreshNetworkControls(page);
    return;
  }
  Settings.AutoUpdate = Checked(page, kIdAutoUpdate) ? 1 : 0;
  WriteMain("AutoUpdate", Settings.AutoUpdate);
  RefreshNetworkControls(page);
  if (Settings.ConnectNetwork == 0 || Settings.AutoUpdate == 0) return;
  // Reached only when automatic updates have just been ticked with the network on. The result 1
  // closes the launcher as if it had been cancelled; any other result leaves it open.
  if (OnlineServices().CheckUpdate(page) == 1 && pageOwner) EndDialog(pageOwner, IDCANCEL);
}

std::string BoxText(HWND page, int id) {
  std::string text(kAccountTextLimit + 1, '\0');
  // The returned length leaves out the terminating NUL, so the resize cuts the string to the typed
  // text. The result may be a password: the caller has to `Wipe` it.
  const UINT length = GetDlgItemTextA(page, id, text.data(), static_cast<int>(text.size()));
  text.resize(length);
  return text;
}

// Leaving either box stores the account the boxes hold; an empty user name is no account.
void OnAccountEdited(HWND page) {
  std::string user = BoxText(page, kIdUser);
  std::string password = BoxText(page, kIdPassword);
  // A login result belongs to the account it was made with, so it is dropped before the boxes are
  // looked at. This happens each time a box loses the focus, even if its text is unchanged.
  LoginSucceeded = false;
  if (user.empty()) {
    // This early return passes by the wiping at the end, so the password is cleared here; the user
    // name is empty already.
    Wipe(password);
    ClearStoredAccount();
    RegDeleteMainValue("UserAccount");
    return;
  }
  // Encoding keeps the separators unambiguous: a "&" typed into a password would otherwise end the
  // value early when `AccountPart` splits the text again.
  std::string encodedUser = OnlineServices().UrlEncode(user);
  std::string encodedPassword = OnlineServices().UrlEncode(password);
  std::string text = "username=" + encodedUser + "&password=" + encodedPassword;
  if (text.size() <= kAccountTextLimit) {
    uint32_t total = 0;
    // The size counts the terminating NUL, so it is compressed with the text, and
    // `ShowStoredAccount` cuts at it after inflating.
    FileBlock block =
        DeflateBlock(kAccountLevel, text.c_str(), static_cast<uint32_t>(text.size() + 1), &total);
    if (block) {
      StoreAccount(std::vector<uint8_t>(block.get(), block.get() + total));
      std::fill(block.get(), block.get() + total, 0);
    }
  }
  // Runs whether or not the account was stored. The encoded and joined strings are wiped too, as
  // they hold the password in readable form.
  for (std::string* plain : {&user, &password, &encodedUser, &encodedPassword, &text}) Wipe(*plain);
}

void OnClearAccount(HWND page) {
  // No is the default button, so pressing Enter by habit keeps the account.
  const int answer = MessageBoxA(page, SjisText("本当にクリアしても良いですか？"), SjisText("確認"),
                                 MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
  if (answer != IDYES) return;
  ClearStoredAccount();
  RegDeleteMainValue("UserAccount");
  // The boxes are emptied by hand because `ShowStoredAccount` returns without touching them when
  // no account is stored.
  SetDlgItemTextA(page, kIdUser, "");
  SetDlgItemTextA(page, kIdPassword, "");
}

// Deletes come before writes, and the order matters: "HWCursor" and "DepthFormat" are removed
// first and may then get an explicit value, which a later delete would lose. "Fullscreen",
// "Fullcolor" and "Vsync" stay deleted. The stored account is kept.
void ResetPage(HWND page) {
  for (const char* name : {"Fullscreen", "Fullcolor", "DepthFormat", "FieldReduce", "CharReduce",
                           "HWCursor", "Vsync"}) {
    RegDeleteMainValue(name);
  }
  LaunchSettings.ShaderEnable = 1;
  LaunchSettings.PadEnable = 1;
  LaunchSettings.WheelEnable = 1;
  Settings.PauseInactive = 1;
  for (const char* name : {"ShaderEnable", "PadEnable", "WheelEnable", "PauseInactive"})
    RegDeleteMainValue(name);
  Settings.MovieSkip = 0;
  RegDeleteMainValue("MovieSkip");
  Settings.EvrMode = ResolveEvrMode(0);
  RegDeleteMainValue("EvrMode");
  WriteResolution(1024, 576, 0);
  const HWND cursorBox = GetDlgItem(page, kIdHwCursor);
  // A disabled or absent cursor box leaves "HWCursor" deleted instead of forcing it on.
  if (cursorBox && IsWindowEnabled(cursorBox)) {
    CheckDlgButton(page, kIdHwCursor, BST_CHECKED);
    WriteMain("HWCursor", 1);
  }
  for (const char* name : {"DrawMode", "DepthFormat", "FieldReduce", "CharReduce"})
    WriteMain(name, 0);
  FillDisplaySettings(page);
  // Set directly and not through `OnNetworkCheck`, so a reset turns automatic updates on without
  // starting an update check.
  Settings.ConnectNetwork = 1;
  Settings.AutoUpdate = 1;
  WriteMain("ConnectNetwork", 1);
  WriteMain("AutoUpdate", 1);
  RefreshNetworkControls(page);
}

// The part of the account text from `name` up to the next "&", decoded; `from` moves past it.
std::string AccountPart(const std::string& text, const char* name, size_t* from) {
  // For "username=ann&password=x%26y" the first call finds the value at 9, ends at the "&" at 12
  // and leaves `from` there. The second finds "password=" at 13, takes 22 up to the end at 27 and
  // returns "x&y". A missing name returns an empty string and leaves `from` as it was.
  const size_t start = text.find(name, *from);
  if (start == std::string::npos) return {};
  const size_t valueStart = start + std::char_traits<char>::length(name);
  size_t end = text.find('&', valueStart);
  if (end == std::string::npos) end = text.size();
  *from = end;
  std::string encoded = text.substr(valueStart, end - valueStart);
  std::string decoded = OnlineServices().UrlDecode(encoded);
  Wipe(encoded);
  return decoded;
}

// Each call of `RefreshNetworkControls` ends up here, so with an account stored, the boxes go back
// to it. With none, or one that does not inflate, they keep their text.
void ShowStoredAccount(HWND page) {
  const std::vector<uint8_t> blob = CurrentAccount();
  if (blob.empty()) return;
  uint32_t size = 0;
  FileBlock plain = InflateBlock(blob.data(), static_cast<uint32_t>(blob.size()), &size);
  if (!plain) return;
  std::string text(reinterpret_cast<const char*>(plain.get()), size);
  std::fill(plain.get(), plain.get() + size, 0);
  // Without this cut the NUL stored with the text would become the last byte of the password,
  // whose part runs to the end of the string.
  text.resize(std::char_traits<char>::length(text.c_str()));  // up to the terminating NUL
  size_t from = 0;
  std::string user = AccountPart(text, "username=", &from);
  std::string password = AccountPart(text, "password=", &from);
  SetDlgItemTextA(page, kIdUser, user.c_str());
  SetDlgItemTextA(page, kIdPassword, password.c_str());
  for (std::string* plainText : {&user, &password, &text}) Wipe(*plainText);
}

void InitPage(HWND page, HWND owner) {
  pageOwner = owner;
  PlacePage(page);
  ShowProgramIconAndTitle(page);
  AttachHelpTable(page, kHelp);
  // EM_SETLIMITTEXT limits what the user enters, not text set by the program, so a stored account
  // is still shown whole.
  SendDlgItemMessageA(page, kIdUser, EM_SETLIMITTEXT, kAccountBoxLimit, 0);
  SendDlgItemMessageA(page, kIdPassword, EM_SETLIMITTEXT, kAccountBoxLimit, 0);
  FillDisplaySettings(page);
  RefreshNetworkControls(page);
}

// True means the command belongs to this page, even when its notification code needs no action.
bool LauncherSettingsPageOnCommand(HWND page, int id, WORD code) {
  switch (id) {
    case kIdFullscreen: OnFullscreen(page); return true;
    case kIdFullcolor:
    case kIdVsync:
    case kIdHwCursor:
    case kIdShader:
    case kIdPad:
    case kIdWheel:
    case kIdMovieSkip:
    case kIdNewMovie:
    case kIdPauseInactive: OnSwitch(page); return true;
    case kIdResolution:
      if (code == CBN_SELCHANGE) OnResolutionChosen(page);
      return true;
    case kIdResetResolution:
    case kIdBestResolution:
    case kIdStandard: OnScreenPreset(page, id); return true;
    case kIdConnect:
    case kIdAutoUpdate: OnNetworkCheck(page, id); return true;
    case kIdUser:
    case kIdPassword:
      // Storing waits for the focus to leave: EN_CHANGE also comes when `SetDlgItemTextA` fills a
      // box, so acting on it would store the account again on each refill.
      if (code == EN_KILLFOCUS) OnAccountEdited(page);
      return true;
    case kIdClear: OnClearAccount(page); return true;
    // Clicking the button takes the focus from an account box first, so `OnAccountEdited` has
    // already stored the typed account when the test starts.
    case kIdLoginTest: StartLoginTest(page, pageOwner); return true;
    case kIdPageReset:
      if (ConfirmPageReset(page)) ResetPage(page);
      return true;
    default: return false;
  }
}

}  // namespace

void RefreshNetworkControls(HWND page) {
  CheckDlgButton(page, kIdConnect, Settings.ConnectNetwork != 0 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(page, kIdAutoUpdate, Settings.AutoUpdate != 0 ? BST_CHECKED : BST_UNCHECKED);
  const BOOL online = Settings.ConnectNetwork != 0 ? TRUE : FALSE;
  // The connect box itself is not in the list: disabled along with the others, it could not be
  // used to go online again.
  for (const int id : {kIdAutoUpdate, kIdUserLabel, kIdPasswordLabel, kIdUser, kIdPassword,
                       kIdClear, kIdLoginTest}) {
    if (const HWND control = GetDlgItem(page, id)) EnableWindow(control, online);
  }
  ShowStoredAccount(page);
  // A test may already be running when the page opens, so the caption is taken from the test's
  // state at every refresh.
  SetDlgItemTextA(page, kIdLoginTest,
                  SjisText(LoginTestRunning() ? "ログイン中です…" : "ログインテスト"));
}

INT_PTR SettingsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: InitPage(page, reinterpret_cast<HWND>(lParam)); return TRUE;
    case WM_COMMAND:
      return LauncherSettingsPageOnCommand(page, LOWORD(wParam), HIWORD(wParam)) ? TRUE : FALSE;
    // Arrives through the message queue, so the result is taken in on the thread that owns the
    // page.
    case kMsgLoginResult: TakeLoginResult(); return TRUE;
    case WM_DESTROY: LoginPageClosing(page); return TRUE;
    default: return FALSE;
  }
}
