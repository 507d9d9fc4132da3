// Effects: the file reader's format and its refusals, parameters of every type reaching the pass's
// program, render states saved and restored around a technique, and the shipped transition effect.
#include "platform/d3dx/d3dx_effect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "tests/platform/d3dx/fake_device.h"

namespace {

// Copies the view's full length, so a zero byte inside the text reaches the parser; the "not a
// text file" case depends on that.
std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// The order of declaration matters to the tests, which index into it: Power is parameter 0, vFog
// 1, mWVP 4, SceneTex 5 and Material 6. RenderShadowScene comes first with passes cast (one state)
// and receive (three states, no vertex text); Plain has a single pass with neither a name nor a
// program.
constexpr std::string_view kEffect = R"(effect 1
// every kind of parameter
float Power = 2.5
float4 vFog = 1 -0.5
int Count = 3
bool ReflectEnable = true
float4x4 mWVP
texture SceneTex : 2
raw Material 68
technique RenderShadowScene
pass cast
state AlphaBlendEnable = false
vertex
void main() {}
end
fragment
void main() {}
end
pass receive
state AlphaBlendEnable = true
state SrcBlend = Zero
state DestBlend = SrcColor
fragment
void main() {}
end
technique Plain
pass
)";

TEST(EffectFile, ReadsParametersTechniquesPassesAndStates) {
  EffectFileDecl file;
  std::string error;
  ASSERT_TRUE(ParseEffectFile(Bytes(kEffect), &file, &error)) << error;
  ASSERT_EQ(file.params.size(), 7u);
  float floats[4];
  // Initial values are stored as raw bytes, so they are copied out rather than cast. vFog gives
  // two of its four numbers, and the reader fills the rest with zero.
  std::memcpy(floats, file.params[1].initial.data(), 16);
  EXPECT_EQ(std::vector<float>(floats, floats + 4), (std::vector<float>{1, -0.5f, 0, 0}));
  float matrix[16];
  std::memcpy(matrix, file.params[4].initial.data(), 64);
  // Elements 0, 5, 10 and 15 are the diagonal of a 4 x 4 matrix; the sum of four ones is 4. The
  // elements off the diagonal are not looked at here.
  EXPECT_EQ(matrix[0] + matrix[5] + matrix[10] + matrix[15], 4.0f)
      << "a matrix starts as the identity";
  EXPECT_EQ(file.params[5].type, EffectParamType::Texture);
  EXPECT_EQ(file.params[5].stage, 2u);
  EXPECT_EQ(file.params[6].bytes, 68u);
  ASSERT_EQ(file.techniques.size(), 2u);
  const auto& passes = file.techniques[0].passes;
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_EQ(passes[0].name, "cast");
  // A program's text is the lines between its keyword and "end", with the newline of the last line
  // kept.
  EXPECT_EQ(passes[0].vertex, "void main() {}\n");
  EXPECT_TRUE(passes[1].vertex.empty());
  ASSERT_EQ(passes[1].states.size(), 3u);
  // States stay in file order, so index 2 is DestBlend, and both the state's name and its value's
  // name have become Direct3D numbers.
  EXPECT_EQ(passes[1].states[2].state, uint32_t(D3DRS_DESTBLEND));
  EXPECT_EQ(passes[1].states[2].value, uint32_t(D3DBLEND_SRCCOLOR));
}

// Shared program text stands where a program includes it; taking a text in ever more often is cut
// off at the format's limit rather than growing without end.
TEST(EffectFile, ProgramsTakeInSharedTextUpToTheLimit) {
  // The include stands after #version because GLSL wants that directive first; the shared text has
  // to land exactly at the include line, not at the top of the program.
  const std::string text =
      "effect 1\nprogram light\nfloat Light() { return 1.0; }\nend\ntechnique t\npass\n"
      "fragment\n#version 330 core\ninclude light\nvoid main() {}\nend\n";
  EffectFileDecl file;
  std::string error;
  ASSERT_TRUE(ParseEffectFile(Bytes(text), &file, &error)) << error;
  EXPECT_EQ(file.techniques[0].passes[0].fragment,
            "#version 330 core\nfloat Light() { return 1.0; }\nvoid main() {}\n");

  // The shared text is 65,537 bytes with its newline, so a hundred includes ask for 6,553,700
  // bytes from a file of only about 67,000.
  std::string big = "effect 1\nprogram big\n" + std::string(1 << 16, 'x') + "\nend\n";
  big += "technique t\npass\nvertex\n";
  for (int i = 0; i < 100; ++i) big += "include big\n";
  big += "end\n";
  EXPECT_FALSE(ParseEffectFile(Bytes(big), &file, &error));
  EXPECT_NE(error.find("included programs too large"), std::string::npos) << error;
}

TEST(EffectFile, RefusesWhatDoesNotFollowTheFormat) {
  struct Case {
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"", "line 0: not an effect file"},
      {"effect 2\n", "line 1: not an effect file"},
      {"effect 1\nfloat x\n", "no technique"},
      {"effect 1\ntechnique t\n", "technique t has no pass"},
      {"effect 1\nfloat 1x\n", "line 2: bad parameter name"},
      {"effect 1\nfloat a\nint a\n", "line 3: parameter a declared twice"},
      {"effect 1\nfloat2 a = 1 2 3\n", "too many values"},
      {"effect 1\nfloat a = b\n", "bad value"},
      {"effect 1\nint a = 4e32\n", "bad value"},
      {"effect 1\nint a = nan\n", "bad value"},
      {"effect 1\ntexture t : 16\n", "expected texture"},
      {"effect 1\nraw r 6\n", "expected raw"},
      {"effect 1\nraw r 1048576\n", "expected raw"},
      {"effect 1\npass\n", "pass outside a technique"},
      {"effect 1\ntechnique t\npass\nstate Fog = 1\n", "line 4: unknown render state"},
      {"effect 1\ntechnique t\npass\nvertex\nvoid main() {}\n",
       "line 5: program without an end line"},
      {"effect 1\ntechnique t\npass\nfragment\nend\n", "empty program"},
      {"effect 1\nsampler s\n", "unknown keyword"},
      {"effect 1\nprogram\n", "expected program <name>"},
      {"effect 1\nprogram a\nx\nend\nprogram a\ny\nend\n", "line 5: program a given twice"},
      {"effect 1\ntechnique t\npass\nvertex\ninclude nothing\nend\n",
       "line 5: include of an unknown program"},
      {std::string("effect 1\0", 9), "not a text file"},
  };
  for (const Case& c : cases) {
    EffectFileDecl file;
    std::string error;
    EXPECT_FALSE(ParseEffectFile(Bytes(c.text), &file, &error)) << c.text;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " gave " << error;
    // A refused file must leave nothing half read in the output.
    EXPECT_TRUE(file.techniques.empty() && file.params.empty());
  }
  std::string many = "effect 1\n";
  // The loop runs to 256 inclusive and so declares 257 parameters. The text has no technique
  // either, so checking the message proves that the count was what stopped the reader.
  for (int i = 0; i <= 256; ++i) many += "float p" + std::to_string(i) + "\n";
  EffectFileDecl file;
  std::string error;
  EXPECT_FALSE(ParseEffectFile(Bytes(many), &file, &error));
  EXPECT_NE(error.find("too many parameters"), std::string::npos);
}

// A program that records the uniforms it was given.
struct Recorded {
  // Keyed by uniform name, with the latest value replacing the one before. Reading a missing name
  // with [] adds an empty entry, so a test for absence has to use count().
  std::map<std::string, std::vector<float>> floats;
  std::map<std::string, std::vector<int32_t>> ints;
  // One "vertex|fragment" entry for each compile call, in order, including a compile that then
  // fails.
  std::vector<std::string> sources;
  // Programs in the order they were put in use; null stands for the fixed-function pipeline.
  std::vector<const void*> used;
};
// The hooks and the programs reach the running test's record through this pointer. The fixture's
// constructor points it at its own member, so it is good only while that fixture lives.
Recorded* recorded = nullptr;

class RecordingProgram : public EffectProgram {
 public:
  void SetFloats(const std::string& name, const float* values, uint32_t count) override {
    recorded->floats[name].assign(values, values + count);
  }
  void SetInts(const std::string& name, const int32_t* values, uint32_t count) override {
    recorded->ints[name].assign(values, values + count);
  }
  // A matrix comes without a count and is kept as 16 floats in the order given, so a test can see
  // whether the effect reordered them.
  void SetMatrix(const std::string& name, const float* values) override {
    recorded->floats[name].assign(values, values + 16);
  }
};

// Replaces the effect's compile and use steps with recording ones, so these tests need no GL
// context. The hooks are set before a test body creates its effect, since programs are compiled
// during creation.
struct EffectFixture : testing::Test {
  FakeDevice* device = new FakeDevice;
  Recorded record;

  EffectFixture() {
    recorded = &record;
    EffectDeviceHooks hooks;
    hooks.compile = [](IDirect3DDevice9*, const std::string& vertex, const std::string& fragment,
                       std::string* errors) -> std::unique_ptr<EffectProgram> {
      recorded->sources.push_back(vertex + "|" + fragment);
      // The word "broken" in a fragment program is the signal to fail: null is returned with a
      // message, the way a real compiler error would arrive.
      if (fragment.find("broken") != std::string::npos) {
        *errors = "0:1: syntax error";
        return nullptr;
      }
      return std::make_unique<RecordingProgram>();
    };
    hooks.use = [](IDirect3DDevice9*, EffectProgram* program) {
      recorded->used.push_back(program);
    };
    SetEffectDeviceHooks(hooks);
  }
  ~EffectFixture() override {
    // The hooks write into this fixture's record, which is about to go, so they are cleared before
    // anything else.
    SetEffectDeviceHooks({});
    device->Release();
  }

  // Creates an effect from text passed by length and checks the result code. The caller must
  // release what it gets; a failure gives null. The message buffer is released even when the
  // caller did not ask for its text.
  ID3DXEffect* Create(std::string_view text, HRESULT expected = D3D_OK,
                      std::string* errors = nullptr) {
    ID3DXEffect* effect = nullptr;
    ID3DXBuffer* buffer = nullptr;
    EXPECT_EQ(D3DXCreateEffect(device, text.data(), uint32_t(text.size()), nullptr, nullptr,
                               D3DXSHADER_SKIPVALIDATION | D3DXFX_NOT_CLONEABLE, nullptr, &effect,
                               &buffer),
              expected);
    if (buffer != nullptr) {
      if (errors != nullptr) *errors = static_cast<const char*>(buffer->GetBufferPointer());
      buffer->Release();
    }
    return effect;
  }
};

TEST_F(EffectFixture, ParametersReachThePassProgramAtBeginPassAndCommit) {
  ID3DXEffect* effect = Create(kEffect);
  ASSERT_NE(effect, nullptr);
  // Both passes of RenderShadowScene are compiled at creation, whichever technique is used later.
  EXPECT_EQ(record.sources.size(), 2u) << "the empty pass compiles nothing";
  ASSERT_EQ(effect->SetTechnique(effect->GetTechniqueByName("RenderShadowScene")), D3D_OK);
  uint32_t passes = 0;
  ASSERT_EQ(effect->Begin(&passes, 0), D3D_OK);
  EXPECT_EQ(passes, 2u);
  ASSERT_EQ(effect->BeginPass(0), D3D_OK);
  // BeginPass sends the values from the file without any Set call. A bool goes out as an integer,
  // and the 68 raw bytes of Material as 17 floats.
  EXPECT_EQ(record.floats["Power"], (std::vector<float>{2.5f}));
  EXPECT_EQ(record.ints["ReflectEnable"], (std::vector<int32_t>{1}));
  EXPECT_EQ(record.ints["SceneTex"], (std::vector<int32_t>{2})) << "a sampler names its stage";
  EXPECT_EQ(record.floats["Material"].size(), 17u);

  // Emptied so that what is found from here on was sent by CommitChanges and not left over from
  // BeginPass.
  record.floats.clear();
  D3DXMATRIX m;
  // Fills the sixteen members in memory order through the address of the first, so element 13
  // holds 13.
  for (int i = 0; i < 16; ++i) (&m._11)[i] = float(i);
  EXPECT_EQ(effect->SetMatrix("mWVP", &m), D3D_OK);
  const D3DXVECTOR4 fog(1, 2, 3, 4);
  EXPECT_EQ(effect->SetVector("vFog", &fog), D3D_OK);
  // Count is an int, so the float is converted by dropping its fraction: 7.9 becomes 7.
  EXPECT_EQ(effect->SetFloat("Count", 7.9f), D3D_OK);
  std::vector<uint8_t> material(68, 0);
  material[67] = 0x40;  // Power = 2.0f, little-endian
  EXPECT_EQ(effect->SetValue("Material", material.data(), 68), D3D_OK);
  // The texture goes to stage 2, the number after the colon in "SceneTex : 2", not to a stage
  // counted from the order of declaration.
  FakeTexture* texture = new FakeTexture(2, 2, 1, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, 4);
  EXPECT_EQ(effect->SetTexture("SceneTex", texture), D3D_OK);
  EXPECT_TRUE(record.floats.empty()) << "nothing is sent before CommitChanges";
  ASSERT_EQ(effect->CommitChanges(), D3D_OK);
  EXPECT_EQ(record.floats["mWVP"][13], 13.0f);
  EXPECT_EQ(record.floats["vFog"], (std::vector<float>{1, 2, 3, 4}));
  EXPECT_EQ(record.ints["Count"], (std::vector<int32_t>{7}));
  EXPECT_EQ(record.floats["Material"][16], 2.0f);
  EXPECT_FALSE(record.floats.count("Power")) << "unchanged parameters are not sent again";
  EXPECT_EQ(device->boundTextures[2], texture);

  EXPECT_EQ(effect->EndPass(), D3D_OK);
  EXPECT_EQ(effect->End(), D3D_OK);
  EXPECT_EQ(record.used.back(), nullptr) << "End goes back to the fixed-function pipeline";
  texture->Release();
  effect->Release();
}

TEST_F(EffectFixture, TypedAccessAndRefusals) {
  ID3DXEffect* effect = Create(kEffect);
  float power = 0;
  EXPECT_EQ(effect->GetFloat("Power", &power), D3D_OK);
  EXPECT_EQ(power, 2.5f);
  BOOL reflect = FALSE;
  // Any non-zero number given to a bool parameter reads back as exactly TRUE, not as the 5 that
  // was set.
  EXPECT_EQ(effect->SetInt("ReflectEnable", 5), D3D_OK);
  EXPECT_EQ(effect->GetBool("ReflectEnable", &reflect), D3D_OK);
  EXPECT_EQ(reflect, TRUE);
  EXPECT_EQ(effect->SetFloat("Missing", 1), D3DERR_INVALIDCALL);
  EXPECT_EQ(effect->SetFloat("SceneTex", 1), D3DERR_INVALIDCALL);
  // One element or one byte too many is refused rather than cut: five floats for a float4, 69
  // bytes for a raw of 68.
  const float many[5] = {};
  EXPECT_EQ(effect->SetFloatArray("vFog", many, 5), D3DERR_INVALIDCALL);
  const std::vector<uint8_t> big(69, 0);
  EXPECT_EQ(effect->SetValue("Material", big.data(), 69), D3DERR_INVALIDCALL);
  // The parameter's type is checked even when the texture is null.
  EXPECT_EQ(effect->SetTexture("Power", nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(effect->GetTechnique(1), effect->GetTechniqueByName("Plain"));
  EXPECT_EQ(effect->GetTechnique(2), nullptr);
  // A plain name is accepted where a handle is expected, so an unknown name has to be told apart
  // from a handle and refused.
  EXPECT_EQ(effect->SetTechnique("Nothing"), D3DERR_INVALIDCALL);
  EXPECT_EQ(effect->BeginPass(0), D3DERR_INVALIDCALL) << "no pass before Begin";
  // The pass count may be left out. The technique has passes 0 and 1, so 2 is the first index out
  // of range.
  EXPECT_EQ(effect->Begin(nullptr, 0), D3D_OK);
  EXPECT_EQ(effect->BeginPass(2), D3DERR_INVALIDCALL);
  EXPECT_EQ(effect->Begin(nullptr, 0), D3DERR_INVALIDCALL) << "already begun";
  effect->Release();  // ends itself
}

TEST_F(EffectFixture, PassStatesAreRestoredAtEnd) {
  // Both starting values differ from what some pass sets, so a state that was not put back shows.
  device->renderStates[D3DRS_ALPHABLENDENABLE] = 1;
  device->renderStates[D3DRS_SRCBLEND] = D3DBLEND_SRCALPHA;
  ID3DXEffect* effect = Create(kEffect);
  // No technique was chosen, so the first in the file is used; its pass 1 is the one that sets
  // SrcBlend to Zero.
  ASSERT_EQ(effect->Begin(nullptr, 0), D3D_OK);
  ASSERT_EQ(effect->BeginPass(1), D3D_OK);
  EXPECT_EQ(device->renderStates[D3DRS_SRCBLEND], uint32_t(D3DBLEND_ZERO));
  effect->EndPass();
  // Pass 0 turns blending off after pass 1 had set it on. End must return to the value from before
  // Begin, which is 1, and not to what the previous pass left.
  effect->BeginPass(0);
  EXPECT_EQ(device->renderStates[D3DRS_ALPHABLENDENABLE], 0u);
  effect->EndPass();
  effect->End();
  EXPECT_EQ(device->renderStates[D3DRS_ALPHABLENDENABLE], 1u);
  EXPECT_EQ(device->renderStates[D3DRS_SRCBLEND], uint32_t(D3DBLEND_SRCALPHA));

  // With this flag End restores nothing, so the pass's Zero replaces the SRCALPHA that the first
  // round had put back.
  ASSERT_EQ(effect->Begin(nullptr, D3DXFX_DONOTSAVESTATE), D3D_OK);
  effect->BeginPass(1);
  effect->EndPass();
  effect->End();
  EXPECT_EQ(device->renderStates[D3DRS_SRCBLEND], uint32_t(D3DBLEND_ZERO))
      << "states left as the pass set them";
  effect->Release();
}

TEST_F(EffectFixture, FilesThatDoNotReadOrCompileGiveTheirMessage) {
  std::string errors;
  EXPECT_EQ(Create("effect 1\nfloat\n", E_FAIL, &errors), nullptr);
  EXPECT_EQ(errors, "line 2: parameter without a name");
  EXPECT_EQ(Create("effect 1\ntechnique t\npass\nfragment\nbroken\nend\n", E_FAIL, &errors),
            nullptr);
  // The compiler's own text follows the technique's name and the pass's number, which tells where
  // in the file it belongs.
  EXPECT_EQ(errors, "t pass 0: 0:1: syntax error");
  ID3DXEffect* effect = nullptr;
  // A missing device is refused although the text is good, and passing no error buffer is allowed.
  EXPECT_EQ(D3DXCreateEffect(nullptr, kEffect.data(), uint32_t(kEffect.size()), nullptr, nullptr, 0,
                             nullptr, &effect, nullptr),
            D3DERR_INVALIDCALL);
}

TEST_F(EffectFixture, ShippedTransitionEffectOffersWhatPicturesUse) {
  std::ifstream in(SHADER_DATA_DIR "/transition.fx", std::ios::binary);
  // The extra parentheses around the first iterator keep this from being read as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that could not be opened reads as empty text, so a wrong data path stops the test here.
  ASSERT_FALSE(text.empty());
  ID3DXEffect* effect = Create(text);
  // The recording hook accepts this text without compiling it: the test covers the effect format,
  // the parameter names and the stages, not whether the GLSL is valid.
  ASSERT_NE(effect, nullptr);
  ASSERT_NE(effect->GetTechniqueByName("universal"), nullptr);
  ASSERT_EQ(effect->SetTechnique("universal"), D3D_OK);
  ASSERT_EQ(effect->Begin(nullptr, 0), D3D_OK);
  ASSERT_EQ(effect->BeginPass(0), D3D_OK);
  EXPECT_EQ(effect->SetFloat("Smooth", 0.25f), D3D_OK);
  EXPECT_EQ(effect->CommitChanges(), D3D_OK);
  EXPECT_EQ(record.floats["Smooth"], (std::vector<float>{0.25f}));
  EXPECT_EQ(record.ints["Rule"], (std::vector<int32_t>{1}));
  EXPECT_EQ(record.ints["Picture"], (std::vector<int32_t>{0}));
  // at() throws when nothing was compiled, which fails the test instead of reading past the end.
  EXPECT_NE(record.sources.at(0).find("v_diffuse.a"), std::string::npos)
      << "progress is the vertex alpha";
  effect->EndPass();
  effect->End();
  effect->Release();
}

}  // namespace
