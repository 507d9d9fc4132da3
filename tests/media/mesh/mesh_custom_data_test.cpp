// The game's own model blocks: material names (pre-scan and name block), the model transform, and
// event blocks, each refused or cut short where a block holds fewer bytes than its fields; event
// sounds made from their numbers and played when their key is passed.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/path_table.h"
#include "media/mesh/d3d_object_allocator.h"
#include "media/mesh/mesh_custom_data.h"
#include "media/sound/sound.h"
#include "mesh_fixture.h"
#include "platform/dsound/sound_buffer.h"
#include "platform/dsound/sound_device.h"
#include "platform/win32/window.h"

namespace {

using mesh_test::Containers;
using mesh_test::LogLines;

// Builds small byte blocks in memory for the block parsers, then loads whole model texts to see
// the same data arrive on mesh containers and animation events. The parser tests touch no files.
// The later tests write models through the shared fixture, and the sound test also needs a window,
// a sound device and a wave file in place before it loads its model.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Appends the four bytes of v in the machine's own order. On a little-endian machine 2 becomes 2,
// 0, 0, 0, the same bytes as the hand-written "count only" case.
void PutWord(std::vector<uint8_t>* bytes, uint32_t v) {
  const auto* p = reinterpret_cast<const uint8_t*>(&v);
  bytes->insert(bytes->end(), p, p + 4);
}

TEST(MaterialNameBlock, ReadsWithinTheBlockOnly) {
  std::vector<uint8_t> two;
  PutWord(&two, 2);
  // The explicit length 9 keeps the zero inside the literal and the one that ends it; without it
  // the string would stop after "red".
  for (char ch : std::string("red\0blue", 9)) two.push_back(static_cast<uint8_t>(ch));
  std::vector<uint8_t> unterminated = two;
  unterminated.pop_back();
  // Only one name follows this count, so reading has to end at the block's edge and not when the
  // count runs out.
  std::vector<uint8_t> huge;
  PutWord(&huge, 0xFFFFFFFF);
  for (char ch : std::string("red", 4)) huge.push_back(static_cast<uint8_t>(ch));
  const struct {
    const char* what;
    std::vector<uint8_t> block;
    bool read;
    std::vector<std::string> names;
  } cases[] = {
      {"two names", two, true, {"red", "blue", "c"}},
      {"last name without its zero", unterminated, true, {"red", "b", "c"}},
      {"count beyond the block", huge, true, {"red", "b", "c"}},
      {"three bytes", {2, 0, 0}, false, {"a", "b", "c"}},
      {"count only", {2, 0, 0, 0}, true, {"a", "b", "c"}},
  };
  for (const auto& c : cases) {
    // A fresh list for each case, because names are replaced in place: entries the block does not
    // reach keep their old value, as "c" does after a block of two names.
    std::vector<std::string> names{"a", "b", "c"};
    EXPECT_EQ(ApplyMaterialNameBlock(c.block.data(), c.block.size(), &names), c.read) << c.what;
    EXPECT_EQ(names, c.names) << c.what;
  }
}

TEST(ModelTransformBlock, ScaleThenTurnsThenMove) {
  // Three scales, three turns in degrees, three distances: here double size, 90 about y, and 5
  // along z.
  const float fields[9] = {2, 2, 2, 0, 90, 0, 0, 0, 5};
  std::vector<uint8_t> block(sizeof fields);
  std::memcpy(block.data(), fields, sizeof fields);
  D3DXMATRIX m;
  ASSERT_TRUE(ModelTransformFromBlock(block.data(), block.size(), &m));
  // (1, 0, 0): doubled to (2, 0, 0), a quarter turn about y to (0, 0, -2), then 5 along z.
  D3DXVECTOR3 x{1, 0, 0}, out;
  // The expected point depends on the order. Moving first would take (1, 0, 0) to (1, 0, 5),
  // double it to (2, 0, 10) and turn it to (10, 0, -2).
  D3DXVec3TransformCoord(&out, &x, &m);
  EXPECT_NEAR(out.x, 0.0f, 1e-5f);
  EXPECT_NEAR(out.y, 0.0f, 1e-5f);
  EXPECT_NEAR(out.z, 3.0f, 1e-5f);
  // Nine floats take 36 bytes, so 35 cuts into the last one.
  EXPECT_FALSE(ModelTransformFromBlock(block.data(), 35, &m));
}

TEST(EventBlock, RefusedWhenShorterThanItsFields) {
  std::vector<uint8_t> good = Bytes(std::string("Walk", 5));
  PutWord(&good, 1);
  PutWord(&good, 2);
  // Two keys of three words each, in the order time, kind, value: (10, 0, 12) and (20, 3, 99).
  for (uint32_t v : {10u, 0u, 12u, 20u, 3u, 99u}) PutWord(&good, v);
  std::string name;
  uint32_t type = 0;
  std::vector<AnimationEventKey> keys;
  ASSERT_TRUE(ParseAnimationEvents(good.data(), good.size(), &name, &type, &keys));
  EXPECT_EQ(name, "Walk");
  EXPECT_EQ(type, 1u);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[1].time, 20u);
  EXPECT_EQ(keys[1].data.kind, 3u);
  EXPECT_EQ(keys[1].data.value, 99);
  // The whole block is 37 bytes: name 0 to 4, type 5 to 8, key count 9 to 12, keys 13 to 36. Size
  // 4 loses the name's zero, 9 ends right after the type, and 36 loses one byte of the last value.
  const struct {
    const char* what;
    size_t size;
  } cuts[] = {{"name without zero", 4}, {"no key count", 9}, {"last key cut", good.size() - 1}};
  for (const auto& c : cuts)
    EXPECT_FALSE(ParseAnimationEvents(good.data(), c.size, &name, &type, &keys)) << c.what;
  // At 12 bytes a key this count needs 0x300000000 bytes, whose low 32 bits are zero, so a size
  // check done in 32 bits would see nothing missing.
  std::vector<uint8_t> lying = Bytes(std::string("W", 2));
  PutWord(&lying, 0);
  PutWord(&lying, 0x40000000);  // a count whose keys would need gigabytes
  EXPECT_FALSE(ParseAnimationEvents(lying.data(), lying.size(), &name, &type, &keys));
}

class CustomDataTest : public mesh_test::ModelFiles {};

// Two meshes: the second's unnamed material takes the first mesh's name at its position.
const char kTwoMeshes[] = R"(xof 0303txt 0032
Material Shared { 1;1;1;1;; 1; 0;0;0;; 0;0;0;; }
Frame Root {
 Mesh First {
  3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,2,1;;
  MeshMaterialList { 2; 1; 0;; Material Gold { 1;1;0;1;; 1; 0;0;0;; 0;0;0;; } { Shared } }
 }
 Mesh Second {
  3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,2,1;;
  MeshMaterialList { 2; 1; 1;; Material { 1;1;1;1;; 1; 0;0;0;; 0;0;0;; } Material Own { 0;0;0;1;; 1; 0;0;0;; 0;0;0;; } }
 }
})";

TEST_F(CustomDataTest, PreScanNamesAndShortNameBlocks) {
  AllocateHierarchy allocator;
  // The size leaves out the zero that ends the literal, so only model text is scanned.
  ASSERT_EQ(allocator.LoadMaterialNames(kTwoMeshes, sizeof kTwoMeshes - 1), S_OK);
  ASSERT_EQ(allocator.MaterialNames().size(), 2u);
  // Names follow the order of the material list, whether a material is written inside it (Gold) or
  // referred to by name (Shared).
  EXPECT_EQ(allocator.MaterialNames()[0].names, (std::vector<std::string>{"Gold", "Shared"}));
  EXPECT_EQ(allocator.MaterialNames()[1].meshName, "Second");
  EXPECT_EQ(allocator.MaterialNames()[1].names, (std::vector<std::string>{"Gold", "Own"}));

  // The same text now goes through a full load, which must leave the pre-scanned names on the
  // containers.
  D3DObject* object = Load(Write("two.x", kTwoMeshes));
  ASSERT_NE(object, nullptr);
  const auto containers = Containers(object);
  ASSERT_EQ(containers.size(), 2u);
  EXPECT_EQ(containers[1]->materialNames, (std::vector<std::string>{"Gold", "Own"}));
}

TEST_F(CustomDataTest, ANameBlockOfThreeBytesIsSkippedWithALogLine) {
  D3DObject* object = Load(Write("two.x", kTwoMeshes));
  ASSERT_NE(object, nullptr);
  D3DObjMeshContainer* second = Containers(object)[1];
  platform::xfile::XTemplate names;
  names.id = platform::xfile::TID_MeshMaterialName;
  platform::xfile::XDataObject block;
  block.type = &names;
  // One byte short of the four-byte count, so not even the number of names can be read.
  block.data = {1, 0, 0};
  ID3DXFileData data(block);
  D3DObjLoadUserData reader(object);
  LogLines log;
  // The result is S_OK although E_FAIL is logged: a bad name block costs only itself, and the
  // names the container already had stay.
  EXPECT_EQ(reader.LoadMeshChildData(second, &data), S_OK);
  EXPECT_TRUE(log.Has("D3DObjLoadUserData::LoadMeshChildData: E_FAIL"));
  EXPECT_EQ(second->materialNames, (std::vector<std::string>{"Gold", "Own"}));
}

LRESULT QuietProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

// A sound manager on a device whose mix nobody pulls, and "sound\se012.wav" beside the program.
class EventSoundTest : public mesh_test::ModelFiles {
 protected:
  void SetUp() override {
    ModelFiles::SetUp();
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = QuietProc;
    windowClass.lpszClassName = "MeshSoundOwner";
    RegisterClassExA(&windowClass);
    window_ = CreateWindowExA(0, "MeshSoundOwner", "owner", 0, 0, 0, 0, 0, nullptr, nullptr,
                              nullptr, nullptr);
    IDirectSound8* device = nullptr;
    ASSERT_EQ(CreatePulledDirectSound8(&device), DS_OK);
    ASSERT_EQ(DirectSound::CreateOn(window_, device), S_OK);
    SetDataRoots("MeshTest\\product", "MeshTest\\earlier");
    soundFolder_ = platform::GetProgramFolder() + "sound";
    std::filesystem::create_directories(platform::ToDiskPath(soundFolder_));
    std::vector<uint8_t> wave(44 + 8000, 0);
    // Eleven words fill the 44 bytes ahead of the 8000 zero bytes of sound. The second word, 36 +
    // 8000, counts all that follows the first eight bytes; the last counts the sound alone.
    const uint32_t fields[] = {0x46464952, 36 + 8000, 0x45564157, 0x20746D66, 16,  0x00010001,
                               8000,       16000,     0x00100002, 0x61746164, 8000};
    std::memcpy(wave.data(), fields, sizeof fields);
    // The stream is a temporary, so the file is closed and complete at the end of this statement,
    // before a test loads a model that needs it.
    std::ofstream(platform::ToDiskPath(soundFolder_ + "\\se012.wav"), std::ios::binary)
        .write(reinterpret_cast<const char*>(wave.data()),
               static_cast<std::streamsize>(wave.size()));
  }
  void TearDown() override {
    ModelFiles::TearDown();  // objects first: they hold sounds
    DirectSound::Destroy();
    DestroyWindow(window_);
    // A window class can be unregistered only once its windows are gone, so this follows
    // DestroyWindow.
    UnregisterClassA("MeshSoundOwner", nullptr);
    std::filesystem::remove_all(platform::ToDiskPath(soundFolder_));
  }
  HWND window_ = nullptr;
  std::string soundFolder_;
};

TEST_F(EventSoundTest, ASoundKeyPlaysItsNumberedSound) {
  std::ifstream in(platform::ToDiskPath(mesh_test::SamplePath("walker.x")), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  // Changes the value of the key at time 0 from 1 to 12, which selects se012.wav. The 13 is the
  // length of the text searched for; if the sample lacks that text, replace throws and the test
  // fails.
  text.replace(text.find("0,0,1, 20,1,9"), 13, "0,0,12, 20,1,9");
  D3DObject* walker = Load(Write("walker12.x", text));
  ASSERT_NE(walker, nullptr);
  const AnimationEventKey& key = walker->eventTable->at("Wave")->keys[0];
  ASSERT_NE(key.data.sound, nullptr);
  EXPECT_EQ(walker->eventTable->at("Idle")->keys[0].data.sound, nullptr);  // kind 1: no sound
  int calls = 0;
  walker->userContext = &calls;
  // The lambda captures nothing, so the counter travels through userContext. Calls without data or
  // with another kind are not counted.
  walker->userCallback = [](D3DObject*, const char*, const void* data, void* context) {
    if (data && static_cast<const AnimationEventData*>(data)->kind == 0)
      ++*static_cast<int*>(context);
  };
  // Checked before the animation starts, so the later playing state can only come from the key
  // being passed.
  DWORD status = 0;
  key.data.sound->buffer->GetStatus(&status);
  EXPECT_EQ(status & DSBSTATUS_PLAYING, 0u);
  ASSERT_EQ(walker->SetAnimation("Wave", 0.0), S_OK);
  // The key lies at time 0, so the first step of a thirtieth of a second from 0.0 already passes
  // it.
  walker->AdvanceTime(1.0 / 30);
  key.data.sound->buffer->GetStatus(&status);
  EXPECT_NE(status & DSBSTATUS_PLAYING, 0u);
  EXPECT_EQ(calls, 0);  // a key that plays its sound does not reach the callback
}

}  // namespace
