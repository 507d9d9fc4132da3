// The model file parser: the header, template declarations, data objects laid out by their
// templates, child objects and references. Every count is bounded by a work budget drawn from the
// file's size, and nesting by kMaxNesting, so no input can make it run long or deep.
#include <cctype>
#include <cstring>
#include <map>
#include <string_view>

#include "platform/d3dx/xfile/x_file.h"
#include "platform/d3dx/xfile/x_lexer.h"
#include "platform/d3dx/xfile/x_mszip.h"

namespace platform::xfile {
namespace {

// Four fields of four characters: "xof ", the version digits, the format and the float size.
constexpr size_t kXParserHeaderBytes = 16;

// The casts to unsigned char matter: std::tolower is undefined for the negative values a plain
// char can hold.
bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// False tells ParseMember that the name refers to a template instead. Several spellings share
// kString because strings are all stored the same way.
bool PrimitiveByName(std::string_view name, XPrimitive* out) {
  static const struct {
    const char* name;
    XPrimitive type;
  } kPrimitives[] = {
      {"WORD", XPrimitive::kWord},      {"DWORD", XPrimitive::kDword},
      {"FLOAT", XPrimitive::kFloat},    {"DOUBLE", XPrimitive::kDouble},
      {"CHAR", XPrimitive::kChar},      {"UCHAR", XPrimitive::kUchar},
      {"BYTE", XPrimitive::kByte},      {"SWORD", XPrimitive::kSword},
      {"SDWORD", XPrimitive::kSdword},  {"STRING", XPrimitive::kString},
      {"LPSTR", XPrimitive::kString},   {"CSTRING", XPrimitive::kString},
      {"UNICODE", XPrimitive::kString},
  };
  for (const auto& p : kPrimitives) {
    if (!SameText(name, p.name)) continue;
    *out = p.type;
    return true;
  }
  return false;
}

// These are the types for which ReadPrimitive records a value, and so the ones that can serve as
// an array bound.
bool IsIntegerType(XPrimitive t) {
  return t != XPrimitive::kFloat && t != XPrimitive::kDouble && t != XPrimitive::kString;
}

// ReadPrimitive asks this for integer types alone, having dealt with strings and floats before.
size_t PrimitiveBytes(XPrimitive t) {
  switch (t) {
    case XPrimitive::kWord:
    case XPrimitive::kSword: return 2;
    case XPrimitive::kChar:
    case XPrimitive::kUchar:
    case XPrimitive::kByte: return 1;
    case XPrimitive::kDouble: return 8;
    default: return 4;
  }
}

// Shifting gives the same bytes on any host: 0x1234 in two bytes is stored as 34 12.
void AppendLittleEndian(std::vector<uint8_t>* out, uint64_t v, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

bool IsSeparator(TokenKind k) { return k == TokenKind::kComma || k == TokenKind::kSemicolon; }

}  // namespace

// A recursive descent over the lexer's tokens with one token of look-ahead. Templates go into the
// document as they are met and then steer how later objects are read. A failing method records a
// reason through Fail and returns false or null, which its callers pass straight up. The lexer and
// the document are borrowed and must outlive the parser.
class XParser {
 public:
  // The budget grows with the body and has a fixed base for small files: 1000 bytes give 1000 * 8
  // + 65536 = 73536 units.
  XParser(XLexer* lexer, XDocument* document, size_t inputBytes)
      : lex_(*lexer), doc_(*document), budget_(inputBytes * 8 + 65536) {}

  bool ParseFile() {
    for (;;) {
      const Token& t = lex_.Peek();
      // References wait until the end of the file, so an object may be referred to before it is
      // defined.
      if (t.kind == TokenKind::kEnd) return ResolveReferences();
      if (t.kind == TokenKind::kError) return Fail(lex_.Error());
      if (IsSeparator(t.kind)) {
        lex_.Next();
        continue;
      }
      if (t.kind != TokenKind::kName) return Fail("expected a template or a data object");
      if (SameText(t.text, "template")) {
        lex_.Next();
        if (!ParseTemplate()) return false;
        continue;
      }
      XDataObject* object = ParseObject(0);
      if (!object) return false;
      // top_ holds a plain pointer; ownership lies with doc_.objects_, where ParseObject put the
      // object.
      doc_.top_.push_back(object);
    }
  }

  const std::string& Error() const { return error_; }

 private:
  // A reference met in the file whose target is looked up once all objects are known. The parent
  // is kept with an index because its children vector may reallocate, which would break a pointer
  // to the entry.
  struct PendingReference {
    XDataObject* parent;
    size_t child;
    std::string name;
    bool hasId;
    GUID id;
  };

  bool Fail(std::string_view why) {
    // The first reason wins, so a later, vaguer failure on the way up does not hide it.
    if (error_.empty()) error_.assign(why);
    return false;
  }

  // Consumes the token even when it does not match. That is harmless, as a mismatch ends the
  // parse.
  bool Expect(TokenKind kind, const char* what) {
    const Token t = lex_.Next();
    if (t.kind == TokenKind::kError) return Fail(lex_.Error());
    if (t.kind != kind) return Fail(std::string("expected ") + what);
    return true;
  }

  // Commas and semicolons are treated as padding between values and children, so any run of them,
  // or none, reads the same.
  void SkipSeparators() {
    while (IsSeparator(lex_.Peek().kind)) lex_.Next();
  }

  bool Spend(uint64_t n) {
    // Comparing first keeps the unsigned budget from wrapping below zero.
    if (n > budget_) return Fail("counts in the file exceed what its size can hold");
    budget_ -= n;
    return true;
  }

  // ---- templates ----

  bool ParseTemplate() {
    // Built locally and added to the set once its closing brace is read, so a template that fails
    // halfway is never registered.
    XTemplate t;
    Token name = lex_.Next();
    if (name.kind != TokenKind::kName) return Fail("expected a template name");
    t.name = std::move(name.text);
    if (!Expect(TokenKind::kOBrace, "'{' after the template name")) return false;
    if (lex_.Peek().kind == TokenKind::kGuid) t.id = lex_.Next().guid;
    for (;;) {
      const Token& next = lex_.Peek();
      if (next.kind == TokenKind::kCBrace) {
        lex_.Next();
        break;
      }
      // A restriction has to come last: after its ']' nothing but the closing '}' is accepted.
      if (next.kind == TokenKind::kOBracket) {
        if (!ParseRestriction(&t) || !Expect(TokenKind::kCBrace, "'}' after the restriction"))
          return false;
        break;
      }
      if (t.members.size() >= 4096) return Fail("template has too many members");
      if (!ParseMember(&t)) return false;
    }
    doc_.templates_.Add(std::move(t));
    return true;
  }

  bool ParseMember(XTemplate* t) {
    XMember m;
    Token type = lex_.Next();
    if (type.kind != TokenKind::kName)
      return Fail(type.kind == TokenKind::kError ? lex_.Error() : "expected a member type");
    // "array" arrives as a plain name in both forms, so it is recognized here and not in the
    // lexer.
    const bool isArray = SameText(type.text, "array");
    if (isArray) {
      type = lex_.Next();
      if (type.kind != TokenKind::kName) return Fail("expected an array's element type");
    }
    m.primitive = PrimitiveByName(type.text, &m.type);
    // The type name is not looked up yet. ParseMembers does that when data is read, so a template
    // may use one that is declared later.
    if (!m.primitive) m.typeName = std::move(type.text);
    if (lex_.Peek().kind == TokenKind::kName) m.name = lex_.Next().text;
    // A member without the "array" keyword skips this loop, and a '[' after it then fails as a
    // missing semicolon.
    while (isArray && lex_.Peek().kind == TokenKind::kOBracket) {
      if (m.bounds.size() >= 8) return Fail("array has too many dimensions");
      lex_.Next();
      if (!ParseBound(*t, &m)) return false;
    }
    if (isArray && m.bounds.empty()) return Fail("array member without a bound");
    if (!Expect(TokenKind::kSemicolon, "';' after a template member")) return false;
    t->members.push_back(std::move(m));
    return true;
  }

  bool ParseBound(const XTemplate& t, XMember* m) {
    Token bound = lex_.Next();
    XArrayBound b;
    if (bound.kind == TokenKind::kInteger) {
      if (bound.integer < 0 || bound.integer > UINT32_MAX) return Fail("array bound out of range");
      b.fixed = static_cast<uint32_t>(bound.integer);
    } else if (bound.kind == TokenKind::kName) {
      // The bound must be an earlier single integer member, whose value is known when the array is read.
      bool found = false;
      // The member being parsed is not yet in t.members, so a bound cannot name its own array.
      // Members are read in order, hence an earlier one has its value by the time the array needs
      // it.
      for (const XMember& earlier : t.members)
        found = found || (earlier.name == bound.text && earlier.primitive &&
                          IsIntegerType(earlier.type) && earlier.bounds.empty());
      if (!found) return Fail("array bound names no earlier integer member");
      b.member = std::move(bound.text);
    } else {
      return Fail("expected an array bound");
    }
    m->bounds.push_back(std::move(b));
    return Expect(TokenKind::kCBracket, "']' after an array bound");
  }

  bool ParseRestriction(XTemplate* t) {
    // Drops the '[' that ParseTemplate has only peeked at.
    lex_.Next();
    if (lex_.Peek().kind == TokenKind::kDot) {
      while (lex_.Peek().kind == TokenKind::kDot) lex_.Next();
      t->restriction = XRestriction::kOpen;
      return Expect(TokenKind::kCBracket, "']' after '...'");
    }
    t->restriction = XRestriction::kRestricted;
    for (;;) {
      Token item = lex_.Next();
      if (item.kind == TokenKind::kName) {
        t->allowedNames.push_back(std::move(item.text));
        // A name followed by a GUID goes into both lists, and ChildAllowed accepts a match in
        // either one.
        if (lex_.Peek().kind == TokenKind::kGuid) t->allowedIds.push_back(lex_.Next().guid);
      } else if (item.kind == TokenKind::kGuid) {
        t->allowedIds.push_back(item.guid);
      } else {
        return Fail(item.kind == TokenKind::kError ? lex_.Error()
                                                   : "expected a template in the restriction");
      }
      if (t->allowedNames.size() + t->allowedIds.size() > 4096) return Fail("restriction too long");
      const Token sep = lex_.Next();
      if (sep.kind == TokenKind::kCBracket) return true;
      // Each comma must be followed by another item, so "[A, ]" fails on the ']'.
      if (sep.kind != TokenKind::kComma) return Fail("expected ',' or ']' in the restriction");
    }
  }

  // ---- data objects ----

  XDataObject* ParseObject(size_t depth) {
    // ParseObject and ParseChildren call each other, so this check is what limits the stack used
    // by nested objects.
    if (depth >= kMaxNesting) {
      Fail("data nests too deeply");
      return nullptr;
    }
    // Both callers have peeked a name token, so its kind is not checked again.
    const Token typeName = lex_.Next();
    const XTemplate* type = doc_.templates_.FindByName(typeName.text);
    if (!type) {
      Fail("data object of an unknown template");
      return nullptr;
    }
    auto owned = std::make_unique<XDataObject>();
    XDataObject* object = owned.get();
    // Stored before its contents are read, so objects_ stays in file order with parents ahead of
    // their children, as ResolveReferences needs. The object itself sits on the heap and keeps its
    // address while the vector grows. If parsing fails, the document still owns it.
    doc_.objects_.push_back(std::move(owned));
    object->type = type;
    if (lex_.Peek().kind == TokenKind::kName) object->name = lex_.Next().text;
    if (!Expect(TokenKind::kOBrace, "'{' to open a data object")) return nullptr;
    // A GUID right after the brace is the object's own id and not part of its data.
    if (lex_.Peek().kind == TokenKind::kGuid) {
      object->hasId = true;
      object->id = lex_.Next().guid;
    }
    // Members start one level below the object, so nested templates and nested objects draw on the
    // same depth limit.
    if (!ParseMembers(*type, &object->data, depth + 1)) return nullptr;
    if (!ParseChildren(object, depth)) return nullptr;
    return object;
  }

  bool ParseChildren(XDataObject* object, size_t depth) {
    for (;;) {
      SkipSeparators();
      // Refers to the lexer's look-ahead slot, so t must not be used after ParseReference or
      // ParseObject has consumed the token.
      const Token& t = lex_.Peek();
      if (t.kind == TokenKind::kCBrace) {
        lex_.Next();
        return true;
      }
      if (t.kind == TokenKind::kError) return Fail(lex_.Error());
      // Every child costs a unit, references and empty objects included, since they take memory
      // even without data.
      if (!Spend(1)) return false;
      if (t.kind == TokenKind::kOBrace) {
        if (!ParseReference(object)) return false;
        continue;
      }
      if (t.kind != TokenKind::kName) return Fail("expected a child object or '}'");
      if (!ChildAllowed(*object->type, t.text))
        return Fail("child object not allowed by its parent's template");
      XDataObject* child = ParseObject(depth + 1);
      if (!child) return false;
      object->children.push_back({child, false});
    }
  }

  bool ChildAllowed(const XTemplate& parent, const std::string& typeName) const {
    if (parent.restriction == XRestriction::kOpen) return true;
    // A closed template takes no child objects, whatever the lists hold.
    if (parent.restriction == XRestriction::kClosed) return false;
    for (const std::string& name : parent.allowedNames)
      if (SameText(name, typeName)) return true;
    // Matching by id needs the child's template; a name that is not in the set cannot match and is
    // refused.
    const XTemplate* child = doc_.templates_.FindByName(typeName);
    if (!child) return false;
    for (const GUID& id : parent.allowedIds)
      if (SameGuid(id, child->id)) return true;
    return false;
  }

  bool ParseReference(XDataObject* parent) {
    lex_.Next();
    // The index is the place the entry pushed below will take, so nothing may be added to the
    // children in between.
    PendingReference r{parent, parent->children.size(), {}, false, {}};
    if (lex_.Peek().kind == TokenKind::kName) r.name = lex_.Next().text;
    if (lex_.Peek().kind == TokenKind::kGuid) {
      r.hasId = true;
      r.id = lex_.Next().guid;
    }
    if (r.name.empty() && !r.hasId) return Fail("reference names no object");
    if (!Expect(TokenKind::kCBrace, "'}' to close a reference")) return false;
    // The empty entry keeps the reference at its place among its siblings until ResolveReferences
    // fills it in.
    parent->children.push_back({nullptr, true});
    pending_.push_back(std::move(r));
    return true;
  }

  // The first object of a name (or, for a reference by id alone, of an id) in file order.
  bool ResolveReferences() {
    if (pending_.empty()) return true;
    std::map<std::string, XDataObject*> byName;
    std::map<std::string, XDataObject*> byId;
    for (const auto& o : doc_.objects_) {
      // emplace keeps the entry already there, so the first object of a name wins. Unlike template
      // names in restrictions, these names are matched with case.
      if (!o->name.empty()) byName.emplace(o->name, o.get());
      if (o->hasId) byId.emplace(IdKey(o->id), o.get());
    }
    for (const PendingReference& r : pending_) {
      XDataObject* target = nullptr;
      // When a reference gives both a name and an id, the name decides and the id is not
      // consulted.
      const auto& index = r.name.empty() ? byId : byName;
      const auto it = index.find(r.name.empty() ? IdKey(r.id) : r.name);
      if (it != index.end()) target = it->second;
      if (!target) return Fail("reference to an object the file does not hold");
      // The target may be the parent itself or one of its ancestors, so links marked as references
      // can form a cycle.
      r.parent->children[r.child].object = target;
    }
    return true;
  }

  // ---- members ----

  bool ParseMembers(const XTemplate& t, std::vector<uint8_t>* out, size_t depth) {
    // Also stops a template that contains itself, directly or through others.
    if (depth >= kMaxNesting) return Fail("data nests too deeply");
    // One slot per member, made afresh for each call, so a bound sees the values of its own
    // template instance and not those of an enclosing one.
    std::vector<uint64_t> values(t.members.size(), 0);
    for (size_t i = 0; i < t.members.size(); ++i) {
      const XMember& m = t.members[i];
      uint64_t count = 1;
      for (const XArrayBound& b : m.bounds) {
        uint64_t n = b.fixed;
        if (!b.member.empty()) n = BoundValue(t, values, b.member);
        count *= n;
        // Checked after every dimension, before any element is read. With 73536 units left, a 300
        // by 300 array comes to 90000 and is refused. A zero bound makes the count 0, and the
        // member then adds no data.
        if (count > budget_) return Fail("counts in the file exceed what its size can hold");
      }
      const XTemplate* sub = nullptr;
      if (!m.primitive) {
        sub = doc_.templates_.FindByName(m.typeName);
        // Runs even for an empty array, so an unknown template is reported although no element
        // would be read.
        if (!sub) return Fail("member of an unknown template");
      }
      for (uint64_t k = 0; k < count; ++k) {
        // Charged per element, so arrays of templates that hold no bytes still use up the budget.
        if (!Spend(1)) return false;
        const bool ok = m.primitive ? ReadPrimitive(m.type, out, &values[i])
                                    : ParseMembers(*sub, out, depth + 1);
        if (!ok) return false;
      }
    }
    return true;
  }

  static uint64_t BoundValue(const XTemplate& t, const std::vector<uint64_t>& values,
                             const std::string& name) {
    for (size_t i = 0; i < t.members.size(); ++i)
      if (t.members[i].name == name) return values[i];
    // ParseBound has made sure that the name exists, so this is a fallback.
    return 0;
  }

  bool ReadPrimitive(XPrimitive type, std::vector<uint8_t>* out, uint64_t* value) {
    // Skips the separators before a value; those after the last one are left to ParseChildren.
    SkipSeparators();
    const Token t = lex_.Next();
    if (t.kind == TokenKind::kError) return Fail(lex_.Error());
    if (type == XPrimitive::kString) {
      if (t.kind != TokenKind::kString) return Fail("expected a string");
      // Presented zero-terminated: the text ends at its first zero byte.
      const size_t length = std::strlen(t.text.c_str());
      out->insert(out->end(), t.text.begin(), t.text.begin() + static_cast<std::ptrdiff_t>(length));
      // The terminator is stored too: "ab" takes three bytes, and whatever follows an embedded
      // zero is dropped.
      out->push_back(0);
      return true;
    }
    // A number without a point or exponent is an integer token, so float members accept both
    // kinds. Integer members do not take "1.0".
    if (type == XPrimitive::kFloat || type == XPrimitive::kDouble) {
      double d = 0;
      if (t.kind == TokenKind::kFloat)
        d = t.real;
      else if (t.kind == TokenKind::kInteger)
        d = static_cast<double>(t.integer);
      else
        return Fail("expected a number");
      if (type == XPrimitive::kDouble) {
        uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        AppendLittleEndian(out, bits, 8);
      } else {
        // Narrowed to the declared type, so an 8-byte float from the file loses precision in a
        // FLOAT member.
        const float f = static_cast<float>(d);
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        AppendLittleEndian(out, bits, 4);
      }
      return true;
    }
    if (t.kind != TokenKind::kInteger) return Fail("expected an integer");
    const size_t bytes = PrimitiveBytes(type);
    // Negative numbers become two's complement and the low bytes are kept: -1 in a WORD is 65535.
    // Likewise 70000 in a WORD is stored as 4464, and an array bounded by it has 4464 elements.
    const uint64_t raw = static_cast<uint64_t>(t.integer);
    // The stored width decides the value an array bound sees, as in the data handed out.
    *value = bytes >= 8 ? raw : (raw & ((uint64_t{1} << (8 * bytes)) - 1));
    // Values are appended without padding, so code reading the data must not expect aligned
    // fields.
    AppendLittleEndian(out, raw, bytes);
    return true;
  }

  XLexer& lex_;
  XDocument& doc_;
  // One budget for the whole file. It only falls, so many modest counts are limited together just
  // like a single large one.
  uint64_t budget_;
  std::vector<PendingReference> pending_;
  std::string error_;
};

namespace {

bool IsDigits(const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i] < '0' || p[i] > '9') return false;
  return true;
}

// The reason is optional: callers that pass null for error get just the failure code.
HRESULT Refuse(std::string* error, const std::string& why) {
  if (error) *error = why;
  return E_FAIL;
}

}  // namespace

// Checks the header, inflates the body if needed, then parses it into a new document. out must not
// be null; it is cleared first and stays empty on failure.
HRESULT ParseXFile(const void* bytes, size_t size, const XTemplateSet& known,
                   std::unique_ptr<XDocument>* out, std::string* error) {
  out->reset();
  const auto* p = static_cast<const uint8_t*>(bytes);
  // The size test has to come before the comparisons, which read the first eight bytes.
  if (!p || size < kXParserHeaderBytes || std::memcmp(p, "xof ", 4) != 0 || !IsDigits(p + 4, 4))
    return Refuse(error, "not a model file");
  const std::string_view format(reinterpret_cast<const char*>(p + 8), 4);
  const std::string_view floatSize(reinterpret_cast<const char*>(p + 12), 4);
  // Required in every format, though it affects float lists in the binary form alone.
  if (floatSize != "0032" && floatSize != "0064") return Refuse(error, "unknown float size");
  const bool binary = format == "bin " || format == "bzip";
  const bool compressed = format == "tzip" || format == "bzip";
  if (!binary && !compressed && format != "txt ") return Refuse(error, "unknown model file format");

  // Declared ahead of the lexer and kept to the end of the function, because the lexer reads
  // straight from this buffer.
  std::vector<uint8_t> inflated;
  const uint8_t* body = p + kXParserHeaderBytes;
  size_t bodySize = size - kXParserHeaderBytes;
  if (compressed) {
    std::string why;
    if (!InflateMsZip(body, bodySize, &inflated, &why)) return Refuse(error, why);
    body = inflated.data();
    bodySize = inflated.size();
  }

  auto document = std::make_unique<XDocument>(known);
  XLexer lexer(body, bodySize, binary, floatSize == "0064");
  XParser parser(&lexer, document.get(), bodySize);
  if (!parser.ParseFile()) {
    // Counted from the start of the body, after the 16-byte header, and in inflated bytes for a
    // compressed file. The lexer may already have read a token ahead, so the position can lie a
    // little past the cause.
    const size_t at = bodySize - lexer.Remaining();
    return Refuse(error, parser.Error() + " (at byte " + std::to_string(at) + ")");
  }
  *out = std::move(document);
  return S_OK;
}

}  // namespace platform::xfile
