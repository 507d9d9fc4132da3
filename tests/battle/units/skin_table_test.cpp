// Reading skin tables: every record kind, events sorted by time in file order, and the messages of
// bad records filled exactly.
#include "battle/units/skin/skin_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/win32/debug_output.h"
#include "tests/battle/units/skin_records.h"

namespace {

using orvane::battle::parse_skin_table;
using orvane::battle::skin_table_t;
using namespace skin_test;

void Parse(const std::vector<skin_record_t>& records, skin_table_t& table, size_t extra = 0) {
  std::string bytes = Bytes(records) + std::string(extra, '\x7f');
  parse_skin_table("btlSkinTest", reinterpret_cast<const unsigned char*>(bytes.data()),
                   bytes.size(), table);
}

std::string Failure(const std::vector<skin_record_t>& records) {
  skin_table_t table;
  try {
    Parse(records, table);
  } catch (const std::domain_error& error) {
    return error.what();
  }
  return "";
}

TEST(SkinTableTest, ReadsEveryKindAndSortsEventsKeepingFileOrder) {
  skin_table_t table;
  Parse({Label("WALK"), Frames("WALK", 2), Wait(1.5f), Hold(0.5f, 0.2f), Camera(0.1f, "x", 1, 2),
         Hold(0.1f, 0.3f), PlayOnce(), Record(5, 3.9f, 1.5f, 2.5f, "hand"),
         Record(6, 0, 0, 0, "WALK", "STAND"), Record(7, 2.7f, 0, 0, "", "skin.png"),
         Record(8, 2, 3, 0, "", "red.png"), Record(9, 0, 0x3456, 0x7f12, "tip", "root")},
        table, 79);  // a remainder shorter than a record is ignored
  const auto& walk = table.animations.at("WALK");
  ASSERT_EQ(walk.frames.size(), 3u);
  EXPECT_TRUE(walk.play_once);
  EXPECT_EQ(walk.frames[1].name, "WALK");
  EXPECT_EQ(walk.frames[2].name, "");
  EXPECT_FLOAT_EQ(walk.frames[2].wait, 1.5);
  const auto& events = walk.frames[2].events;
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, 3);  // 0.1 s, first in the file
  EXPECT_FLOAT_EQ(events[1].b, 0.3f);
  EXPECT_FLOAT_EQ(events[2].a, 0.5f);
  EXPECT_EQ(table.points.at(3).name, "hand");
  EXPECT_FLOAT_EQ(table.points.at(3).c, 2.5f);
  EXPECT_EQ(table.no_blend.at("WALK").count("STAND"), 1u);
  EXPECT_EQ(table.parts.at(2), "skin.png");
  EXPECT_EQ(table.part_variants.at(2).at(3), "red.png");
  ASSERT_EQ(table.trail_links.size(), 1u);
  EXPECT_EQ(table.trail_links[0].colour, 0x7f123456u);
}

TEST(SkinTableTest, BadRecordsGiveTheirMessages) {
  const std::string long_name(32, 'N');  // no terminator: read to the field's width
  struct Case {
    std::vector<skin_record_t> records;
    const char* message;
  } cases[] = {
      {{Label("STAND"), Record(2, 0.5f, 1.25f, 0, "x", "y")},
       "no label. btlSkinTest [2:0.500000:1.250000:x:y]"},
      {{Record(3, 1, 2)}, "no label. btlSkinTest [3:1.000000:2.000000::]"},
      {{Label("STAND"), Wait(0.5f)}, "time error. btlSkinTest [1,0.500000]"},
      {{Label("STAND"), Frames("STAND", 0.9f)}, "count error. btlSkinTest [1,STAND,0.900000]"},
      {{Frames("STAND")}, "no anime top. btlSkinTest [1,STAND,1.000000]"},
      {{PlayOnce()}, "no anime top. btlSkinTest [4,,0.000000]"},
      {{Record(10, 1, 0, 0, "A")}, "unknown type. btlSkinTest [10,A,1.000000]"},
      {{Record(-1, 2, 0, 0, long_name)},
       "unknown type. btlSkinTest [-1,NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN,2.000000]"},
      {{Label("STAND"), Frames("STAND", 1e9f)},
       "count error. btlSkinTest [1,STAND,1000000000.000000]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Failure(c.records), c.message);
}

// A negative or NaN camera distance, or a NaN value or time, once left the battle camera's distance
// NaN for the rest of the battle; they are held where the table is read.
TEST(SkinTableTest, EventTimesAndCameraValuesAreHeldToUsableNumbers) {
  struct Case {
    skin_record_t event;
    float value, seconds;
  };
  const Case cases[] = {
      {Camera(0, "d", -1.0f, 1.0f), 0.0f, 1.0f},
      {Camera(0, "d", NAN, 1.0f), 1.0f, 1.0f},
      {Camera(0, "d", 4.0f, -3.0f), 4.0f, 0.0f},
      {Camera(0, "x", NAN, NAN), 0.0f, 0.0f},
      {Camera(0, "a", INFINITY, 0.5f), 1e3f, 0.5f},
      {Camera(0, "x", 64.0f, 2.0f), 64.0f, 2.0f},
      {Hold(0, NAN), 0.0f, 0.0f},
      {Hold(0, -2.0f), 0.0f, 0.0f},
  };
  std::string log;
  SetDebugOutputSink([&log](std::string_view text) { log += text; });
  for (const Case& c : cases) {
    skin_table_t table;
    Parse({Label("STAND"), Frames("STAND"), c.event}, table);
    const skin_record_t& held = table.animations.at("STAND").frames[0].events.at(0);
    EXPECT_EQ(held.b, c.value) << c.event.name1 << " " << c.event.b;
    EXPECT_EQ(held.c, c.seconds) << c.event.name1 << " " << c.event.c;
  }
  SetDebugOutputSink(nullptr);
  EXPECT_NE(log.find("warning: btlSkinTest: camera value -1 is held to 0."), std::string::npos)
      << log;
}

// An event time of NaN left the events' sort without an order; an infinite wait stopped the
// animation for good, and a NaN point offset put a model part's effects at NaN.
TEST(SkinTableTest, EventTimesWaitsAndPointOffsetsAreHeldToFiniteNumbers) {
  skin_table_t table;
  Parse({Label("STAND"), Wait(INFINITY), Hold(NAN, 0.5f), Camera(INFINITY, "x", 1, 2),
         Hold(-1.0f, 0.25f), Record(5, 1, NAN, -INFINITY, "hand")},
        table);
  const auto& frame = table.animations.at("STAND").frames.at(0);
  EXPECT_EQ(frame.wait, 3600.0);
  ASSERT_EQ(frame.events.size(), 3u);
  EXPECT_EQ(frame.events[0].a, 0.0f);  // NaN, then -1 held to 0, in file order
  EXPECT_EQ(frame.events[0].b, 0.5f);
  EXPECT_EQ(frame.events[1].a, 0.0f);
  EXPECT_EQ(frame.events[1].b, 0.25f);
  EXPECT_EQ(frame.events[2].a, 3600.0f);
  EXPECT_EQ(table.points.at(1).b, 0.0f);
  EXPECT_EQ(table.points.at(1).c, -1e4f);
}

TEST(SkinTableTest, WhatWasReadBeforeABadRecordStays) {
  skin_table_t table;
  EXPECT_THROW(Parse({Label("STAND"), Frames("STAND"), Hold(0.3f, 1), Hold(0.1f, 2), Label("WALK"),
                      Wait(0.2f)},
                     table),
               std::domain_error);
  ASSERT_EQ(table.animations.at("STAND").frames.size(), 1u);
  EXPECT_FLOAT_EQ(table.animations.at("STAND").frames[0].events[0].a, 0.1f);
  EXPECT_TRUE(table.animations.at("WALK").frames.empty());
}

}  // namespace
