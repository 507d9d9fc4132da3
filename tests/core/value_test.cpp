// Tests of `orvane::j2b::value_t` and its binary documents: exact bytes of the number and string
// forms, malformed documents, nesting limits, round trips, ownership and file loading.
#include "core/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/path_table.h"
#include "platform/fs/paths.h"

namespace {

using orvane::j2b::array_t;
using orvane::j2b::object_t;
using orvane::j2b::value_t;
using Bytes = std::vector<unsigned char>;

value_t Number(double d) {
  value_t v;
  v.set_number(d);
  return v;
}

// The text goes in as a std::string with its own length, so zero bytes inside it survive.
value_t String(const std::string& s) {
  value_t v;
  v.set_string(s);
  return v;
}

// Hands the reader a begin and end pointer. When consumed is given, it receives the number of
// bytes the document took, or 0 if the document was refused.
value_t Read(const Bytes& bytes, size_t* consumed = nullptr) {
  return orvane::j2b::read_document(bytes.data(), bytes.data() + bytes.size(), consumed);
}

TEST(ValueCodecTest, WritesNumbersInTheirExactForm) {
  struct Case {
    double number;
    Bytes document;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // A document is a start byte 1, one value and an end byte 2, with numbers stored low byte first.
  // Whole numbers use tag 11 when they fit unsigned 32 bits and tag 10 when negative and within
  // signed 32 bits. Other numbers use tag 12 if a float holds them exactly, else tag 13 as a
  // double. So 0.5 is a float, while -2147483649 needs more than a float's 24 significant bits and
  // takes eight bytes.
  const std::vector<Case> cases = {
      {3, {1, 11, 3, 0, 0, 0, 2}},
      {-1, {1, 10, 0xFF, 0xFF, 0xFF, 0xFF, 2}},
      {0.5, {1, 12, 0, 0, 0, 0x3F, 2}},
      {0.1, {1, 13, 0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F, 2}},
      {-0.0, {1, 11, 0, 0, 0, 0, 2}},
      {4294967295.0, {1, 11, 0xFF, 0xFF, 0xFF, 0xFF, 2}},
      {2147483648.0, {1, 11, 0, 0, 0, 0x80, 2}},
      {-2147483648.0, {1, 10, 0, 0, 0, 0x80, 2}},
      {4294967296.0, {1, 12, 0, 0, 0x80, 0x4F, 2}},  // integral, beyond 32 bits, a float exactly
      {-2147483649.0, {1, 13, 0, 0, 0x20, 0, 0, 0, 0xE0, 0xC1, 2}},
      {-2.5, {1, 12, 0, 0, 0x20, 0xC0, 2}},
      {1e300, {1, 13, 0x9C, 0x75, 0x00, 0x88, 0x3C, 0xE4, 0x37, 0x7E, 2}},
      {inf, {1, 12, 0, 0, 0x80, 0x7F, 2}},
      {-inf, {1, 12, 0, 0, 0x80, 0xFF, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(orvane::j2b::write_document(Number(c.number)), c.document);
    size_t consumed = 0;
    const value_t back = Read(c.document, &consumed);
    ASSERT_NE(back.get_number(), nullptr);
    // The -0.0 row passes because 0 equals -0.0. Its bytes are those of unsigned zero, so the sign
    // does not survive the trip.
    EXPECT_EQ(*back.get_number(), c.number);
    EXPECT_EQ(consumed, c.document.size());
  }
  // NaN cannot be compared with itself, so it is checked apart. It takes the double form, though
  // infinities use the float form: start byte, tag, eight bytes and end byte make 11.
  const Bytes nan = orvane::j2b::write_document(Number(std::nan("")));
  ASSERT_EQ(nan.size(), 11u);
  EXPECT_EQ(nan[1], 13);
  EXPECT_TRUE(std::isnan(*Read(nan).get_number()));
}

TEST(ValueCodecTest, SetIntUintAndFloatGiveNumbers) {
  value_t v;
  EXPECT_EQ(*v.set_int(-7).get_number(), -7.0);
  // 4000000000 is above the signed 32-bit limit, so a detour through a signed integer would show
  // up here as a negative number.
  EXPECT_EQ(*v.set_uint(4000000000u).get_number(), 4000000000.0);
  EXPECT_EQ(*v.set_float(0.25f).get_number(), 0.25);
}

TEST(ValueCodecTest, WritesOtherValues) {
  // n is left as constructed and so stands for null, tag 7. Booleans have no payload: the tag
  // itself, 8 or 9, is the value. Empty containers are just an opening and a closing tag.
  value_t t, f, n, object, array;
  t.set_bool(1);
  f.set_bool(0);
  object.reset_type(orvane::j2b::type_object);
  array.reset_type(orvane::j2b::type_array);
  EXPECT_EQ(orvane::j2b::write_document(t), (Bytes{1, 8, 2}));
  EXPECT_EQ(orvane::j2b::write_document(f), (Bytes{1, 9, 2}));
  EXPECT_EQ(orvane::j2b::write_document(n), (Bytes{1, 7, 2}));
  EXPECT_EQ(orvane::j2b::write_document(object), (Bytes{1, 3, 4, 2}));
  EXPECT_EQ(orvane::j2b::write_document(array), (Bytes{1, 5, 6, 2}));
  // The explicit length 3 is needed because building the string from the literal alone would stop
  // at the zero byte.
  EXPECT_EQ(orvane::j2b::write_document(String(std::string("a\0b", 3))),
            (Bytes{1, 14, 3, 'a', 0, 'b', 2}));
}

TEST(ValueCodecTest, StringLengthPicksTheTag) {
  struct Case {
    size_t length;
    Bytes head;  // tag and length field
  };
  // The lengths sit on both sides of each change of tag. Tag 14 has a one-byte length, 15 two
  // bytes and 16 four, low byte first, so 256 is written as 15, 0, 1.
  const std::vector<Case> cases = {
      {0, {14, 0}},
      {255, {14, 0xFF}},
      {256, {15, 0, 1}},
      {65535, {15, 0xFF, 0xFF}},
      {65536, {16, 0, 0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    const value_t text = String(std::string(c.length, 'x'));
    Bytes encoded;
    // write_binary appends the bare value without the document's start and end bytes, so the size
    // is just the head plus the text.
    text.write_binary(encoded);
    ASSERT_EQ(encoded.size(), c.head.size() + c.length);
    EXPECT_EQ(Bytes(encoded.begin(), encoded.begin() + c.head.size()), c.head);
    EXPECT_EQ(Read(orvane::j2b::write_document(text)), text);
  }
}

TEST(ValueCodecTest, MalformedDocumentsReadAsNull) {
  // Most rows break one rule of the format. In "integer cut short" the closing 2 is taken as the
  // integer's fourth byte, so no end byte is left. In "double cut short" only seven bytes follow
  // the tag where eight are needed. The rows with oversized lengths need the length compared with
  // the bytes that remain, not added to a pointer first.
  std::vector<std::pair<const char*, Bytes>> cases = {
      {"empty", {}},
      {"wrong start byte", {2, 7, 2}},
      {"no value", {1, 2}},
      {"missing final 2", {1, 11, 3, 0, 0, 0}},
      {"wrong final byte", {1, 7, 3}},
      {"object key is a number", {1, 3, 11, 1, 0, 0, 0, 7, 4, 2}},
      {"object without its end", {1, 3, 14, 1, 'a', 7, 2}},
      {"array without its end", {1, 5, 7, 7, 2}},
      {"integer cut short", {1, 10, 1, 0, 0, 2}},
      {"double cut short", {1, 13, 0, 0, 0, 0, 0, 0, 2}},
      {"string past the end", {1, 14, 5, 'a', 'b', 2}},
      {"u16 length past the end", {1, 15, 0xFF, 0xFF, 'a', 2}},
      {"u32 length that would wrap", {1, 16, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 2}},
      {"length field cut short", {1, 16, 1, 0, 2}},
      {"tag 0", {1, 0, 2}},
      {"tag 1", {1, 1, 2}},
      {"tag 2", {1, 2, 2}},
      {"tag 17", {1, 17, 2}},
      {"end tag alone", {1, 4, 2}},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    // Starting at 99 proves that the reader writes 0 on failure. That zero matters because tag 7
    // is a valid null, so a null result alone does not show that a document was refused.
    size_t consumed = 99;
    EXPECT_TRUE(Read(bytes, &consumed).is_null());
    EXPECT_EQ(consumed, 0u);
  }
  size_t consumed = 99;
  // An empty range given as two null pointers is refused like any other empty document.
  EXPECT_TRUE(orvane::j2b::read_document(nullptr, nullptr, &consumed).is_null());
  EXPECT_EQ(consumed, 0u);
}

TEST(ValueCodecTest, TrailingBytesAreNotRead) {
  // Start byte, array, true, array end and end byte make five bytes. The two 0xFF bytes after them
  // must neither be counted nor make the read fail.
  const Bytes bytes = {1, 5, 8, 6, 2, 0xFF, 0xFF};
  size_t consumed = 0;
  const value_t v = Read(bytes, &consumed);
  EXPECT_EQ(consumed, 5u);
  ASSERT_NE(v.get_array(), nullptr);
  EXPECT_EQ(v.get_array()->size(), 1u);
  EXPECT_TRUE(orvane::j2b::parse_document(bytes.data(), bytes.size()) == v);
}

TEST(ValueCodecTest, RepeatedKeyKeepsTheLastValue) {
  // The key k comes first with true and then with an empty array. One member must remain, and it
  // must be the array.
  const Bytes bytes = {1, 3, 14, 1, 'k', 8, 14, 1, 'k', 5, 6, 4, 2};
  value_t v = Read(bytes);
  EXPECT_EQ(v.get_object()->size(), 1u);
  EXPECT_NE(v.find_array("k"), nullptr);
}

TEST(ValueCodecTest, NestingIsLimited) {
  // Builds a document with depth containers around one null. Two arrays give 1, 5, 5, 7, 6, 6, 2.
  // An object also needs a key before its content, so each object opening is followed by the
  // one-letter key k.
  const auto nested = [](int depth, unsigned char open, unsigned char close) {
    Bytes bytes{1};
    for (int i = 0; i < depth; ++i) {
      bytes.push_back(open);
      if (open == 3) bytes.insert(bytes.end(), {14, 1, 'k'});
    }
    bytes.push_back(7);
    bytes.insert(bytes.end(), depth, close);
    bytes.push_back(2);
    return bytes;
  };
  for (unsigned char open : {3, 5}) {
    // Each closing tag is its opening tag plus one: 3 and 4 for objects, 5 and 6 for arrays.
    const unsigned char close = open + 1;
    SCOPED_TRACE(open);
    // Exactly kMaxNestingDepth containers are accepted and one more is refused, for objects and
    // arrays alike.
    EXPECT_FALSE(Read(nested(orvane::j2b::kMaxNestingDepth, open, close)).is_null());
    EXPECT_TRUE(Read(nested(orvane::j2b::kMaxNestingDepth + 1, open, close)).is_null());
  }
  // Far deeper than any stack would allow without the limit.
  Bytes deep(1000000, 5);
  deep.front() = 1;
  // The arrays are never closed, so the result would be null in any case. What counts is that the
  // call returns.
  EXPECT_TRUE(Read(deep).is_null());
}

TEST(ValueCodecTest, RoundTripsAComposedValue) {
  value_t root;
  root.reset_type(orvane::j2b::type_object);
  array_t list;
  for (double d : {0.0, -1.0, 3e9, 0.5, 0.1, -1e-300}) list.push_back(Number(d));
  // 300 bytes are too many for a one-byte length, so this string also takes the two-byte form
  // through the round trip.
  list.push_back(String(std::string(300, '\0')));
  value_t flag;
  flag.set_bool(1);
  list.push_back(flag);
  list.emplace_back();
  value_t listValue;
  // take_array moves the elements out, leaving list empty. set_member below does the same with the
  // value it is given, leaving null behind, which is why the loop builds a new member on every
  // pass.
  listValue.take_array(list);
  EXPECT_TRUE(list.empty());
  root.set_member("list", listValue);
  EXPECT_TRUE(listValue.is_null());
  for (int i = 0; i < 40; ++i) {
    value_t member = String("member " + std::to_string(i));
    root.set_member("k" + std::to_string(i), member);
  }
  // The copy is taken before "inner" is added, so it holds the list and the forty strings but not
  // itself.
  value_t inner = root;  // a deep copy nested inside the original
  root.set_member("inner", inner);

  const Bytes bytes = orvane::j2b::write_document(root);
  size_t consumed = 0;
  const value_t back = Read(bytes, &consumed);
  EXPECT_EQ(consumed, bytes.size());
  EXPECT_EQ(back, root);
  // Six numbers, the long string, the flag and the null make nine elements.
  EXPECT_EQ(back.find_array("list")->size(), 9u);
}

TEST(ValueTest, CopiesAreDeep) {
  value_t original;
  original.reset_type(orvane::j2b::type_object);
  value_t number = Number(1);
  original.set_member("n", number);
  value_t copy = original;
  *copy.find_number("n") = 2;
  // The 2 was written through a pointer into the copy, so the original must still hold 1.
  EXPECT_EQ(*original.find_number("n"), 1);
  // Copying a part of itself into itself.
  value_t child = Number(5);
  original.set_member("child", child);
  // The source lives inside the value being overwritten. copy_from must have its copy before the
  // old object is released, or it would read a destroyed child. The key already exists, so
  // get_or_insert adds nothing here.
  original.copy_from(original.get_object()->get_or_insert("child"));
  EXPECT_EQ(original, Number(5));
}

TEST(ValueTest, LookUpsNeedAnObjectAndTheRightType) {
  value_t object;
  object.reset_type(orvane::j2b::type_object);
  value_t number = Number(4), flag, array;
  flag.set_bool(1);
  array.reset_type(orvane::j2b::type_array);
  object.set_member("number", number);
  object.set_member("flag", flag);
  object.set_member("array", array);

  double fallback = -1;
  EXPECT_EQ(*object.find_number("number"), 4);
  EXPECT_EQ(object.find_number("flag"), nullptr);
  EXPECT_EQ(object.find_number("Number"), nullptr);  // keys match case
  // The result is the caller's own pointer, not a copy of the number, so the fallback has to
  // outlive its use.
  EXPECT_EQ(object.find_number_or("missing", &fallback), &fallback);
  EXPECT_EQ(*object.find_bool("flag"), 1);
  // A member of another type gives nullptr, just as a missing one does, so callers cannot tell the
  // two apart from the result.
  EXPECT_EQ(object.find_bool("number"), nullptr);
  EXPECT_NE(object.find_array("array"), nullptr);
  EXPECT_EQ(object.find_array("flag"), nullptr);

  value_t notObject = Number(1);
  value_t member = Number(2);
  // Only an object accepts members. On failure the argument keeps its value, as the last check
  // shows, whereas a successful call empties it.
  EXPECT_FALSE(notObject.set_member("a", member));
  EXPECT_EQ(notObject.find_number("a"), nullptr);
  EXPECT_EQ(member, Number(2));
}

TEST(ValueTest, CheckedElementAccessThrowsOutOfRange) {
  const array_t elements{Number(1), Number(2)};
  EXPECT_EQ(elements.at(1), Number(2));
  // The first index is one past the end. The second, -1 as size_t, is the largest possible index
  // and would slip past a check that adds to it or treats it as signed.
  for (const size_t index : {size_t{2}, static_cast<size_t>(-1)}) {
    try {
      elements.at(index);
      // Reached only when at() returns instead of throwing.
      ADD_FAILURE() << index;
    } catch (const std::out_of_range& error) {
      EXPECT_STREQ(error.what(), "invalid vector<T> subscript");
    }
  }
}

TEST(ValueTest, ResetTypeGivesEmptyValues) {
  value_t v = String("text");
  // Resetting to the type the value already has must still discard the old text.
  v.reset_type(orvane::j2b::type_string);
  EXPECT_EQ(*v.get_string(), "");
  v.reset_type(orvane::j2b::type_number);
  EXPECT_EQ(*v.get_number(), 0.0);
  v.reset_type(orvane::j2b::type_bool);
  EXPECT_EQ(*v.get_bool(), 0);
  // 99 is no known type, and the value becomes null instead of keeping its former content.
  v.reset_type(99);
  EXPECT_TRUE(v.is_null());
}

TEST(ValueTest, SharedValueHoldsTheHeapValue) {
  auto heap = std::make_unique<value_t>(Number(8));
  value_t* raw = heap.get();
  std::shared_ptr<value_t> shared;
  // Ownership passes from the unique_ptr to the shared_ptr. The equal address shows that the value
  // itself is neither copied nor moved.
  orvane::j2b::make_shared_value(std::move(heap), shared);
  EXPECT_EQ(shared.get(), raw);
}

// Files under the program folder's data folder, named as the game names them.
class LoadDocumentTest : public ::testing::Test {
 protected:
  // Runs before each test of this fixture, so the data roots are set before load_document looks
  // for a file.
  void SetUp() override { SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis"); }

  // Builds the name in the game's backslash form and then maps it to the disk, so the tests write
  // where the loader looks.
  static std::string DiskPathOf(const std::string& name) {
    return platform::ToDiskPath(platform::GetProgramFolder() + "data\\" + name);
  }

  static void WriteFile(const std::string& name, const Bytes& bytes) {
    const std::string path = DiskPathOf(name);
    // An output stream does not create missing folders, so they have to exist before the file is
    // opened.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
};

TEST_F(LoadDocumentTest, LoadsFromTheDataFolder) {
  WriteFile("codec_doc.dat", {1, 11, 3, 0, 0, 0, 2});
  WriteFile("codec_bad.dat", {1, 11, 3, 0, 0, 0});
  // The name is given without folder or extension; the loader supplies the data folder and ".dat".
  // A damaged file and a missing one both give null.
  EXPECT_EQ(orvane::j2b::load_document("codec_doc"), Number(3));
  EXPECT_TRUE(orvane::j2b::load_document("codec_bad").is_null());
  EXPECT_TRUE(orvane::j2b::load_document("codec_missing").is_null());
  // A full game path, extension included, is loaded as it stands and not looked up under the data
  // folder again.
  const std::string absolute = platform::ToGamePath(DiskPathOf("codec_doc.dat"));
  EXPECT_EQ(orvane::j2b::load_document(absolute.c_str()), Number(3));
}

}  // namespace
