// The input-config pages on device states fed as SDL events: labels and code names, the capture
// prompt's texts, swaps, held and simultaneous inputs, cancel inputs per page, the grey mouse rows,
// the set stored when a page goes, and a page's anchor, ending sound and the tab it hands the focus
// back to in a book.
#include "screens/config_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/path_table.h"
#include "core/process.h"
#include "core/settings_store.h"
#include "gamedata/player/user.h"
#include "menu2/menu2.h"
#include "menu2/widget_tree.h"
#include "modes/code_names.h"
#include "modes/dialog.h"
#include "modes/interface_sound.h"
#include "platform/dinput/dik_codes.h"
#include "platform/fs/paths.h"
#include "platform/registry/registry.h"
#include "tests/media/input/input_fixture.h"
#include "tests/media/test_device.h"
#include "tests/modes/test_book.h"

namespace {

using namespace orvane::usual;
namespace input = orvane::input;

// A book without background or pages under the page.
class host_dialog_t : public book_style_dialog_t {
 public:
  // The name is the one FindProcess is asked for when a test checks that the dialog has closed.
  host_dialog_t() : book_style_dialog_t("config_host", MENUTYPE_Status, 0, 16, {0.0f, 0.0f}) {}
};

// Creates the folders on the way and replaces an earlier file of that name, so a test can put its
// own table in place.
void WriteDataFile(const char* name, const std::string& bytes) {
  const std::string path = platform::ToDiskPath(BuildPath(PathKey::kData, name));
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Packs texts into fields of one size, cut or padded with NULs. With size 16, {"", "Esc key"}
// gives 32 bytes with the second name at offset 16; a text of full length has no NUL behind it.
std::string Fields(const std::vector<std::string>& texts, size_t size) {
  std::string bytes;
  for (std::string text : texts) {
    text.resize(size, '\0');
    bytes += text;
  }
  return bytes;
}

class ConfigPages : public InputFixture {
 protected:
  // Runs once for the suite, so the text table is shared by its tests and they should not change
  // it.
  static void SetUpTestSuite() {
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    // Text 50 holds a conversion other than "%s", 51 a good pattern, 52 and later are missing.
    std::vector<std::string> texts(52);
    texts[48] = texts[49] = "--";
    texts[50] = "%d!";
    texts[51] = "Push %s now";
    WriteDataFile("btlText", Fields(texts, 64));
  }

  void SetUp() override {
    InputFixture::SetUp();
    // A failed ASSERT in the base SetUp only ends that function, so the failure has to be checked
    // here.
    if (HasFatalFailure()) return;
    const HRESULT hr = media_test::CreateTestDevice(64, 48);
    if (hr == D3DERR_NOTAVAILABLE) GTEST_SKIP() << "no GL context here";
    ASSERT_EQ(hr, D3D_OK);
    // Set only once the device exists; TearDown goes by it when it decides whether there is
    // anything to release and restore.
    device_made_ = true;
    clear_users();
    users().push_back(std::make_shared<user_t>());
    // Scale and letterbox are globals that outlive the test, so they are saved before being fixed
    // to known values.
    saved_scale_ = CanvasScale;
    saved_letterbox_ = LetterboxRect;
    CanvasScale = 1.0;
    LetterboxRect = {0, 0, 1024, 576};
    // Records sound names in the order they are played. The function holds this fixture, so
    // TearDown has to remove it.
    orvane::system::interface_sound_output = [this](const char* name) { sounds.push_back(name); };
    ResetInputMappingsForTest();
    // Sets stored by an earlier test would replace the defaults that the expected codes are based
    // on.
    for (const char* name : {"mouse", "keyboard"}) DeleteStored(name);
    // Without the name file, rows show their codes as "#" and hex digits; a test that wants names
    // writes the file itself.
    std::filesystem::remove(platform::ToDiskPath(BuildPath(PathKey::kData, "btlCfgkey")));
    // Not deleted in the fixture: it goes with the other processes in ReleaseAllProcesses, or
    // earlier if its last page ends.
    dialog = new host_dialog_t;
  }
  void TearDown() override {
    // The fixture's hold on the page goes first, while the dialog and device are still there.
    page.reset();
    if (device_made_) {
      // Processes and users are released before the application that owns the device.
      ReleaseAllProcesses();
      clear_users();
      D3D_DestroyApplication();
      CanvasScale = saved_scale_;
      LetterboxRect = saved_letterbox_;
    }
    orvane::system::interface_sound_output = nullptr;
    ResetInputMappingsForTest();
    InputFixture::TearDown();
  }

  static void DeleteStored(const char* name) {
    HKEY key = nullptr;
    // If the key can't be opened there is nothing stored to delete, so this is not a failure.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\BrenlowWorks\\corvalis_plus\\config", 0,
                      KEY_WRITE, &key) != ERROR_SUCCESS)
      return;
    RegDeleteValueA(key, name);
    RegCloseKey(key);
  }

  template <typename Page>
  Page& Open() {
    // Both page and the dialog's groups now hold the page. To drop it, and so have its set stored,
    // a test must reset the one and clear the other.
    auto made = std::make_shared<Page>(dialog, nullptr);
    page = made;
    dialog->push_group(made);
    return *made;
  }

  // One frame: the devices are read, then every menu advances.
  void Frame() {
    time_ += 0.02;
    // The poll comes before the menus advance, so a key pressed just before Frame is seen by the
    // prompt in that same frame.
    PollAt(time_);
    menu2::GetAdvancables().AdvanceAll(0.02);
  }
  void Choose(int32_t row) {
    const menu2::GridT cell{0, row};
    page->list->Select(&cell, true);
  }
  bool PromptOpen() const { return !dialog->open_prompts.empty(); }
  std::vector<std::string> PromptRows() const {
    // Needs an open prompt, since front() on an empty list is undefined; tests check PromptOpen
    // first.
    std::vector<std::string> rows;
    for (const menu2::CMenu2Item& item : *dialog->open_prompts.front().menu)
      rows.push_back(item.text);
    return rows;
  }
  std::vector<std::string> ListRows() const {
    std::vector<std::string> rows;
    for (const menu2::CMenu2Item& item : *page->list) rows.push_back(item.text);
    return rows;
  }
  // Presses and releases a key across two frames.
  void Tap(SDL_Scancode key) {
    // Each change gets its own frame. Pressed and released between two polls, the key would never
    // be seen as down.
    Key(key, true);
    Frame();
    Key(key, false);
    Frame();
  }

  host_dialog_t* dialog = nullptr;
  std::shared_ptr<config_phase_t> page;
  std::vector<std::string> sounds;

 private:
  bool device_made_ = false;
  double time_ = 1.0;
  double saved_scale_ = 1.0;
  RECT saved_letterbox_{};
};

using Codes = config_phase_t::binding_set_t;

TEST(CodeNames, WholeFieldsBoundedByTheirSixteenBytes) {
  // The third name fills its field and has no NUL, so reading it as a C string would run on into
  // "tail". Those last 4 bytes are less than a field and give no name: 52 bytes make 3.
  const std::string bytes = Fields({"Left", "", std::string(16, 'x')}, 16) + "tail";
  const std::vector<std::string> names =
      parse_code_names(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  EXPECT_EQ(names, (std::vector<std::string>{"Left", "", std::string(16, 'x')}));
  EXPECT_TRUE(parse_code_names(nullptr, 40).empty());
}

TEST(InputSnapshot, AndXorEmpty) {
  input_snapshot_t a, b;
  a.set(kKeyboardInputs, DIK_Z, true);
  a.set(kMouseInputs, 1, true);
  b.set(kMouseInputs, 1, true);
  b.set(kPadInputs, 127, true);
  // a holds Z and mouse 1, b holds mouse 1 and pad 127. The "and" keeps mouse 1 alone, the "xor"
  // keeps Z and pad 127.
  input_snapshot_t both = a;
  both &= b;
  EXPECT_TRUE(both.down(kMouseInputs, 1));
  EXPECT_FALSE(both.down(kKeyboardInputs, DIK_Z));
  input_snapshot_t differ = a;
  differ ^= b;
  EXPECT_TRUE(differ.down(kKeyboardInputs, DIK_Z));
  EXPECT_TRUE(differ.down(kPadInputs, 127));
  EXPECT_FALSE(differ.down(kMouseInputs, 1));
  EXPECT_FALSE(differ.down(kPadInputs, 128));
  // A snapshot combined with itself has no differences left, which is what empty() reports.
  differ ^= differ;
  EXPECT_TRUE(differ.empty());
}

TEST_F(ConfigPages, LabelsAndPromptTextsWithoutPad) {
  // Code 1 (Escape) has a name; Z (0x2c) and the others lie beyond the file's names.
  WriteDataFile("btlCfgkey", Fields({"", "Esc key"}, 16));
  Open<key_config_phase_t>();
  // The rows follow the default set Z, X, C, Space, D, A, Escape. Code 1 is the only one of these
  // the two-name file reaches.
  EXPECT_EQ(ListRows(),
            (std::vector<std::string>{"#2c", "#2d", "#2e", "#39", "#20", "#1e", "Esc key"}));
  Choose(0);
  ASSERT_TRUE(PromptOpen());
  // Text 50 is no "%s" pattern: the built-in text; 51 is one; 52 is missing.
  EXPECT_EQ(PromptRows(), (std::vector<std::string>{"\"attack\"", "Push keyboard's key now",
                                                    "You can cancel the mouse"}));
  EXPECT_EQ(sounds, (std::vector<std::string>{"se001"}));
}

TEST_F(ConfigPages, MousePageGreyRowsLabelsAndTexts) {
  Open<mouse_config_phase_t>();
  // Mouse labels count from one: the codes 0, 3, 4, 1 and 5 read #1, #4, #5, #2 and #6. The two
  // "--" rows hold no button, code -1.
  EXPECT_EQ(ListRows(), (std::vector<std::string>{"#1", "#4", "#5", "#2", "--", "--", "#6"}));
  EXPECT_EQ(page->list->RowAt(4).colours[0], 0xff808080u);
  EXPECT_EQ(page->items[4].label, "");
  // A grey row refuses the choice: it plays se002 and no prompt opens.
  Choose(5);
  EXPECT_FALSE(PromptOpen());
  EXPECT_EQ(sounds, (std::vector<std::string>{"se002"}));
  Choose(0);
  ASSERT_TRUE(PromptOpen());
  EXPECT_EQ(PromptRows(), (std::vector<std::string>{"\"move & attack\"", "Push mouse's button now",
                                                    "You can cancel the keyboard"}));
}

TEST_F(ConfigPages, KeyOfAnotherRowSwapsAndTheSameKeyChangesNothing) {
  Open<key_config_phase_t>();
  Choose(0);
  Tap(SDL_SCANCODE_X);
  EXPECT_FALSE(PromptOpen());
  // X belonged to row 1, so that row takes over Z from row 0 and no key is bound twice.
  EXPECT_EQ(page->bindings(), (Codes{DIK_X, DIK_Z, DIK_C, DIK_SPACE, DIK_D, DIK_A, DIK_ESCAPE}));
  EXPECT_EQ(ListRows()[0], "#2d");
  EXPECT_EQ(ListRows()[1], "#2c");

  Choose(0);
  Tap(SDL_SCANCODE_X);
  EXPECT_FALSE(PromptOpen());
  EXPECT_EQ(page->bindings(), (Codes{DIK_X, DIK_Z, DIK_C, DIK_SPACE, DIK_D, DIK_A, DIK_ESCAPE}));
  // Each round plays the sound twice, for choosing the row and for the key taken, even when the
  // key was already the row's own.
  EXPECT_EQ(sounds, (std::vector<std::string>{"se001", "se001", "se001", "se001"}));
}

TEST_F(ConfigPages, ChoosingKeyCountsOnlyOncePressedAgain) {
  Open<key_config_phase_t>();
  Key(SDL_SCANCODE_RETURN, true);
  Frame();
  // Return is already down when the prompt opens. Neither holding it on nor letting it go may
  // count; only the new press in Tap does.
  Choose(2);
  Frame();
  Key(SDL_SCANCODE_RETURN, false);
  Frame();
  EXPECT_TRUE(PromptOpen());
  Tap(SDL_SCANCODE_RETURN);
  EXPECT_FALSE(PromptOpen());
  EXPECT_EQ(page->items[2].code, DIK_RETURN);
}

TEST_F(ConfigPages, TwoKeysInOneFrameBindTheLowerCode) {
  Open<key_config_phase_t>();
  Choose(6);
  // D goes down first, yet A wins: its code 0x1e is below D's 0x20, and both arrive in the same
  // poll.
  Key(SDL_SCANCODE_D, true);
  Key(SDL_SCANCODE_A, true);
  Frame();
  EXPECT_FALSE(PromptOpen());
  // A (0x1e) goes to pause; the movement row that held A takes Escape.
  EXPECT_EQ(page->bindings(), (Codes{DIK_Z, DIK_X, DIK_C, DIK_SPACE, DIK_D, DIK_ESCAPE, DIK_A}));
}

TEST_F(ConfigPages, CancelKeysBindOnTheKeyboardPageAndCancelOnTheMousePage) {
  for (const SDL_Scancode key :
       {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_RETURN, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_SPACE}) {
    Open<key_config_phase_t>();
    Choose(1);
    Tap(key);
    EXPECT_FALSE(PromptOpen()) << key;
    // X is the row's default and none of the four keys, so a changed code means the key was bound
    // and did not cancel.
    EXPECT_NE(page->items[1].code, DIK_X) << key;
    // Both holders let go, so the page is gone before the next one opens. The dialog itself stays,
    // since clearing the groups doesn't end a page.
    page.reset();
    dialog->groups.clear();

    Open<mouse_config_phase_t>();
    Choose(1);
    // A mouse button going down in the same frame is not taken: the cancel comes first.
    Key(key, true);
    MouseButton(SDL_BUTTON_MIDDLE, true);
    Frame();
    Key(key, false);
    MouseButton(SDL_BUTTON_MIDDLE, false);
    EXPECT_FALSE(PromptOpen()) << key;
    // The untouched default set. The middle button would have brought in code 2, which isn't in
    // it.
    EXPECT_EQ(page->bindings(), (Codes{0, 3, 4, 1, -1, -1, 5})) << key;
    EXPECT_EQ(sounds.back(), "se002");
    // Lets the two releases be read, so neither input is still down when the next page opens.
    Frame();
    page.reset();
    dialog->groups.clear();
  }
}

TEST_F(ConfigPages, MouseButtonsCancelTheKeyboardPage) {
  Open<key_config_phase_t>();
  Choose(0);
  MouseButton(SDL_BUTTON_RIGHT, true);
  Frame();
  EXPECT_FALSE(PromptOpen());
  EXPECT_EQ(page->items[0].code, DIK_Z);
}

TEST_F(ConfigPages, PageStandsOnItsRoundedAnchorAndEndsWithTheCancelSound) {
  // 1024 - 340 x 1.125 = 641.5: a tie, rounded to even.
  CanvasScale = 1.125;
  Open<key_config_phase_t>();
  EXPECT_EQ(page->image_point.x, 642.0f);
  EXPECT_EQ(page->image_point.y, 0.0f);
  EXPECT_EQ(page->key, 12);
  // It is the dialog's only group, so ending it closes the dialog too; dialog must not be used
  // after this line.
  page->end(1);
  EXPECT_EQ(FindProcess("config_host"), nullptr) << "its last group ended: the dialog closed";
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.back(), "se002");
}

TEST_F(ConfigPages, AnEndedPageShowsTheStatusPageAgain) {
  auto* book = new book_test::test_book_t();
  const auto status = book->add_page(0, 0);
  book->add_page(0, 10);
  book->add_page(0, 12);
  book->layout_tabs({});
  // Starts from the tab of page 12, so that the return to the first page below is a real change.
  ASSERT_TRUE(book->select_group_page({0, 12}));
  const auto key_page = std::make_shared<key_config_phase_t>(book, nullptr);
  book->push_group(key_page);
  // Drops whatever selecting and opening played, leaving only the sound of the ending.
  sounds.clear();
  key_page->end(0);
  EXPECT_EQ(book->groups.size(), 1u);
  EXPECT_EQ(book->current_page(), status);
  EXPECT_EQ(book->remembered_tabs[0], 0);
  EXPECT_EQ(sounds, std::vector<std::string>{"se002"});
  book->close(0);
}

TEST_F(ConfigPages, DroppedPageStoresItsSetAsTheBattleReadsIt) {
  Open<mouse_config_phase_t>();
  Choose(0);
  MouseButton(SDL_BUTTON_MIDDLE, true);
  Frame();
  ASSERT_FALSE(PromptOpen());
  // The page is destroyed only when the groups let go of it as well; that is the moment its set is
  // stored.
  page.reset();
  dialog->groups.clear();
  // Opened and dropped without a change, the keyboard page still stores its set, here the
  // defaults.
  Open<key_config_phase_t>();
  page.reset();
  dialog->groups.clear();

  Codes mouse{}, keyboard{};
  EXPECT_TRUE(input::load_mouse_bindings(mouse.data()));
  EXPECT_TRUE(input::load_keyboard_bindings(keyboard.data()));
  // The middle button is code 2, which no row held.
  EXPECT_EQ(mouse, (Codes{2, 3, 4, 1, -1, -1, 5}));
  std::vector<unsigned char> stored(64);
  uint32_t size = 0;
  // size receives the stored length, and the buffer is cut to it so that the comparison covers
  // length as well as content.
  ASSERT_TRUE(RegReadValue("config", "mouse", stored.data(), 64, &size));
  stored.resize(size);
  EXPECT_EQ(stored, input::binding_set_document(mouse.data()));
  Codes defaults{};
  input::fill_keyboard_defaults(defaults.data());
  EXPECT_EQ(keyboard, defaults);
  input::build_battle_bindings();
  // The button bound on the first mouse row arrives as the only mouse code of command 11.
  EXPECT_EQ(input::command_bindings.at(11).codes[input::device_mouse], std::vector<int32_t>{2});
}

class ConfigPagesWithPad : public ConfigPages {
 protected:
  void SetUp() override {
    ConfigPages::SetUp();
    // Returning from the base SetUp doesn't tell whether it skipped or failed; without a device no
    // pad is attached.
    if (IsSkipped() || HasFatalFailure()) return;
    const int index = AttachVirtualPad("Config Pad");
    ASSERT_GE(index, 0) << SDL_GetError();
    pad_index_ = index;
    pad = SDL_JoystickOpen(index);
    ASSERT_NE(pad, nullptr);
    // The virtual pad has to be attached by now, or there would be no device to pick up.
    ASSERT_EQ(TheDIApplication->SetPadDevice(nullptr), S_OK);
  }
  void TearDown() override {
    page.reset();
    // The input application goes before the joystick it reads is closed and detached.
    DIApplication::Destroy();
    if (pad != nullptr) SDL_JoystickClose(pad);
    if (pad_index_ >= 0) SDL_JoystickDetachVirtual(pad_index_);
    ConfigPages::TearDown();
  }
  // Only sets the state of the virtual pad; the page sees it at the next Frame.
  void PadButton(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(pad, button, down ? 1 : 0);
  }

  SDL_Joystick* pad = nullptr;

 private:
  int pad_index_ = -1;
};

TEST_F(ConfigPagesWithPad, PadButtonsBindOnThePadPageAndCancelElsewhere) {
  Open<pad_config_phase_t>();
  Choose(6);
  EXPECT_EQ(PromptRows()[2], "You can cancel the mouse ot keyboard");
  PadButton(SDL_CONTROLLER_BUTTON_A, true);
  Frame();
  EXPECT_FALSE(PromptOpen());
  // A is code 0, which row 0 held. Row 6 takes it and row 0 gets row 6's former code 8.
  EXPECT_EQ(page->bindings(), (Codes{8, 1, 2, 3, 5, 4, 0}));
  PadButton(SDL_CONTROLLER_BUTTON_A, false);
  // The release is read before the next page opens, so the press further down counts as a new one.
  Frame();
  page.reset();
  dialog->groups.clear();
  Codes stored{};
  EXPECT_TRUE(input::load_pad_bindings(stored.data()));
  EXPECT_EQ(stored, (Codes{8, 1, 2, 3, 5, 4, 0}));

  Open<key_config_phase_t>();
  Choose(0);
  EXPECT_EQ(PromptRows()[2], "You can cancel the mouse or pad");
  PadButton(SDL_CONTROLLER_BUTTON_A, true);
  Frame();
  EXPECT_FALSE(PromptOpen());
  // On the keyboard page the same button only closes the prompt, and the row keeps Z.
  EXPECT_EQ(page->items[0].code, DIK_Z);
  EXPECT_EQ(sounds.back(), "se002");
}

}  // namespace
