/*
 * Tests the support helpers: rounding halves to even, conversion to 32- and 16-bit integers that
 * reports overflow by an empty result or a thrown overflow_error, PassOver running a step and
 * swallowing what it throws, ReadNumber's lenient reading of text, and the startup-time Recorder.
 * Only the Recorder test depends on call order: Start, then marks and work alongside, then Finish.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/number_reading.hpp"
#include "support/pass_over.hpp"
#include "support/rounding.hpp"
#include "support/startup_times.hpp"

namespace pano {
namespace {

TEST(RoundHalfEven, HalvesGoToEven) {
  struct Case { double in, out; };
  // 0.49999999999999994 is just below one half, and adding 0.5 to it in double arithmetic gives
  // exactly 1, so rounding by adding a half would fail here.
  for (const Case c : {Case{12.5, 12}, {13.5, 14}, {682.5, 682}, {-2.5, -2}, {-3.5, -4},
                       {0.49999999999999994, 0}, {7.5, 8}, {1.2, 1}, {-1.7, -2}}) {
    EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
  }
}

TEST(ToInt32, RangeAndOverflow) {
  EXPECT_EQ(ToInt32(2147483647.0), 2147483647);
  EXPECT_EQ(ToInt32(2147483647.4), 2147483647);
  EXPECT_EQ(ToInt32(-2147483648.0), -2147483647 - 1);
  // The even neighbour of 2147483647.5 is 2^31, one past the largest int32, so it overflows even
  // though its floor fits.
  EXPECT_FALSE(ToInt32(2147483647.5));  // rounds to 2^31
  EXPECT_FALSE(ToInt32(3000000000.0));
  EXPECT_FALSE(ToInt32(-2147483649.0));
  EXPECT_FALSE(ToInt32(std::nan("")));
  EXPECT_FALSE(ToInt32(INFINITY));
  EXPECT_EQ(ToInt16(32767.0), 32767);
  EXPECT_FALSE(ToInt16(32768.0));
}

TEST(ToInt32Checked, RoundsHalvesToEvenAndThrowsTheOverflow) {
  struct Case {
    double in;
    std::int32_t out;
  };
  for (const Case c : {Case{2147483647.4, 2147483647}, Case{-2147483648.0, -2147483647 - 1},
                       Case{12.5, 12}, Case{13.5, 14}, Case{-2.5, -2}}) {
    EXPECT_EQ(ToInt32Checked(c.in), c.out) << c.in;
  }
  // NaN and infinity fail the same way as out-of-range values, with overflow_error.
  for (const double in : {2147483647.5, -2147483649.0, std::nan(""), double{INFINITY}}) {
    EXPECT_THROW(ToInt32Checked(in), std::overflow_error) << in;
  }
}

TEST(PassOver, RunsTheStepAndDropsItsRunTimeError) {
  int ran = 0;
  PassOver([&] { ++ran; });
  PassOver([&] {
    ++ran;
    throw std::overflow_error("Overflow");
  });
  PassOver([&] {
    ++ran;
    throw std::bad_alloc();
  });
  // ran reaching 3 shows that each step ran up to its throw and that PassOver returned normally
  // each time.
  EXPECT_EQ(ran, 3);
}

TEST(ReadNumber, ReadsLikeTheRunTime) {
  struct Case { const char* text; double value; };
  // Blanks inside a number are skipped ("1 2 3" is 123), but a carriage return ends it. D marks an
  // exponent as E does. &H gives 16-bit signed hex ("&hFFFF" is -1, "&H10000" is 65536). Text with
  // no leading number reads as 0.
  const Case cases[] = {
      {" 123", 123},   {"12.5", 12.5},     {"13.5", 13.5},  {"1 2 3", 123},
      {"-5", -5},      {" - 5", -5},       {"12ab", 12},    {":123", 0},
      {"", 0},         {"abc", 0},         {"+7", 7},       {"1.5e2", 150},
      {"2D3", 2000},   {"1e", 1},          {"1e+", 1},      {".5", 0.5},
      {"1.2.3", 1.2},  {"\t4\n2", 42},     {"&H1F", 31},    {"&hFFFF", -1},
      {"&H10000", 65536}, {"&O17", 15},    {"&Hzz", 0},     {"&", 0},
      {"-", 0},        {".", 0},           {"3000000000", 3000000000.0},
      {"0x10", 0},     {"1\r2", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadNumber(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(ReadNumber, OverflowingInputsDoNotWrap) {
  EXPECT_TRUE(std::isinf(ReadNumber("&H1FFFFFFFF")));
  EXPECT_TRUE(std::isinf(ReadNumber("1e400")));
  EXPECT_FALSE(ToInt32(ReadNumber("1e400")));
  // A very long run of digits stays finite and is an overflow, not a crash.
  EXPECT_FALSE(ToInt32(ReadNumber(std::string(5000, '9'))));
}

}  // namespace
}  // namespace pano

namespace pano::startup_times {
namespace {

TEST(StartupTimes, StepsBetweenMarksWithWorkAlongsideOutsideTheTotal) {
  using std::chrono::milliseconds;
  const Clock::time_point t0 = Clock::now();
  Recorder r;
  // A mark before Start and a mark after Finish add no step.
  r.Mark("before the start", t0);
  r.Start(12.5, "process start to Main", t0);
  r.Mark("load", t0 + milliseconds(10));
  r.Alongside("decode", t0, t0 + milliseconds(30));
  r.Mark("upload", t0 + milliseconds(40));
  EXPECT_TRUE(r.Finish());
  EXPECT_FALSE(r.Finish());
  r.Mark("after the end", t0 + milliseconds(50));

  struct Expect {
    const char* name;
    double ms;
    bool alongside;
  };
  const std::vector<Step> steps = r.Steps();
  // Each chained step runs from the previous mark, so upload is 40 - 10 = 30. Decode keeps its own
  // 30 and is not part of the chain.
  const Expect expected[] = {{"process start to Main", 12.5, false},
                             {"load", 10, false},
                             {"decode", 30, true},
                             {"upload", 30, false}};
  ASSERT_EQ(steps.size(), std::size(expected));
  for (std::size_t k = 0; k < steps.size(); ++k) {
    EXPECT_EQ(steps[k].name, expected[k].name);
    EXPECT_DOUBLE_EQ(steps[k].ms, expected[k].ms) << steps[k].name;
    EXPECT_EQ(steps[k].alongside, expected[k].alongside) << steps[k].name;
  }
  const std::string table = r.Table();
  EXPECT_NE(table.find("| load | 10.0 | 19 % |"), std::string::npos) << table;
  EXPECT_NE(table.find("| (decode, alongside) | 30.0 |"), std::string::npos) << table;
  // The total is 12.5 + 10 + 30 = 52.5, without decode. Load is 10 / 52.5, about 19.05 %, shown as
  // 19 %.
  EXPECT_NE(table.find("| total | 52.5 | 100 % |"), std::string::npos) << table;
}

}  // namespace
}  // namespace pano::startup_times
