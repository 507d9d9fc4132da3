// Number texts of description lines: rounding with ties to even, six significant digits, signs,
// tenths and units; and the same against a reference written another way, over random values.
#include "gamedata/description_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <locale>
#include <random>
#include <sstream>
#include <string>

namespace gamedata_test {
namespace {

using namespace orvane;

// Checks the text of a number in two ways: fixed cases with written-out results, then 100000
// random values against Reference, which does its own rounding and prints through a stream. In
// Reference the value times its multiplier is rounded to a number of decimal digits or, when
// decimals is nonzero, to steps of 1/decimals; the sign goes before it and the unit after. The
// random generator has a fixed seed, so a failing value comes up again in the next run of the same
// build.
description_value_t Value(double value, int32_t digits = 0, double decimals = 0.0) {
  description_value_t number;
  number.value = value;
  number.digits = digits;
  number.decimals = decimals;
  return number;
}

TEST(DescriptionValueTest, NumbersRoundToEvenAndKeepSixDigits) {
  // 999999.5 is a tie that goes to the even 1000000; that needs seven digits, so the text turns to
  // 1e+06.
  struct Case {
    description_value_t value;
    std::string text;
  } cases[] = {
      {Value(120), "120"},
      {Value(1.25, 2), "1.25"},
      {Value(0.5), "0"},
      {Value(1.5), "2"},
      {Value(2.5), "2"},
      {Value(-2.5), "-2"},
      {Value(-0.25), "-0"},
      {Value(0.125, 2), "0.12"},
      {Value(1234567), "1.23457e+06"},
      {Value(999999.5), "1e+06"},
      {Value(0.00005, 6), "5e-05"},
      {Value(0.0005, 6), "0.0005"},
      {Value(1.7, 0, 10), "1.7"},
      {Value(2.0, 0, 10), "2"},
      {Value(1.5, 0, 10), "1.5"},
      {Value(0.25, 0, 10), "0.2"},
      {Value(-12.25, 0, 10), "-12.2"},
      {Value(2.96, 0, 10), "3"},
      {plus_number(5), "+5"},
      {plus_number(0), "+0"},
      {plus_number(-3), "-3"},
      {percentage(0.3, false), "30%"},
      {percentage(0.05, true), "+5%"},
      {times_factor(1.25, 2), "1.25 times"},
      {times_factor(1.5, 0), "2 times"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(description_value_text(c.value), c.text) << c.value.value;
  }
}

TEST(DescriptionValueTest, UnitsSignWordsAndSuffix) {
  description_value_t value = percentage(0.5, true);
  value.times = true;
  value.suffix = " up";
  EXPECT_EQ(description_value_text(value), "+50% up") << "percent wins over times";
  value = plus_number(-1);
  value.sign_words = true;
  EXPECT_EQ(description_value_text(value), "-1") << "the default of the sign word";
  EXPECT_EQ(description_value_text(Value(NAN, 0, 10)), "nan") << "no fraction of no number";
}

TEST(DescriptionValueTest, LinesAppendToTheirLastValue) {
  description_line_t line{"Poison", {}};
  line.append(" Time");
  line.values.push_back(percentage(0.5, false));
  line.append("!");
  EXPECT_EQ(line.text(), "Poison Time50%!");
}

// Ties to even by hand, the number written by a C-locale stream.
double RoundHalfEven(double q) {
  double r = std::floor(q);
  const double rest = q - r;
  // A rest of exactly one half moves up only from an odd floor: 1.5 goes to 2, while 2.5 stays at
  // 2.
  if (rest > 0.5 || (rest == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
  return r;
}

std::string General(double magnitude) {
  std::ostringstream out;
  // The classic locale keeps digit grouping or a decimal comma of the global locale out of the
  // text.
  out.imbue(std::locale::classic());
  out.precision(6);
  out << magnitude;
  return out.str();
}

std::string Reference(const description_value_t& value) {
  const double v = value.value * value.multiplier;
  // The sign is taken before rounding, so -0.25 with no digits gives -0, and the code below works
  // on the magnitude alone.
  std::string text = v < 0 ? "-" : value.plus_sign ? "+" : "";
  if (value.decimals != 0.0) {
    // With decimals 10, 12.25 becomes 122.5 steps, a tie that goes to 122: whole part 12, fraction
    // 2, text 12.2.
    const double steps = RoundHalfEven(std::fabs(v) * value.decimals);
    const double whole = std::floor(steps / value.decimals);
    text += General(whole);
    const auto fraction = static_cast<int64_t>(steps - whole * value.decimals);
    // A zero fraction is left out together with its point: 2.96 makes 30 steps of a tenth and
    // prints as 3.
    if (fraction != 0) text += "." + std::to_string(fraction);
  } else {
    const double step = std::pow(10.0, -value.digits);
    text += General(RoundHalfEven(std::fabs(v) / step) * step);
  }
  if (value.percent)
    text += "%";
  else if (value.times)
    text += " times";
  return text;
}

TEST(DescriptionValueTest, AgreesWithAReferenceOverRandomValues) {
  std::mt19937_64 random(20261213);
  std::uniform_real_distribution<double> exponent(-7.0, 9.0);
  std::uniform_int_distribution<int> choice(0, 7);
  for (int i = 0; i < 100000; ++i) {
    description_value_t value;
    const int kind = choice(random);
    // Whole halves and tenths make ties; the rest spreads over sixteen decades.
    if (kind == 0) {
      value.value = (static_cast<double>(random() % 20001) - 10000.0) / 2.0;
    } else if (kind == 1) {
      // Steps of 0.05 between -500 and 500 put every second value halfway between two tenths,
      // which is where the tenths rounding is decided.
      value.value = (static_cast<double>(random() % 20001) - 10000.0) / 20.0;
    } else {
      value.value = std::pow(10.0, exponent(random)) * (random() % 2 ? 1 : -1);
    }
    value.multiplier = choice(random) < 2 ? 100.0 : 1.0;
    value.digits = choice(random) < 3 ? 2 : 0;
    value.decimals = choice(random) < 2 ? 10.0 : 0.0;
    value.plus_sign = choice(random) < 4;
    value.percent = choice(random) < 2;
    value.times = choice(random) < 2;
    // ASSERT ends the test at the first mismatch, so one fault does not print thousands of lines.
    ASSERT_EQ(description_value_text(value), Reference(value))
        << value.value << " x" << value.multiplier << " digits " << value.digits << " d "
        << value.decimals;
  }
}

}  // namespace
}  // namespace gamedata_test
