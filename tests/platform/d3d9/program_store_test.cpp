// Programs kept as the driver's binaries: a later device draws with the kept binary, a file that is
// not exactly this program's is compiled anew and kept again, and only a folder of this user's that
// no one else can write to keeps anything; the file's check on its own, without a driver.
#include "platform/d3d9/gl/program_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/gl/gl_direct3d.h"
#include "platform/d3d9/test_hooks.h"
#include "tests/platform/d3d9/headless_device.h"

namespace {

namespace fs = std::filesystem;

// Checks the kept program files at two levels: the file format by itself, on bytes in memory, and
// the whole path through real GL devices that draw one quad. The fixture points the store at an
// empty folder, and every DrawWithNewDevice call creates and destroys a device, so a program can
// pass from one call to the next only through that folder. Tests then look at the pixel drawn and
// at the kept file's name, inode, size and permissions to tell a loaded program from a recompiled
// one. Drawing tests skip when no device can be made.
struct StoreQuadVertex {  // FVF 0x144
  float x, y, z, rhw;
  D3DCOLOR diffuse;
  float u, v;
};

class ProgramStore : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(std::getenv("TMPDIR")) / "program_store";
    fs::remove_all(folder_);
    // Only the parent is created, so making the folder itself is left to the store. The folder is
    // set before any device exists, so that the first draw already finds it.
    fs::create_directories(folder_.parent_path());
    SetProgramBinaryFolder(folder_.string());
    ASSERT_TRUE(ProgramBinariesKept());
    SetDeviceCooperativeLevelForTest(D3D_OK);
    direct3d_ = CreateGlDirect3D();
  }
  void TearDown() override {
    // The folder setting is not tied to a device, so it is replaced here rather than left pointing
    // at this fixture's folder.
    SetProgramBinaryFolder("");
    direct3d_->Release();
  }

  // A new device (with programs of its own) draws a textured, vertex-coloured quad on black; the
  // quad's colour, or 0 without a device.
  D3DCOLOR DrawWithNewDevice() {
    D3DPRESENT_PARAMETERS parameters = headless_device::PresentParameters(16, 16);
    IDirect3DDevice9* device = nullptr;
    if (direct3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0x46, &parameters, &device) != D3D_OK)
      return 0;
    IDirect3DTexture9* texture = headless_device::SolidTexture(device, 1, 1, 0xFF80FF40);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device->SetTexture(0, texture);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    // Direct3D 9 puts pixel centres at whole coordinates, so corners from -0.5 to 15.5 cover the
    // 16x16 back buffer exactly.
    const StoreQuadVertex quad[4] = {{-0.5f, -0.5f, 0, 1, 0xFF8080FF, 0, 0},
                                     {15.5f, -0.5f, 0, 1, 0xFF8080FF, 1, 0},
                                     {-0.5f, 15.5f, 0, 1, 0xFF8080FF, 0, 1},
                                     {15.5f, 15.5f, 0, 1, 0xFF8080FF, 1, 1}};
    // The format has to match StoreQuadVertex field by field: transformed position, diffuse
    // colour, one pair of texture coordinates, 28 bytes in all.
    device->SetFVF(0x144);
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(StoreQuadVertex)),
              D3D_OK);
    const std::vector<D3DCOLOR> pixels = headless_device::ReadBackBuffer(device);
    if (texture != nullptr) texture->Release();
    device->Release();
    // Pixel (8, 8), well inside the quad. The black clear means a quad that was not drawn fails
    // the colour check, while 0 stays the sign that there was no device or no full read-back.
    return pixels.size() == 256 ? pixels[8 * 16 + 8] : 0;
  }

  // The one kept file (empty when there are none or several).
  fs::path KeptFile() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder_)) files.push_back(entry.path());
    return files.size() == 1 ? files[0] : fs::path();
  }

  // Tells a replaced file from an untouched one of the same name; 0 when the file cannot be
  // examined.
  static ino_t Inode(const fs::path& path) {
    struct stat facts {};
    return stat(path.c_str(), &facts) == 0 ? facts.st_ino : 0;
  }

  // Compares blue, green and red within 2 steps, for rounding in the driver. Shifts stop at 16, so
  // alpha is ignored.
  static bool Near(D3DCOLOR got, D3DCOLOR expected) {
    for (int shift = 0; shift < 24; shift += 8) {
      const int a = static_cast<int>((got >> shift) & 0xFF);
      const int b = static_cast<int>((expected >> shift) & 0xFF);
      if (std::abs(a - b) > 2) return false;
    }
    return true;
  }

  // The texel modulated by the vertex colour.
  static constexpr D3DCOLOR kQuad = 0xFF408040;

  fs::path folder_;
  IDirect3D9* direct3d_ = nullptr;
};

TEST(ProgramBinaryFileCheck, OnlyAFileThatIsExactlyTheKeysPassesItsBinaryOn) {
  // The zero bytes are appended as characters, because a string literal would end at the first
  // one. The key therefore has to be compared by length, not as a C string.
  const std::string key = std::string("renderer\n4.5") + '\0' + "vertex" + '\0' + "fragment";
  const std::vector<unsigned char> binary = {1, 2, 3, 4, 5, 6, 7};
  const std::vector<unsigned char> good = ProgramBinaryFile(key, 0x8E21, binary);
  KeptProgramBinary kept;
  ASSERT_TRUE(ParseProgramBinaryFile(good, key, &kept));
  EXPECT_EQ(kept.format, 0x8E21u);
  EXPECT_EQ(std::vector<unsigned char>(kept.binary.begin(), kept.binary.end()), binary);

  // Overwrites one 32-bit header word of a good file, low byte first. The cases use the words at 0
  // (magic), 8 (key size) and 16 (binary size).
  const auto withWord = [&](size_t at, uint32_t value) {
    std::vector<unsigned char> bytes = good;
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(value >> (8 * i));
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<unsigned char> file;
    std::string key;
  };
  // Each case breaks one thing. 0xFFFFFFF0 is the subtle one: added to the 20-byte header in 32
  // bits it wraps to 4, so a check of the sum alone would let it through. The cut header keeps 19
  // bytes, one too few.
  const Case cases[] = {
      {"another key of the same size", good, "Renderer" + key.substr(8)},
      {"a key one byte shorter", good, key.substr(0, key.size() - 1)},
      {"cut short", {good.begin(), good.end() - 1}, key},
      {"a byte more",
       [&] {
         auto bytes = good;
         bytes.push_back(0);
         return bytes;
       }(),
       key},
      {"no magic", withWord(0, 0x58585858), key},
      {"a key size beyond the file", withWord(8, 0x7F000000), key},
      {"a key size past the bound, wrapping the sum", withWord(8, 0xFFFFFFF0), key},
      {"a binary size past the bound", withWord(16, 0xFFFFFFFF), key},
      {"no binary", ProgramBinaryFile(key, 1, {}), key},
      {"the header cut", {good.begin(), good.begin() + 19}, key},
      {"nothing", {}, key},
  };
  for (const Case& c : cases) {
    KeptProgramBinary none;
    EXPECT_FALSE(ParseProgramBinaryFile(c.file, c.key, &none)) << c.what;
  }
}

TEST_F(ProgramStore, ALaterDeviceDrawsWithTheKeptBinary) {
  const D3DCOLOR compiled = DrawWithNewDevice();
  if (compiled == 0) GTEST_SKIP() << "no GL context here";
  EXPECT_TRUE(Near(compiled, kQuad)) << std::hex << compiled;
  const fs::path kept = KeptFile();
  ASSERT_FALSE(kept.empty());
  // Only the owner may read or write the kept file; the mask leaves out bits beyond the ordinary
  // permissions.
  EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  const ino_t inode = Inode(kept);

  const D3DCOLOR loaded = DrawWithNewDevice();
  EXPECT_TRUE(Near(loaded, kQuad)) << std::hex << loaded;
  // Taken from the file: the program was not compiled and kept again.
  EXPECT_EQ(KeptFile(), kept);
  // A program compiled and kept again would have replaced the file, and with it the inode.
  EXPECT_EQ(Inode(kept), inode);
}

TEST_F(ProgramStore, AFileThatIsNotExactlyThisProgramsIsCompiledAnewAndKeptAgain) {
  if (DrawWithNewDevice() == 0) GTEST_SKIP() << "no GL context here";
  const fs::path kept = KeptFile();
  ASSERT_FALSE(kept.empty());
  std::string good;
  {
    std::ifstream in(kept, std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  // One case below counts back 64 bytes from the end, and a shorter file would make that index
  // wrap.
  ASSERT_GT(good.size(), 64u);
  const size_t keyStart = 20;

  struct Case {
    const char* what;
    std::function<std::string(std::string)> spoil;
  };
  const Case cases[] = {
      {"another program's text under the same name",
       [&](std::string bytes) {
         // Flips one bit inside the key and leaves every size as it was, so only comparing the
         // key's text can reveal it.
         bytes[keyStart + 40] ^= 0x20;
         return bytes;
       }},
      {"cut short", [](std::string bytes) { return bytes.substr(0, bytes.size() - 9); }},
      {"a binary the driver cannot take",
       [](std::string bytes) {
         for (size_t i = bytes.size() - 64; i < bytes.size(); ++i) bytes[i] ^= 0x5A;
         return bytes;
       }},
      {"no magic", [](std::string bytes) { return "XXXX" + bytes.substr(4); }},
      {"a key size beyond the file",
       [](std::string bytes) {
         // Byte 11 is the high byte of the key size at offset 8, which raises the size to at least
         // 0x7F000000.
         bytes[11] = '\x7f';
         return bytes;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(kept);
    // The temporary stream closes at the end of this statement, so the spoiled file is complete
    // before the device reads it.
    std::ofstream(kept, std::ios::binary) << c.spoil(good);
    const ino_t spoiled = Inode(kept);
    const D3DCOLOR drawn = DrawWithNewDevice();
    EXPECT_TRUE(Near(drawn, kQuad)) << std::hex << drawn;
    ASSERT_EQ(KeptFile(), kept);
    // A new inode shows that the spoiled file was replaced, and the size below that a whole file
    // took its place.
    EXPECT_NE(Inode(kept), spoiled);
    EXPECT_EQ(fs::file_size(kept), good.size());
  }
}

TEST_F(ProgramStore, OnlyAFolderOfThisUsersThatNoOneElseCanWriteToKeepsBinaries) {
  const fs::path elsewhere = folder_.parent_path() / "program_store_target";
  fs::create_directories(elsewhere);
  const fs::path link = folder_.parent_path() / "program_store_link";
  // A link left by an earlier run would make creating the symlink fail.
  fs::remove(link);
  fs::create_directory_symlink(elsewhere, link);
  fs::create_directories(folder_);
  // Open to everyone, unlike the folder behind the link, so each refusal below has its own cause.
  fs::permissions(folder_, fs::perms::all);

  SetProgramBinaryFolder(link.string());
  EXPECT_FALSE(ProgramBinariesKept());
  SetProgramBinaryFolder(folder_.string());
  EXPECT_FALSE(ProgramBinariesKept());
  SetProgramBinaryFolder("");
  EXPECT_FALSE(ProgramBinariesKept());
  // The folder checks above need no GL and so come before the skip. The draw then shows that a
  // device works without a store and writes to neither folder.
  if (DrawWithNewDevice() == 0) GTEST_SKIP() << "no GL context here";
  EXPECT_TRUE(fs::is_empty(folder_));
  EXPECT_TRUE(fs::is_empty(elsewhere));

  // The same folder is accepted once only its owner has access, so the permissions alone caused
  // the refusal.
  fs::permissions(folder_, fs::perms::owner_all);
  SetProgramBinaryFolder(folder_.string());
  EXPECT_TRUE(ProgramBinariesKept());
}

}  // namespace
