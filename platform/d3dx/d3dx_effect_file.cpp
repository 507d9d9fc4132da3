// Reader of our effect file: a line at a time, keywords outside program blocks, program text copied
// as it stands until its "end" line; every declaration checked against the format's limits.
#include "platform/d3dx/d3dx_effect_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <map>
#include <string_view>

#include "platform/d3d9/d3d9_types.h"

namespace {

// Turns the text of an effect file into an EffectFileDecl in one pass over its lines.
// ParseEffectFile refuses oversized or binary input, then a Reader takes the header and hands each
// later line, split into words, to the handler its first word selects; the program handlers pull
// further lines themselves. A state or stage program goes to the newest pass of the newest
// technique, so the order of lines alone ties them together. A failed step leaves a message, which
// is returned with the number of the last line read, and the result is emptied.
struct NamedValue {
  const char* name;
  uint32_t value;
};

constexpr NamedValue kStates[] = {
    {"ZEnable", D3DRS_ZENABLE},
    {"ZWriteEnable", D3DRS_ZWRITEENABLE},
    {"ZFunc", D3DRS_ZFUNC},
    {"AlphaTestEnable", D3DRS_ALPHATESTENABLE},
    {"AlphaRef", D3DRS_ALPHAREF},
    {"AlphaFunc", D3DRS_ALPHAFUNC},
    {"AlphaBlendEnable", D3DRS_ALPHABLENDENABLE},
    {"SrcBlend", D3DRS_SRCBLEND},
    {"DestBlend", D3DRS_DESTBLEND},
    {"BlendOp", D3DRS_BLENDOP},
    {"CullMode", D3DRS_CULLMODE},
    {"FogEnable", D3DRS_FOGENABLE},
    {"Lighting", D3DRS_LIGHTING},
    {"ColorWriteEnable", D3DRS_COLORWRITEENABLE},
};

// One table serves all states, so a word means the same whichever state it is given to: One is the
// blend factor 2, while the number 1 is written as 1 or true.
constexpr NamedValue kValues[] = {
    {"false", 0},
    {"true", 1},
    {"Zero", D3DBLEND_ZERO},
    {"One", D3DBLEND_ONE},
    {"SrcColor", D3DBLEND_SRCCOLOR},
    {"InvSrcColor", D3DBLEND_INVSRCCOLOR},
    {"SrcAlpha", D3DBLEND_SRCALPHA},
    {"InvSrcAlpha", D3DBLEND_INVSRCALPHA},
    {"DestAlpha", D3DBLEND_DESTALPHA},
    {"InvDestAlpha", D3DBLEND_INVDESTALPHA},
    {"DestColor", D3DBLEND_DESTCOLOR},
    {"InvDestColor", D3DBLEND_INVDESTCOLOR},
    {"Add", D3DBLENDOP_ADD},
    {"Subtract", D3DBLENDOP_SUBTRACT},
    {"RevSubtract", D3DBLENDOP_REVSUBTRACT},
    {"Min", D3DBLENDOP_MIN},
    {"Max", D3DBLENDOP_MAX},
    {"None", D3DCULL_NONE},
    {"CW", D3DCULL_CW},
    {"CCW", D3DCULL_CCW},
    {"Never", D3DCMP_NEVER},
    {"Less", D3DCMP_LESS},
    {"Equal", D3DCMP_EQUAL},
    {"LessEqual", D3DCMP_LESSEQUAL},
    {"Greater", D3DCMP_GREATER},
    {"NotEqual", D3DCMP_NOTEQUAL},
    {"GreaterEqual", D3DCMP_GREATEREQUAL},
    {"Always", D3DCMP_ALWAYS},
};

struct TypeWord {
  const char* word;
  EffectParamType type;
  uint32_t floats;  // components of the value
};

// An int or bool component also takes 4 bytes, so floats * 4 is the byte size for each row: 12 for
// float3, 64 for float4x4.
constexpr TypeWord kTypes[] = {
    {"float", EffectParamType::Float, 1},      {"float2", EffectParamType::Float2, 2},
    {"float3", EffectParamType::Float3, 3},    {"float4", EffectParamType::Float4, 4},
    {"int", EffectParamType::Int, 1},          {"bool", EffectParamType::Bool, 1},
    {"float4x4", EffectParamType::Matrix, 16},
};

// Compares without regard to case, for ASCII letters only and independent of the locale. The
// lengths must agree first, which keeps a[i] in range and stops a prefix from matching.
bool SameWord(std::string_view a, const char* b) {
  const size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    const char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] + 32) : a[i];
    const char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] + 32) : b[i];
    if (x != y) return false;
  }
  return true;
}

// On a miss *value stays as it was, and the caller may try the word another way, as State does
// with a number.
bool Lookup(std::span<const NamedValue> table, std::string_view word, uint32_t* value) {
  for (const NamedValue& entry : table) {
    if (SameWord(word, entry.name)) {
      *value = entry.value;
      return true;
    }
  }
  return false;
}

// The words are views into the line, not copies. Only blanks separate them: "ZEnable = true" gives
// three words but "ZEnable=true" gives one, so the signs in a declaration need blanks around them.
// A blank line gives an empty vector, to be tested before words[0] is read.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    const size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
    if (at > start) words.push_back(line.substr(start, at - start));
  }
  return words;
}

bool IsName(std::string_view word) {
  if (word.empty() || word.size() > kMaxEffectNameLength) return false;
  // The character functions are undefined for negative values, which a plain char above 127 can
  // be, hence the casts.
  if (!(std::isalpha(static_cast<unsigned char>(word[0])) || word[0] == '_')) return false;
  return std::all_of(word.begin(), word.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
}

// The whole word must be a decimal number that fits 32 bits: "12x", "-1", "0x10" and "4294967296"
// all fail.
bool ParseUnsigned(std::string_view word, uint32_t* value) {
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), *value);
  return ec == std::errc() && end == word.data() + word.size();
}

// A suffix makes the word fail, as in "0.05f". The words inf and nan do parse, so an int value
// needs FitsInt as well.
bool ParseFloat(std::string_view word, float* value) {
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), *value);
  return ec == std::errc() && end == word.data() + word.size();
}

// Only a number within the 32-bit range becomes an int parameter's value; beyond it (or not a
// number at all) the conversion has no result.
bool FitsInt(float value) { return value >= -2147483648.0f && value < 2147483648.0f; }

// Each handler that returns false has set message_ through Error first, which Fail relies on. The
// declaration is filled in place and may be half done after a failure. The text is only viewed and
// must outlive the reader.
class Reader {
 public:
  Reader(std::string_view text, EffectFileDecl* effect) : text_(text), effect_(effect) {}

  bool Run(std::string* error) {
    if (!ReadHeader()) return Fail(error);
    std::string_view line;
    while (NextLine(&line)) {
      const std::vector<std::string_view> words = Words(line);
      // Only a line that begins with the two slashes is a comment; after a declaration they would
      // count as further words. Lines inside a program never get here, since ProgramText reads
      // them itself.
      if (words.empty() || words[0].starts_with("//")) continue;
      if (!Declaration(words)) return Fail(error);
    }
    // These checks wait for the end of the text because passes follow their technique. The line
    // reported with them is therefore the last one of the file.
    if (effect_->techniques.empty()) message_ = "no technique";
    for (const EffectTechniqueDecl& technique : effect_->techniques) {
      if (technique.passes.empty()) message_ = "technique " + technique.name + " has no pass";
    }
    if (!message_.empty()) return Fail(error);
    return true;
  }

 private:
  bool NextLine(std::string_view* line) {
    if (at_ >= text_.size()) return false;
    // Without a final newline, find gives npos and the end is clamped to the size. For "ab" the
    // end is 2 and at_ becomes 3, which the test above accepts as finished.
    const size_t end = std::min(text_.find('\n', at_), text_.size());
    *line = text_.substr(at_, end - at_);
    // Drops the carriage return of a CR LF ending, which would otherwise stick to the last word.
    if (!line->empty() && line->back() == '\r') line->remove_suffix(1);
    at_ = end + 1;
    ++number_;
    return true;
  }

  bool Fail(std::string* error) {
    if (error != nullptr) *error = "line " + std::to_string(number_) + ": " + message_;
    return false;
  }

  bool Error(std::string text) {
    message_ = std::move(text);
    return false;
  }

  bool ReadHeader() {
    std::string_view line;
    while (NextLine(&line)) {
      const std::vector<std::string_view> words = Words(line);
      if (words.empty() || words[0].starts_with("//")) continue;
      // The comparison is of exact words, so "Effect 1" and "effect 01" are refused.
      if (words.size() == 2 && words[0] == "effect" && words[1] == "1") return true;
      return Error("not an effect file of version 1");
    }
    return Error("not an effect file of version 1");
  }

  // Needs at least one word. Keywords must match in case, unlike the names of states and their
  // values.
  bool Declaration(const std::vector<std::string_view>& words) {
    const std::string_view keyword = words[0];
    if (keyword == "texture") return Texture(words);
    if (keyword == "raw") return Raw(words);
    if (keyword == "technique") return Technique(words);
    if (keyword == "pass") return Pass(words);
    if (keyword == "state") return State(words);
    if (keyword == "vertex" || keyword == "fragment") return Program(words);
    if (keyword == "program") return SharedProgram(words);
    for (const TypeWord& type : kTypes) {
      if (keyword == type.word) return Value(words, type);
    }
    // The word is cut to 64 characters so that a long line of garbage can't swell the message.
    return Error("unknown keyword \"" + std::string(keyword.substr(0, kMaxEffectNameLength)) +
                 "\"");
  }

  // Parameters of all types share one set of names. The pointer handed back goes into the params
  // vector and holds only until the next parameter is added, so callers finish with it at once.
  bool NewParam(std::string_view name, EffectParamType type, uint32_t bytes,
                EffectParamDecl** param) {
    if (!IsName(name)) return Error("bad parameter name");
    if (effect_->params.size() >= kMaxEffectParams) return Error("too many parameters");
    for (const EffectParamDecl& other : effect_->params) {
      if (other.name == name) return Error("parameter " + other.name + " declared twice");
    }
    EffectParamDecl& made = effect_->params.emplace_back();
    made.name = std::string(name);
    made.type = type;
    made.bytes = bytes;
    // The value starts as zero bytes, which a raw block keeps; for a texture the size is 0 and
    // this stays empty.
    made.initial.assign(bytes, 0);
    *param = &made;
    return true;
  }

  // <type> <name> [= v1 v2 ...]: the values given fill the first components; a matrix starts as
  // the identity.
  bool Value(const std::vector<std::string_view>& words, const TypeWord& type) {
    if (words.size() < 2) return Error("parameter without a name");
    EffectParamDecl* param = nullptr;
    if (!NewParam(words[1], type.type, type.floats * 4, &param)) return false;
    std::vector<float> values(type.floats, 0.0f);
    if (type.type == EffectParamType::Matrix) {
      // Elements 0, 5, 10 and 15 are the diagonal of the 4 by 4 matrix. Values given below
      // overwrite from element 0 on, and the rest of the identity remains.
      for (int i = 0; i < 4; ++i) values[i * 5] = 1.0f;
    }
    if (words.size() > 2) {
      if (words[2] != "=" || words.size() == 3) return Error("expected = and a value");
      // Values begin at the fourth word: "float4 C = 1 0.5" has five words, so two values, and the
      // last two components stay 0.
      if (words.size() - 3 > type.floats) return Error("too many values");
      for (size_t i = 3; i < words.size(); ++i) {
        uint32_t truth = 0;
        if (type.type == EffectParamType::Bool && Lookup(kValues, words[i], &truth) && truth <= 1) {
          values[i - 3] = float(truth);
        } else if (!ParseFloat(words[i], &values[i - 3]) ||
                   (type.type == EffectParamType::Int && !FitsInt(values[i - 3]))) {
          return Error("bad value");
        }
      }
    }
    for (uint32_t i = 0; i < type.floats; ++i) {
      if (type.type == EffectParamType::Int || type.type == EffectParamType::Bool) {
        // A bool is stored as 0 or 1, an int with its fraction dropped, so -1.7 becomes -1. The
        // cast is defined because FitsInt has passed each int value given.
        const int32_t whole =
            type.type == EffectParamType::Bool ? int32_t(values[i] != 0.0f) : int32_t(values[i]);
        std::memcpy(param->initial.data() + i * 4, &whole, 4);
      } else {
        std::memcpy(param->initial.data() + i * 4, &values[i], 4);
      }
    }
    return true;
  }

  // texture <name> : <stage>
  bool Texture(const std::vector<std::string_view>& words) {
    uint32_t stage = 0;
    // Four words are required, so "Rule:1" without blanks is refused.
    if (words.size() != 4 || words[2] != ":" || !ParseUnsigned(words[3], &stage) ||
        stage > kMaxEffectStage) {
      return Error("expected texture <name> : <stage 0-15>");
    }
    EffectParamDecl* param = nullptr;
    if (!NewParam(words[1], EffectParamType::Texture, 0, &param)) return false;
    param->stage = stage;
    return true;
  }

  // raw <name> <bytes>
  bool Raw(const std::vector<std::string_view>& words) {
    uint32_t bytes = 0;
    // Zero needs its own test, since it would pass as a multiple of 4.
    if (words.size() != 3 || !ParseUnsigned(words[2], &bytes) || bytes == 0 || bytes % 4 != 0 ||
        bytes > kMaxEffectRawBytes) {
      return Error("expected raw <name> <bytes: a multiple of 4 up to 65536>");
    }
    EffectParamDecl* param = nullptr;
    return NewParam(words[1], EffectParamType::Raw, bytes, &param);
  }

  bool Technique(const std::vector<std::string_view>& words) {
    if (words.size() != 2 || !IsName(words[1])) return Error("expected technique <name>");
    if (effect_->techniques.size() >= kMaxEffectTechniques) return Error("too many techniques");
    effect_->techniques.push_back({std::string(words[1]), {}});
    return true;
  }

  // The name is optional and stays empty if left out. The limit on passes counts within one
  // technique.
  bool Pass(const std::vector<std::string_view>& words) {
    if (effect_->techniques.empty()) return Error("pass outside a technique");
    if (words.size() > 2 || (words.size() == 2 && !IsName(words[1])))
      return Error("expected pass [<name>]");
    auto& passes = effect_->techniques.back().passes;
    if (passes.size() >= kMaxEffectPasses) return Error("too many passes");
    passes.push_back({});
    if (words.size() == 2) passes.back().name = std::string(words[1]);
    return true;
  }

  // Null before the first technique and again between a technique line and its first pass, so a
  // state there can't slip into the previous technique's pass. Parameter and shared program lines
  // don't end a pass.
  EffectPassDecl* CurrentPass() {
    if (effect_->techniques.empty() || effect_->techniques.back().passes.empty()) return nullptr;
    return &effect_->techniques.back().passes.back();
  }

  // state <name> = <value>
  bool State(const std::vector<std::string_view>& words) {
    EffectPassDecl* pass = CurrentPass();
    if (pass == nullptr) return Error("state outside a pass");
    EffectStateDecl state{};
    if (words.size() != 4 || words[2] != "=") return Error("expected state <name> = <value>");
    if (!Lookup(kStates, words[1], &state.state)) return Error("unknown render state");
    // Names are tried first, then a plain number, which is stored as given: "state AlphaRef = 128"
    // stores 128.
    if (!Lookup(kValues, words[3], &state.value) && !ParseUnsigned(words[3], &state.value)) {
      return Error("bad render state value");
    }
    if (pass->states.size() >= kMaxEffectStates) return Error("too many states");
    pass->states.push_back(state);
    return true;
  }

  // vertex | fragment, then the program's lines up to a line "end".
  bool Program(const std::vector<std::string_view>& words) {
    EffectPassDecl* pass = CurrentPass();
    if (pass == nullptr) return Error("program outside a pass");
    if (words.size() != 1) return Error("expected the program on the following lines");
    std::string& source = words[0] == "vertex" ? pass->vertex : pass->fragment;
    // Text already present means the stage was given before; this works because ProgramText
    // refuses an empty program.
    if (!source.empty()) return Error("program given twice");
    return ProgramText(&source);
  }

  // program <name>, then text that programs take in with "include <name>".
  bool SharedProgram(const std::vector<std::string_view>& words) {
    if (words.size() != 2 || !IsName(words[1])) return Error("expected program <name>");
    const std::string name(words[1]);
    // Must come before shared_[name] below, which creates the entry.
    if (shared_.contains(name)) return Error("program " + name + " given twice");
    return ProgramText(&shared_[name]);
  }

  // The lines up to a line "end", each "include <name>" replaced by that shared program.
  bool ProgramText(std::string* source) {
    std::string_view line;
    while (NextLine(&line)) {
      const std::vector<std::string_view> inner = Words(line);
      // Only a line holding just this word closes the block, with blanks around it allowed.
      // Something like "end;" is program text.
      if (inner.size() == 1 && inner[0] == "end") {
        if (source->empty()) return Error("empty program");
        return true;
      }
      // Includes are expanded as they are read, so the shared program must stand earlier in the
      // file, and the text it holds has its own includes already filled in.
      if (inner.size() == 2 && inner[0] == "include") {
        if (!Include(inner[1], source)) return false;
        continue;
      }
      // The line keeps its indentation and comments; the newline NextLine removed is put back.
      source->append(line);
      source->push_back('\n');
    }
    return Error("program without an end line");
  }

  // Every program text together stays within the format's limit, however often a text is taken in.
  bool Include(std::string_view name, std::string* source) {
    const auto found = shared_.find(std::string(name));
    if (found == shared_.end()) return Error("include of an unknown program");
    // The sum runs over the whole file and counts expanded sizes, so programs that include each
    // other in a chain can't grow without bound. A text of 1 MiB can be taken in four times; the
    // fifth fails before anything is appended.
    included_ += found->second.size();
    if (included_ > kMaxEffectFileBytes) return Error("included programs too large");
    source->append(found->second);
    return true;
  }

  std::string_view text_;
  EffectFileDecl* effect_;
  // Offset of the next unread line; it may end one past the size of the text.
  size_t at_ = 0;
  size_t number_ = 0;
  std::string message_;
  std::map<std::string, std::string> shared_;
  size_t included_ = 0;
};

}  // namespace

// The effect pointer must not be null, while error may be. Names and programs are copied into the
// result, so the bytes aren't needed after the call.
bool ParseEffectFile(std::span<const uint8_t> bytes, EffectFileDecl* effect, std::string* error) {
  *effect = EffectFileDecl{};
  if (bytes.size() > kMaxEffectFileBytes) {
    if (error != nullptr) *error = "line 0: file too large";
    return false;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // A zero byte would cut a program short later, as CompileStage passes its source on as a
  // zero-terminated string.
  if (text.find('\0') != std::string_view::npos) {
    if (error != nullptr) *error = "line 0: not a text file";
    return false;
  }
  Reader reader(text, effect);
  if (reader.Run(error)) return true;
  *effect = EffectFileDecl{};
  return false;
}
