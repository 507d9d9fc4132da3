// Stage files on a battle: their size rules and name, the order of their records, the context the
// commands share (current field, camera override, wait condition), the option commands, a damaged
// record, and the records the format leaves outside.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

#include "tests/battle/stage_fixture.h"

namespace {

using stage_test::Record;
using stage_test::StageFixture;
using stage_test::WriteField;
using stage_test::WriteStage;

TEST_F(StageFixture, AFileWithoutAWholeRecordFailsAndTrailingBytesAreIgnored) {
  // With no records, 123 filler bytes are one short of a 124-byte record, so the file exists but
  // holds nothing to run.
  WriteStage(7, {}, 123);
  EXPECT_EQ(Load(7), "stage load failure. btl00007");
  // Stage 99 is not written here. A stage file that can't be read is expected to fail with the
  // same text as one that is too short.
  EXPECT_EQ(Load(99), "stage load failure. btl00099");
  EXPECT_EQ(battle_->stage_number, 0) << "nothing of a failed file is kept";

  WriteStage(7, {Record(21, {5}), Record(24, {3})}, 2);  // 250 bytes
  EXPECT_EQ(Load(7), "");
  EXPECT_EQ(battle_->stage_number, 7);
  EXPECT_EQ(battle_->summon_base_level, 5);
  EXPECT_EQ(battle_->player_style, 3);
}

TEST_F(StageFixture, OptionCommandsSetTheBattleAndUnknownCommandsAreSkipped) {
  struct Case {
    int32_t a0, summon_level;
  };
  // Command 21 raises anything below 1 to 1, so 0 and -4 both give 1 while 6 passes through. Each
  // pass rewrites stage 3 and loads it into the same battle, so every load has to overwrite the
  // level left by the previous one.
  for (const Case& c : {Case{0, 1}, Case{-4, 1}, Case{1, 1}, Case{6, 6}}) {
    WriteStage(3, {Record(21, {c.a0})});
    ASSERT_EQ(Load(3), "");
    EXPECT_EQ(battle_->summon_base_level, c.summon_level) << c.a0;
  }
  // The two records of command 22 account for the two warnings. Command 23 comes last because only
  // it sets the flag checked at the end, so a loader that stopped at 99, 0, -5 or 3 would leave
  // the flag false.
  WriteStage(
      3, {Record(22), Record(99, {7}), Record(0), Record(-5), Record(3), Record(22), Record(23)});
  ASSERT_EQ(Load(3), "");
  EXPECT_EQ(LogCount("warning: time limit is not implement."), 2u) << "once per record";
  EXPECT_TRUE(battle_->option_flag) << "the records after the skipped ones ran";
}

TEST_F(StageFixture, TheCameraOverrideBeforeAFieldGoesToTheFieldsLoadedLater) {
  WriteField("stage1");
  // The three payload floats arrive as yaw, pitch and distance, in that order. Pitch is the one
  // left NaN, so the field's own environment has to supply it.
  auto camera = Record(7);
  stage_test::SetPayloadFloat(camera, 52, 0.5f);
  stage_test::SetPayloadFloat(camera, 56, NAN);
  stage_test::SetPayloadFloat(camera, 60, 40.0f);
  // The camera record must come before command 1, since the field takes its override as it is
  // loaded. In command 1, a0 is the field's number and a nonzero a1 loads the named map.
  WriteStage(1, {camera, Record(1, {1, 1}, "stage1")});
  ASSERT_EQ(Load(1), "");
  const auto& field = battle_->loaded_field(1);
  EXPECT_EQ(field.camera_override[0], 0.5f);
  EXPECT_TRUE(std::isnan(field.camera_override[1])) << "a NaN component stays unset";
  EXPECT_EQ(field.camera_override[2], 40.0f);
  EXPECT_EQ(battle_->current_field.get(), &field) << "the first field loaded is current";
  EXPECT_EQ(battle_->current_units, &field.units);
  EXPECT_EQ(battle_->field_camera->current->yaw, 0.5f);
  EXPECT_EQ(battle_->field_camera->current->distance, 40.0f);
  // The override holds NaN for pitch, so the live camera falls back to the pitch of the field's
  // environment while yaw and distance come from the record.
  EXPECT_EQ(battle_->field_camera->current->pitch, field.environment.camera.pitch);
}

TEST_F(StageFixture, SelectingAFieldResetsTheFacingAndTheWaitCondition) {
  WriteField("stage1");
  auto wait = Record(20, {2, 77});
  stage_test::SetPayloadFloat(wait, 52, 1.5f);
  // The wait condition follows the field selection here, so it is still in force when the stage
  // ends. The next stage reverses the two records, and the selection then clears it to kind 0.
  WriteStage(1, {Record(1, {1, 1}, "stage1"), wait});
  ASSERT_EQ(Load(1), "");
  EXPECT_EQ(battle_->stage_context->wait.kind, 2);
  EXPECT_EQ(battle_->stage_context->wait.key, 77);
  EXPECT_EQ(battle_->stage_context->wait.time, 1.5f);

  // Field 1 is still loaded from stage 1, because loading another stage into the same battle keeps
  // its fields. That lets a1 = 0 select the field again without a load.
  WriteStage(2, {wait, Record(1, {1, 0}, "stage1")});
  ASSERT_EQ(Load(2), "");
  EXPECT_EQ(battle_->stage_context->wait.kind, 0);
  EXPECT_EQ(battle_->stage_context->current_field, 1);
  EXPECT_EQ(battle_->fields.size(), 1u) << "a1 = 0 loads nothing";
}

TEST_F(StageFixture, ADamagedRecordThrowsAfterTheRecordsBeforeItRan) {
  WriteField("stage1");
  // Command 15 needs a current field and none is selected yet, so it throws and reports number 0.
  // Nothing is rolled back: the 4 set by command 21 stays, and command 23 is never reached.
  WriteStage(4, {Record(21, {4}), Record(15), Record(23)});
  EXPECT_EQ(Load(4), "field is not loaded. 0");
  EXPECT_EQ(battle_->summon_base_level, 4);
  EXPECT_FALSE(battle_->option_flag);

  // An entrance with an empty number list makes the side document unusable. That logs a warning
  // naming the map, and the load then fails with the field's number and map name.
  WriteField("broken", {{"entrance", battle_test::Document({{"1", battle_test::Numbers({})}})}});
  WriteStage(5, {Record(1, {3, 1}, "broken")});
  EXPECT_EQ(Load(5), "field load failure. 3:broken");
  EXPECT_EQ(LogCount("warning: field system additional construction failure. broken"), 1u);
}

TEST_F(StageFixture, ARecordWhoseNameHoldsNoNulIsSkippedWithAWarning) {
  auto unterminated = Record(21, {9});
  // Record() leaves the last byte of the name zero, so the whole array has to be overwritten to
  // remove every terminator.
  std::memset(unterminated.name, 'a', sizeof unterminated.name);
  WriteStage(6, {unterminated, Record(24, {2})});
  ASSERT_EQ(Load(6), "");
  // The skipped record asked for 9. The level still being 1 shows that its command did not run,
  // although its number and arguments were valid.
  EXPECT_EQ(battle_->summon_base_level, 1);
  EXPECT_EQ(battle_->player_style, 2);
  EXPECT_EQ(LogCount("warning: stage record without a terminated name skipped. btl00006"), 1u);
}

TEST_F(StageFixture, DropEntriesAreOrderedByTheSecondKeyUnsignedThenTheFirst) {
  auto entry = [](int32_t a0, int32_t a1, uint8_t mark) {
    auto record = Record(12, {a0, a1});
    // The first payload byte tags each record, so the order can be read back even for two entries
    // with equal keys.
    record.payload[0] = mark;
    return record;
  };
  // The second key decides first: the three entries with 2 come before -1, which compares as
  // 0xFFFFFFFF. Among those three, first key 1 (mark 3) precedes the two with 9. These share both
  // keys, yet both are kept in file order, marks 2 then 4, which gives 3, 2, 4, 1.
  WriteStage(8, {entry(5, -1, 1), entry(9, 2, 2), entry(1, 2, 3), entry(9, 2, 4)});
  ASSERT_EQ(Load(8), "");
  std::vector<uint8_t> marks;
  for (const auto& [key, payload] : battle_->stage_drops) marks.push_back(payload[0]);
  EXPECT_EQ(marks, (std::vector<uint8_t>{3, 2, 4, 1})) << "-1 is the largest unsigned key";
}

TEST_F(StageFixture, EnemiesTakeTheCurrentFacingAndTheWaitConditionOfTheirRecords) {
  WriteField("stage1");
  WriteField("stage2");
  // Command 10 takes x, y, facing, race and level. Field 1 is the battle's current field, so its
  // enemies are placed at once, while those of field 2 are only reserved. On field 1, INT_MIN
  // draws a facing, -1 repeats it, 5 replaces it and the last -1 repeats the 5. On field 2, the
  // first enemy takes the wait condition set just before it; the second follows a new selection of
  // the same field and has none.
  WriteStage(9, {Record(1, {1, 1}, "stage1"), Record(1, {2, 1}, "stage2"), Record(1, {1, 0}),
                 Record(10, {3, 3, INT_MIN, 100, 1}), Record(10, {4, 4, -1, 100, 1}),
                 Record(10, {5, 5, 5, 100, 1}), Record(10, {6, 6, -1, 100, 1}), Record(1, {2, 0}),
                 Record(20, {2, 7}), Record(10, {7, 7, 2, 101, 3}), Record(1, {2, 0}),
                 Record(10, {8, 8, 2, 101, 3})});
  ASSERT_EQ(Load(9), "");
  std::vector<int32_t> facings;
  for (const auto& unit : battle_->loaded_field(1).units.units()) facings.push_back(unit->facing);
  ASSERT_EQ(facings.size(), 4u);
  EXPECT_EQ(facings[1], facings[0]) << "-1 keeps the drawn facing";
  EXPECT_EQ(facings[2], 5);
  EXPECT_EQ(facings[3], 5);

  const auto& reserved = battle_->loaded_field(2).reserved_enemies;
  ASSERT_EQ(reserved.size(), 2u);
  EXPECT_EQ(reserved[0].wait.kind, 2);
  EXPECT_EQ(reserved[0].wait.key, 7);
  EXPECT_EQ(reserved[0].level, 3);
  EXPECT_EQ(reserved[1].wait.kind, 0) << "selecting a field again ends the wait condition";
}

TEST_F(StageFixture, EncounterLevelsAndExcludedFields) {
  struct Case {
    int32_t a0, level;
  };
  // Only 0 becomes 1 here. A negative encounter level is kept, unlike the summon level of command
  // 21, where -4 becomes 1.
  for (const Case& c : {Case{0, 1}, Case{-3, -3}, Case{4, 4}}) {
    WriteStage(10, {Record(25, {c.a0})});
    ASSERT_EQ(Load(10), "");
    EXPECT_EQ(battle_->odds.encounter_level, c.level) << c.a0;
  }
  WriteField("stage1");
  WriteField("stage3");
  // The first command 26 runs with no field selected and adds 0, the second adds the selected
  // field 1, and command 27 adds its own field 3. Command 15 has to follow a selection, because it
  // throws without one.
  WriteStage(11, {Record(26), Record(1, {1, 1}, "stage1"), Record(26), Record(15),
                  Record(27, {3, 1}, "stage3")});
  ASSERT_EQ(Load(11), "");
  EXPECT_EQ(battle_->odds.encounter.excluded, (std::vector<int32_t>{0, 1, 3}))
      << "command 26 without a field excludes field 0";
  EXPECT_EQ(battle_->odds.redirect_field, 3);
  EXPECT_TRUE(battle_->loaded_field(1).no_random_treasure);
  EXPECT_TRUE(battle_->loaded_field(3).no_random_treasure);
  EXPECT_TRUE(battle_->loaded_field(3).excluded_stashes.contains(1));
  EXPECT_EQ(battle_->current_field.get(), &battle_->loaded_field(1)) << "a redirect field never";
}

TEST_F(StageFixture, CountsThatAreNotFiniteCountZeroAndHugeOnesAreCut) {
  WriteField("stage1");
  auto boxes = [](float n) {
    auto record = Record(13, {}, "chest");
    record.n = n;
    return record;
  };
  auto stashes = [](float x) {
    auto record = Record(16, {2, 1});
    stage_test::SetPayloadFloat(record, 52, x);
    return record;
  };
  // Infinity counts as zero rather than as a huge number, so neither box record places a box. Only
  // the finite 1e9 reaches the cap of 4096.
  WriteStage(12, {Record(1, {1, 1}, "stage1"), boxes(NAN), boxes(INFINITY), stashes(NAN),
                  stashes(-INFINITY), stashes(1e9f)});
  ASSERT_EQ(Load(12), "");
  const auto& field = battle_->loaded_field(1);
  EXPECT_TRUE(field.units.units().empty()) << "no box";
  EXPECT_EQ(LogCount("warning: stash count 1e+09 is cut to 4096."), 1u) << log_;
  EXPECT_FALSE(field.events.empty()) << "stashes until the field's cells ran out";
  // The field has 10 by 10 open cells, which bounds the stashes at 100 however many of the 4096
  // were still to be placed.
  EXPECT_LE(field.events.size(), 100u);
}

// A cell near the int limit once overflowed when a footprint of several cells was laid around it.
TEST_F(StageFixture, CellsFarOutsideTheGridAreHeldOutsideIt) {
  WriteField("stage1");
  WriteStage(13,
             {Record(1, {1, 1}, "stage1"), Record(10, {INT32_MAX, 5, 0, 102, 1}),
              Record(11, {5, INT32_MIN + 1, 0, 102, 1, 2}), Record(14, {INT32_MAX, INT32_MAX})});
  // The result is left unchecked; the test looks at the warnings and at the cells of the units
  // that were placed.
  Load(13);
  EXPECT_EQ(LogCount("warning: btl00013: cell 2.14748e+09 is held to 2048."), 1u) << log_;
  EXPECT_EQ(LogCount("warning: btl00013: cell -2.14748e+09 is held to -2048."), 1u) << log_;
  for (const auto& unit : battle_->loaded_field(1).units.units())
    EXPECT_TRUE(unit->cell.x <= 2048 && unit->cell.y >= -2048)
        << unit->cell.x << "," << unit->cell.y;
  EXPECT_EQ(battle_->loaded_field(1).units.units().size(), 2u) << "the enemy and the box";
}

}  // namespace

// A level near 2^31 once ran the race growth curves for each level (20 s an enemy), and a camera
// override of yaw +inf left the field undrawn for the whole battle.
TEST_F(StageFixture, LevelsAndCameraOverridesAreHeldAsTheRecordIsRead) {
  WriteField("stage1");
  auto camera = Record(7);
  stage_test::SetPayloadFloat(camera, 52, INFINITY);
  stage_test::SetPayloadFloat(camera, 56, 1e30f);
  stage_test::SetPayloadFloat(camera, 60, NAN);
  // The enemy's level is near the top of the int range and the box's near the bottom, so both ends
  // of the limit are exercised in one load, along with the encounter level.
  WriteStage(14, {camera, Record(1, {1, 1}, "stage1"), Record(10, {3, 3, 0, 102, 0x7FFFFFF0}),
                  Record(11, {6, 6, 0, 102, INT32_MIN + 1, 2}), Record(25, {-2000000000})});
  ASSERT_EQ(Load(14), "");
  const auto& field = battle_->loaded_field(1);
  // Infinity is held to the limit of 4 pi, whereas NaN means no value was given and passes
  // through. Pitch has a narrower limit of pi.
  EXPECT_FLOAT_EQ(field.camera_override[0], 4 * std::numbers::pi_v<float>);
  EXPECT_FLOAT_EQ(field.camera_override[1], std::numbers::pi_v<float>);
  EXPECT_TRUE(std::isnan(field.camera_override[2])) << "NaN stays \"not given\"";
  EXPECT_TRUE(std::isfinite(battle_->field_camera->current->yaw));
  std::vector<int32_t> levels;
  for (const auto& unit : field.units.units()) levels.push_back(unit->level);
  // Sorting makes the check independent of the order in which the enemy and the box were placed.
  std::sort(levels.begin(), levels.end());
  EXPECT_EQ(levels.front(), -999);
  EXPECT_EQ(levels.back(), 999);
  EXPECT_EQ(battle_->odds.encounter_level, -999) << "a negative encounter level stays negative";
  EXPECT_EQ(LogCount("warning: btl00014: camera yaw inf is held to 12.5664."), 1u) << log_;
  EXPECT_EQ(LogCount("warning: btl00014: camera pitch 1e+30 is held to 3.14159."), 1u) << log_;
  EXPECT_EQ(LogCount("warning: btl00014: level 2.14748e+09 is held to 999."), 1u) << log_;
}

// Eight fields at the grid's largest once took 30 s and 685 MB: the battle's fields together hold
// at most one largest grid's cells, and a field beyond that is refused and not kept.
TEST_F(StageFixture, AFieldBeyondTheBattlesCellsIsRefused) {
  WriteField("stage1");
  WriteField("stage2");
  WriteStage(15, {Record(1, {1, 1}, "stage1")});
  ASSERT_EQ(Load(15), "");
  const auto& grid = *battle_->loaded_field(1).grid();
  // Field 1 already uses width times depth cells, so this limit leaves room for one more. The
  // second field has the same range and needs far more, yet the battle is not full, so the refusal
  // has to come from the new field's size. The product is widened to 64 bits before multiplying.
  battle_->most_field_cells = int64_t{grid.width} * grid.depth + 1;
  WriteStage(16, {Record(1, {2, 1}, "stage2")});
  EXPECT_EQ(Load(16), "field load failure. 2:stage2");
  EXPECT_FALSE(battle_->fields.contains(2));
  EXPECT_EQ(battle_->fields.size(), 1u);
  EXPECT_EQ(LogCount("warning: field 2: the battle's fields would hold"), 1u) << log_;
  battle_->most_field_cells = int64_t{grid.width} * grid.depth;  // full: refused before loading
  EXPECT_EQ(Load(16), "field load failure. 2:stage2");
  // The log is never cleared between loads, so the count is cumulative: one warning from each
  // refused load.
  EXPECT_EQ(LogCount("warning: field 2: the battle's fields would hold"), 2u) << log_;
}

// A way file of a few hundred bytes whose triangles span the largest grid once took 25 s and 112 MB
// to build whole before the battle refused it: the field is refused from the way file's extent.
TEST_F(StageFixture, AFieldBeyondTheBattlesCellsIsRefusedBeforeItIsBuilt) {
  WriteField("stage1");
  // Two crossing pairs of triangles over four corners keep the file tiny while its extent is 2540
  // units each way, so the cost of building would come from the extent and not from the file's
  // size.
  battle_test::WriteGameFile(
      "mesh\\map\\stage3\\stage3way.x",
      battle_test::WayText({{{{0, 0, 0}, {2540, 0, 0}, {2540, 0, 2540}, {0, 0, 2540}},
                             {{0, 1, 2}, {0, 2, 3}, {0, 1, 3}, {1, 2, 3}}}}));
  WriteStage(17, {Record(1, {1, 1}, "stage1"), Record(1, {3, 1}, "stage3")});
  battle_->most_field_cells = 1000 * 1000;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Load(17), "field load failure. 3:stage3");
  // The time bound is what separates an early refusal from one made after building, since both
  // would give the same error text. It covers the whole load, including the small first field.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_FALSE(battle_->fields.contains(3));
  EXPECT_EQ(LogCount("warning: field 3: the battle's fields would hold"), 1u) << log_;
}
