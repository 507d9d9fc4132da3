// The model file reader: one small textured mesh with the game's three blocks, written as text, as
// binary tokens and block-compressed, must read to the same objects; malformed files are refused.
#include "platform/d3dx/xfile/x_file.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/platform/xfile/x_binary_writer.h"

namespace platform::xfile {
namespace {

const char kMeshText[] = R"(xof 0303txt 0032
// The game's blocks, declared as its files declare them.
template MeshMaterialName {
 <DC475F64-B932-4f21-95D2-9254B8D0157D>
 DWORD nMaterials;
 array STRING names[nMaterials];
}
template ModelTransform { <DC2BED6E-02A4-41C5-98E9-A38269DE0459> Vector scale; Vector rotation; Vector translation; }
template AnimationEvents {
 <46787183-A277-4CCB-B4FB-FA4ECA5676F6>
 STRING animationSet; DWORD playbackType; DWORD nKeys; array DWORD keys[nKeys][3];
}

Material Red {
 1.0;0.0;0.0;1.0;;
 5.0;
 0.0;0.0;0.0;;
 0.0;0.0;0.0;;
 TextureFilename { "wall#stone.png"; }
}
Frame Root {
 FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; }
 Mesh Tri {
  3;
  0.0;0.0;0.0;,
  1.0;0.0;0.0;,
  0.0;1.0;-2.5e0;;
  1;
  3;0,1,2;;
  MeshMaterialList { 1; 1; 0;; { Red } }
  MeshMaterialName { 1; "stone"; }
 }
}
ModelTransform { 2.0;2.0;2.0;; 0.0;90.0;0.0;; 0.0;0.0;5.0;; }
AnimationEvents { "walk"; 1; 2; 10,0,7, 20,1,99;; }
)";

// The same file as kMeshText, as binary tokens; MeshMaterialName is declared in binary, the other
// two custom templates come from the caller's known set.
std::vector<uint8_t> MeshBinary() {
  BinaryWriter w;
  // template MeshMaterialName { <id> DWORD nMaterials; array STRING names[nMaterials]; }
  w.Token(31).Name("MeshMaterialName").Open().Guid(TID_MeshMaterialName);
  w.Token(41).Name("nMaterials").Token(20);
  w.Token(52).Token(49).Name("names").Token(14).Name("nMaterials").Token(15).Token(20);
  w.Close();
  w.Name("Material").Name("Red").Open().Floats({1, 0, 0, 1, 5, 0, 0, 0, 0, 0, 0});
  w.Name("TextureFilename").Open().String("wall#stone.png").Close();
  w.Close();
  w.Name("Frame").Name("Root").Open();
  w.Name("FrameTransformMatrix")
      .Open()
      .Floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})
      .Close();
  w.Name("Mesh")
      .Name("Tri")
      .Open()
      .Integers({3})
      .Floats({0, 0, 0, 1, 0, 0, 0, 1, -2.5f})
      .Integers({1, 3, 0, 1, 2});
  w.Name("MeshMaterialList").Open().Integers({1, 1, 0}).Open().Name("Red").Close().Close();
  w.Name("MeshMaterialName").Open().Integers({1}).String("stone").Close();
  w.Close().Close();
  w.Name("ModelTransform").Open().Floats({2, 2, 2, 0, 90, 0, 0, 0, 5}).Close();
  w.Name("AnimationEvents").Open().String("walk").Integers({1, 2, 10, 0, 7, 20, 1, 99}).Close();
  return w.Bytes();
}

// Block-compresses a file body: blocks of `block` bytes, each deflated with the previous block
// as its dictionary.
std::vector<uint8_t> Compress(const char* header, const uint8_t* body, size_t size, size_t block) {
  std::vector<uint8_t> out(header, header + 16);
  const uint32_t total = static_cast<uint32_t>(size + 16);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(total >> (8 * i)));
  for (size_t at = 0; at < size; at += block) {
    const size_t n = std::min(block, size - at);
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    if (at > 0)
      deflateSetDictionary(&z, body + at - std::min(block, at),
                           static_cast<uInt>(std::min(block, at)));
    std::vector<uint8_t> packed(deflateBound(&z, n) + 16);
    z.next_in = const_cast<Bytef*>(body + at);
    z.avail_in = static_cast<uInt>(n);
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    const size_t packedSize = packed.size() - z.avail_out;
    deflateEnd(&z);
    const size_t withSignature = packedSize + 2;
    out.push_back(static_cast<uint8_t>(n));
    out.push_back(static_cast<uint8_t>(n >> 8));
    out.push_back(static_cast<uint8_t>(withSignature));
    out.push_back(static_cast<uint8_t>(withSignature >> 8));
    out.push_back('C');
    out.push_back('K');
    out.insert(out.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packedSize));
  }
  return out;
}

XTemplateSet KnownTemplates() {
  XTemplateSet known;
  EXPECT_EQ(known.RegisterStandard(), S_OK);
  EXPECT_EQ(known.Register(kModelTransformTemplate, std::strlen(kModelTransformTemplate)), S_OK);
  EXPECT_EQ(known.Register(kAnimationEventsTemplate, std::strlen(kAnimationEventsTemplate)), S_OK);
  return known;
}

std::unique_ptr<XDocument> Parse(const void* bytes, size_t size, std::string* error = nullptr) {
  std::unique_ptr<XDocument> doc;
  std::string why;
  const HRESULT hr = ParseXFile(bytes, size, KnownTemplates(), &doc, &why);
  if (error) *error = why;
  EXPECT_EQ(hr == S_OK, doc != nullptr);
  return doc;
}

// Type, name, data and children, references by their target's name.
void Describe(const XDataObject& o, std::string* out, int depth = 0) {
  if (depth > 8) return;
  *out += o.type->name + " '" + o.name + "' [";
  for (uint8_t b : o.data) *out += std::to_string(b) + " ";
  *out += "] {";
  for (const auto& c : o.children) {
    if (c.reference)
      *out += "ref:" + c.object->name + ";";
    else
      Describe(*c.object, out, depth + 1);
  }
  *out += "}";
}

std::string Describe(const XDocument& doc) {
  std::string out;
  for (const XDataObject* o : doc.TopLevel()) Describe(*o, &out);
  return out;
}

uint32_t U32At(const std::vector<uint8_t>& d, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, d.data() + at, 4);
  return v;
}

float F32At(const std::vector<uint8_t>& d, size_t at) {
  float v = 0;
  std::memcpy(&v, d.data() + at, 4);
  return v;
}

TEST(XFile, TextMeshReadsIntoTheTreeWithItsReferences) {
  std::string error;
  const auto doc = Parse(kMeshText, sizeof kMeshText - 1, &error);
  ASSERT_TRUE(doc) << error;
  ASSERT_EQ(doc->TopLevel().size(), 4u);
  const XDataObject& material = *doc->TopLevel()[0];
  EXPECT_TRUE(material.IsType(TID_D3DRMMaterial));
  ASSERT_EQ(material.data.size(), 11u * 4);
  EXPECT_EQ(F32At(material.data, 0), 1.0f);
  EXPECT_EQ(F32At(material.data, 16), 5.0f);
  ASSERT_EQ(material.children.size(), 1u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(material.children[0].object->data.data())),
            "wall#stone.png");

  const XDataObject& frame = *doc->TopLevel()[1];
  ASSERT_TRUE(frame.IsType(TID_D3DRMFrame));
  EXPECT_EQ(frame.name, "Root");
  ASSERT_EQ(frame.children.size(), 2u);
  EXPECT_TRUE(frame.children[0].object->IsType(TID_D3DRMFrameTransformMatrix));
  EXPECT_EQ(frame.children[0].object->data.size(), 64u);
  const XDataObject& mesh = *frame.children[1].object;
  ASSERT_TRUE(mesh.IsType(TID_D3DRMMesh));
  // 3, three vectors, 1 face of 3 indices.
  ASSERT_EQ(mesh.data.size(), 4u + 36 + 4 + 4 + 12);
  EXPECT_EQ(U32At(mesh.data, 0), 3u);
  EXPECT_EQ(F32At(mesh.data, 4 + 32), -2.5f);
  EXPECT_EQ(U32At(mesh.data, 40), 1u);
  EXPECT_EQ(U32At(mesh.data, 44), 3u);
  EXPECT_EQ(U32At(mesh.data, 56), 2u);

  ASSERT_EQ(mesh.children.size(), 2u);
  const XDataObject& list = *mesh.children[0].object;
  ASSERT_EQ(list.children.size(), 1u);
  EXPECT_TRUE(list.children[0].reference);
  EXPECT_EQ(list.children[0].object, &material);
}

TEST(XFile, CustomBlocksAreLaidOutWithInlineStrings) {
  const auto doc = Parse(kMeshText, sizeof kMeshText - 1);
  ASSERT_TRUE(doc);
  const XDataObject& names = *doc->TopLevel()[1]->children[1].object->children[1].object;
  ASSERT_TRUE(names.IsType(TID_MeshMaterialName));
  const std::vector<uint8_t> expectedNames = {1, 0, 0, 0, 's', 't', 'o', 'n', 'e', 0};
  EXPECT_EQ(names.data, expectedNames);

  const XDataObject& transform = *doc->TopLevel()[2];
  ASSERT_TRUE(transform.IsType(TID_ModelTransform));
  ASSERT_EQ(transform.data.size(), 36u);
  EXPECT_EQ(F32At(transform.data, 16), 90.0f);
  EXPECT_EQ(F32At(transform.data, 32), 5.0f);

  // The name, then the playback type directly after its zero byte, the count and the keys.
  const XDataObject& events = *doc->TopLevel()[3];
  ASSERT_TRUE(events.IsType(TID_AnimationEvents));
  ASSERT_EQ(events.data.size(), 5u + 8 + 24);
  EXPECT_EQ(std::memcmp(events.data.data(), "walk", 5), 0);
  EXPECT_EQ(U32At(events.data, 5), 1u);
  EXPECT_EQ(U32At(events.data, 9), 2u);
  EXPECT_EQ(U32At(events.data, 13 + 12), 20u);
  EXPECT_EQ(U32At(events.data, 13 + 20), 99u);
}

TEST(XFile, TextBinaryAndCompressedFormsGiveTheSameData) {
  const auto fromText = Parse(kMeshText, sizeof kMeshText - 1);
  ASSERT_TRUE(fromText);
  const std::string expected = Describe(*fromText);

  const std::vector<uint8_t> binary = MeshBinary();
  std::string error;
  const auto fromBinary = Parse(binary.data(), binary.size(), &error);
  ASSERT_TRUE(fromBinary) << error;
  EXPECT_EQ(Describe(*fromBinary), expected);

  // Small blocks, so that later blocks lean on their predecessor's bytes.
  const auto* text = reinterpret_cast<const uint8_t*>(kMeshText) + 16;
  const std::vector<uint8_t> tzip =
      Compress("xof 0303tzip0032", text, sizeof kMeshText - 1 - 16, 97);
  const auto fromTzip = Parse(tzip.data(), tzip.size(), &error);
  ASSERT_TRUE(fromTzip) << error;
  EXPECT_EQ(Describe(*fromTzip), expected);

  const std::vector<uint8_t> bzip =
      Compress("xof 0303bzip0032", binary.data() + 16, binary.size() - 16, 64);
  const auto fromBzip = Parse(bzip.data(), bzip.size(), &error);
  ASSERT_TRUE(fromBzip) << error;
  EXPECT_EQ(Describe(*fromBzip), expected);
}

TEST(XFile, TemplatesRegisterOnceByIdAndFindByNameIgnoringCase) {
  XTemplateSet set;
  ASSERT_EQ(set.RegisterStandard(), S_OK);
  const size_t standard = set.Size();
  EXPECT_EQ(standard, 26u);
  ASSERT_EQ(set.Register(kMeshMaterialNameTemplate, std::strlen(kMeshMaterialNameTemplate)), S_OK);
  ASSERT_EQ(set.Register(kMeshMaterialNameTemplate, std::strlen(kMeshMaterialNameTemplate)), S_OK);
  EXPECT_EQ(set.Size(), standard + 1);
  const XTemplate* byName = set.FindByName("meshmaterialname");
  ASSERT_NE(byName, nullptr);
  EXPECT_EQ(byName, set.FindById(TID_MeshMaterialName));
  EXPECT_EQ(byName->members[1].bounds[0].member, "nMaterials");

  // A file that redeclares a known id with another layout keeps the known one.
  const char redeclared[] =
      "xof 0303txt 0032\n"
      "template Vector { <3D82AB5E-62DA-11CF-AB39-0020AF71E433> DWORD a; }\n"
      "Vector { 1.5; 2; 3; }\n";
  const auto doc = Parse(redeclared, sizeof redeclared - 1);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->TopLevel()[0]->data.size(), 12u);
}

std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

std::string Nested(int depth) {
  std::string s = "xof 0303txt 0032\n";
  for (int i = 0; i < depth; ++i) s += "Frame {";
  for (int i = 0; i < depth; ++i) s += "}";
  return s;
}

TEST(XFile, MalformedFilesAreRefused) {
  const std::string t = "xof 0303txt 0032\n";
  std::vector<uint8_t> badSignature =
      Compress("xof 0303tzip0032", reinterpret_cast<const uint8_t*>("Frame {}"), 8, 64);
  badSignature[20 + 4] = 'X';
  std::vector<uint8_t> shortTotal =
      Compress("xof 0303tzip0032", reinterpret_cast<const uint8_t*>("Frame {}"), 8, 64);
  shortTotal[16] = 4;  // announces less than the block holds
  std::vector<uint8_t> longTotal =
      Compress("xof 0303tzip0032", reinterpret_cast<const uint8_t*>("Frame {}"), 8, 64);
  longTotal[16] = 16 + 9;  // announces more than the blocks hold
  std::vector<uint8_t> cutBlock =
      Compress("xof 0303tzip0032", reinterpret_cast<const uint8_t*>("Frame {}"), 8, 64);
  cutBlock.pop_back();
  std::vector<uint8_t> cutToken = BinaryWriter().Name("Frame").Bytes();
  cutToken.push_back(10);

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"short header", Bytes("xof 0303txt")},
      {"wrong magic", Bytes("xog 0303txt 0032Frame {}")},
      {"unknown format", Bytes("xof 0303abc 0032")},
      {"unknown float size", Bytes("xof 0303txt 0016")},
      {"unknown template", Bytes(t + "Widget { 1; }")},
      {"unclosed object", Bytes(t + "Frame { Frame {")},
      {"unclosed string", Bytes(t + "TextureFilename { \"abc; }")},
      {"string where a number belongs", Bytes(t + "Vector { \"1\"; 2; 3; }")},
      {"fraction where an integer belongs", Bytes(t + "AnimTicksPerSecond { 1.5; }")},
      {"missing members", Bytes(t + "Vector { 1; 2; }")},
      {"count beyond the file", Bytes(t + "Mesh { 4000000000; 1;2;3; }")},
      {"reference to nothing", Bytes(t + "Frame { { Nowhere } }")},
      {"child of a closed template", Bytes(t + "Vector { 1;2;3; Vector { 1;2;3; } }")},
      {"child outside a restriction", Bytes(t + "MeshMaterialList { 0; 0;; Frame { } }")},
      {"objects nested too deeply", Bytes(Nested(100))},
      {"template that contains itself",
       Bytes(t + "template Loop { <11111111-2222-3333-4444-555555555555> Loop l; }"
                 "Loop { }")},
      {"square array of empty templates",
       Bytes(t + "template E { <11111111-2222-3333-4444-555555555556> }"
                 "template B { <11111111-2222-3333-4444-555555555557> DWORD n; array E e[n][n]; }"
                 "B { 100000; }")},
      {"bound naming no member",
       Bytes(t + "template B { <11111111-2222-3333-4444-555555555558> array DWORD d[m]; }")},
      {"malformed GUID", Bytes(t + "template B { <1111-2222> DWORD d; }")},
      {"binary list beyond the file",
       BinaryWriter().Name("Vector").Open().Token(7).U32(1000).U32(0).Bytes()},
      {"binary name beyond the file", BinaryWriter().Token(1).U32(0xFFFFFFF0u).Bytes()},
      {"binary string without separator",
       BinaryWriter().Name("TextureFilename").Open().Token(2).U32(1).U16('a').Bytes()},
      {"binary unknown token", BinaryWriter().Token(99).Bytes()},
      {"binary token cut off", cutToken},
      {"compressed block without its signature", badSignature},
      {"compressed block beyond the announced size", shortTotal},
      {"compressed file shorter than announced", longTotal},
      {"compressed block cut off", cutBlock},
  };
  for (const Case& c : cases) {
    std::string error;
    std::unique_ptr<XDocument> doc;
    EXPECT_EQ(ParseXFile(c.bytes.data(), c.bytes.size(), KnownTemplates(), &doc, &error), E_FAIL)
        << c.what;
    EXPECT_EQ(doc, nullptr) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

}  // namespace
}  // namespace platform::xfile
