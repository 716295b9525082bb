/*
 * Tests the command-line helpers of the screen saver. ParseMode picks a SaverMode from the start
 * of the argument text, ReadWindowHandle reads the number that follows the switch into a 32-bit
 * handle, and ArgumentsOf strips the program name, quoted or bare, from a whole command line.
 */
#include "support/command_line.hpp"

#include <gtest/gtest.h>

namespace pano {
namespace {

// Only a slash followed by s, c, p or a, in either case, selects a mode, and empty text counts as
// full screen. A leading space, a dash, a bare letter or a dotless i before s gives None.
TEST(CommandLine, ModeFromTheFirstTwoCharacters) {
  struct Case { std::u16string_view text; SaverMode mode; };
  const Case cases[] = {
      {u"", SaverMode::FullScreen},        {u"/s", SaverMode::FullScreen},
      {u"/S", SaverMode::FullScreen},      {u"/s 5", SaverMode::FullScreen},
      {u"/c", SaverMode::Settings},        {u"/c:1234", SaverMode::Settings},
      {u"/p 123", SaverMode::Preview},     {u"/P:123", SaverMode::Preview},
      {u"/a 567", SaverMode::Password},    {u"-s", SaverMode::None},
      {u"s", SaverMode::None},             {u"/x", SaverMode::None},
      {u"/", SaverMode::None},             {u" /s", SaverMode::None},
      {u"\u0131s", SaverMode::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseMode(c.text), c.mode) << std::string(c.text.begin(), c.text.end());
  }
}

// As the cases show, digits after "/p " are read with the spaces between them skipped, and reading
// stops at the first other character. "/P:123", a bare "/p" and letters all give 0.
TEST(CommandLine, WindowHandleIsReadAndRoundedHalfToEven) {
  struct Case { std::u16string_view text; std::int32_t handle; };
  const Case cases[] = {
      {u"/p 123", 123},  {u"/p 12.5", 12},   {u"/p 13.5", 14}, {u"/p 1 2 3", 123},
      {u"/p -5", -5},    {u"/p 12ab", 12},   {u"/P:123", 0},   {u"/p", 0},
      {u"/p letters", 0}, {u"/p", 0},        {u"/p 2147483647", 2147483647},
      {u"/p 123\u00e9", 123},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadWindowHandle(c.text), c.handle) << std::string(c.text.begin(), c.text.end());
  }
}

// Values outside the int32 range, 1e300 included, give a result that tests false, not a clamped
// number.
TEST(CommandLine, HandleOutsideThirtyTwoBitsIsAnOverflow) {
  EXPECT_FALSE(ReadWindowHandle(u"/p 3000000000"));
  EXPECT_FALSE(ReadWindowHandle(u"/p -2147483649"));
  EXPECT_FALSE(ReadWindowHandle(u"/p 1e300"));
}

// The name ends at its closing quote or at its first space, and only one separating space is
// dropped, so a second space stays. An unterminated quote leaves no arguments.
TEST(CommandLine, ArgumentsFollowTheProgramName) {
  EXPECT_EQ(ArgumentsOf(u"\"C:\\a b\\saver.scr\" /s"), u"/s");
  EXPECT_EQ(ArgumentsOf(u"saver.scr /p 123"), u"/p 123");
  EXPECT_EQ(ArgumentsOf(u"saver.scr  /s"), u" /s");
  EXPECT_EQ(ArgumentsOf(u"saver.scr"), u"");
  EXPECT_EQ(ArgumentsOf(u"\"unterminated"), u"");
}

}  // namespace
}  // namespace pano
