/*
 * Drives key_isle, the keyboard handler, over a ViewState and a RecordingShell. It checks the
 * field-of-view, scale and rotation steps, the redraw each key asks for, the help box and exit
 * keys, and that every key resets TourTick. Press clears the recorded calls before each key, so
 * each check on shell.calls covers that key alone. Scale results are compared bit for bit, because
 * the rounding path, a double product rounded once to single, is part of what is tested.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "controls_recorder.hpp"
#include "viewer/controls.hpp"

namespace pano {
namespace {

using controls_test::Calls;
using controls_test::RecordingShell;

// Every test starts from FieldOfView 100, ViewScale 0.6 and a running TourTick of 1000, so a reset
// to 0 shows.
class KeyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view.FieldOfView = 100;
    view.ViewScale = 0.6f;
    view.TourTick = 1000;
  }

  // The code goes in through a local variable, and the check after the call shows that key_isle
  // leaves it as it was.
  void Press(std::int16_t code) {
    shell.Clear();
    std::int16_t keyCode = code;
    key_isle(keyCode, view, shell);
    EXPECT_EQ(keyCode, code) << "the key code is read, never changed";
  }

  ViewState view;
  RecordingShell shell;
};

// Pins the exact single-precision bounds that the scale steps clamp to. The later scale tests
// compare against these same bit patterns.
TEST(KeyBounds, ScaleBoundsAreTheseSingles) {
  EXPECT_EQ(std::bit_cast<std::uint32_t>(kMinViewScale), 0x3B525EDDu);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(kMaxViewScale), 0x411FFFF6u);
}

// From 100, thirteen presses give 61. The fourteenth would give 58, so 60 is set, and every later
// press still asks for a full redraw.
TEST_F(KeyTest, PageUpNarrowsByThreeDownToSixty) {
  for (int press = 1; press <= 13; ++press) {
    Press(kKeyPageUp);
    EXPECT_EQ(view.FieldOfView, 100 - 3 * press);
  }
  EXPECT_EQ(view.FieldOfView, 61);
  for (int press = 14; press <= 16; ++press) {
    Press(kKeyPageUp);
    EXPECT_EQ(view.FieldOfView, 60) << press;
    EXPECT_EQ(shell.calls, Calls{"full"}) << "redraws also when the bound kept the value";
  }
}

// From 100, six presses reach 118, and the seventh would give 121, which is lowered to 120.
TEST_F(KeyTest, PageDownWidensByThreeUpTo120) {
  for (int press = 1; press <= 6; ++press) Press(kKeyPageDown);
  EXPECT_EQ(view.FieldOfView, 118);
  Press(kKeyPageDown);
  EXPECT_EQ(view.FieldOfView, 120);
  Press(kKeyPageDown);
  EXPECT_EQ(view.FieldOfView, 120);
  EXPECT_EQ(shell.calls, Calls{"full"});
}

TEST_F(KeyTest, FieldOfViewBoundsFromOtherSteps) {
  // Values the wheel and the tour can leave.
  view.FieldOfView = 62;
  // 62 - 3 = 59 falls below 60 and is raised to it, and 119 + 3 = 122 is lowered to 120.
  Press(kKeyPageUp);
  EXPECT_EQ(view.FieldOfView, 60);
  view.FieldOfView = 119;
  Press(kKeyPageDown);
  EXPECT_EQ(view.FieldOfView, 120);
  // Each key tests only its own bound.
  view.FieldOfView = 130;
  Press(kKeyPageUp);
  EXPECT_EQ(view.FieldOfView, 127);
  view.FieldOfView = 50;
  Press(kKeyPageDown);
  EXPECT_EQ(view.FieldOfView, 53);
}

TEST_F(KeyTest, EndAndHomeStepTheScaleBitForBit) {
  // Worked out apart from the program, from the set-up value 0.6: each press widens
  // the scale to double, multiplies by the double 0.9 or 1.1 and rounds the product
  // to single precision. A product kept wider than double and rounded once to single
  // first differs at End x14 and Home x8, and the difference grows from there.
  // End x50 and Home x30 land on the bounds, and further presses keep them.
  struct Step { int presses; std::uint32_t bits; };
  struct Case { std::int16_t code; std::vector<Step> steps; };
  const Case cases[] = {
      {kKeyEnd,
       {{1, 0x3F0A3D71u}, {13, 0x3E1C2C19u}, {14, 0x3E0C8E16u}, {15, 0x3DFCFFC1u},
        {29, 0x3CE78321u}, {42, 0x3BEB63A0u}, {48, 0x3B7A30DFu}, {49, 0x3B612BFCu},
        {50, 0x3B525EDDu}, {51, 0x3B525EDDu}}},
      {kKeyHome,
       {{1, 0x3F28F5C3u}, {7, 0x3F95A957u}, {8, 0x3FA4A0ACu}, {9, 0x3FB51724u},
        {21, 0x408E15B5u}, {28, 0x410A7109u}, {29, 0x41184924u}, {30, 0x411FFFF6u},
        {31, 0x411FFFF6u}}},
  };
  // Each key starts again from 0.6, and presses add up across the steps, so a step's count is the
  // total so far.
  for (const Case& c : cases) {
    view.ViewScale = 0.6f;
    int presses = 0;
    for (const Step& step : c.steps) {
      while (presses < step.presses) {
        Press(c.code);
        ++presses;
      }
      const std::uint32_t bits = std::bit_cast<std::uint32_t>(view.ViewScale);
      EXPECT_EQ(bits, step.bits) << c.code << " x" << presses << ": " << std::hex << bits
                                 << " instead of " << step.bits;
      // The scale keys replay rather than redraw in full, at every step and at the bound too.
      EXPECT_EQ(shell.calls, Calls{"replay"}) << c.code << " x" << presses;
    }
  }
}

TEST_F(KeyTest, ScaleStepIsMadeInDoubleAndRoundedOnce) {
  // For this scale a product in single precision (by 0.9f or 1.1f) rounds to a
  // neighbouring single; the double product does not.
  const float start = std::bit_cast<float>(0x3F19A178u);
  struct Case { std::int16_t code; std::uint32_t bits; float singleProduct; };
  for (const Case c : {Case{kKeyEnd, 0x3F0A4486u, start * 0.9f},
                       {kKeyHome, 0x3F28FE6Au, start * 1.1f}}) {
    view.ViewScale = start;
    Press(c.code);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(view.ViewScale), c.bits) << c.code;
    // The result must differ from the float-times-float product, which shows that the step is not
    // done in single precision.
    EXPECT_NE(view.ViewScale, c.singleProduct) << c.code;
  }
}

TEST_F(KeyTest, AScaleJustInsideTheBoundsIsKept) {
  // The products, about 0.00321006 and 9.99998, as singles.
  struct Case { std::int16_t code; float start; std::uint32_t product; };
  for (const Case c :
       {Case{kKeyEnd, 0.00356673f, 0x3B525FD2u}, {kKeyHome, 9.0908909f, 0x411FFFEBu}}) {
    view.ViewScale = c.start;
    Press(c.code);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(view.ViewScale), c.product) << c.code;
    // Neither result equals the bound, so a product still inside the range is stored as computed
    // and not snapped to the bound.
    EXPECT_NE(view.ViewScale, c.code == kKeyEnd ? kMinViewScale : kMaxViewScale) << c.code;
  }
}

// F2 sets field of view 120 and the minimum scale but keeps the rotation, and the following Home
// steps up from the minimum like any other scale.
TEST_F(KeyTest, F2GivesTheWidestViewThenHomeStepsFromThere) {
  view.FieldOfView = 73;
  view.ViewScale = 5.0f;
  view.RotationX = 12.0f;
  Press(kKeyF2);
  EXPECT_EQ(view.FieldOfView, 120);
  EXPECT_EQ(view.ViewScale, kMinViewScale);
  EXPECT_EQ(view.RotationX, 12.0f);
  EXPECT_EQ(shell.calls, Calls{"full"});
  Press(kKeyHome);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(view.ViewScale), 0x3B67685Au) << "about 0.003531";
}

// Left and Right change RotationY and Up and Down change RotationX, each by one degree. The angle
// is not reduced into 0..360, so 370 + 1 stays 371.
TEST_F(KeyTest, ArrowsTurnByOneDegree) {
  struct Case { std::int16_t code; float dx, dy; };
  for (const Case c : {Case{kKeyLeft, 0, -1}, {kKeyUp, -1, 0}, {kKeyRight, 0, 1},
                       {kKeyDown, 1, 0}}) {
    view.RotationX = 10.0f;
    view.RotationY = 370.0f;
    Press(c.code);
    EXPECT_EQ(view.RotationX, 10.0f + c.dx) << c.code;
    EXPECT_EQ(view.RotationY, 370.0f + c.dy) << c.code << ": never wrapped into 0..360";
    EXPECT_EQ(shell.calls, Calls{"replay"}) << c.code;
  }
  // At 2^24 a single cannot hold the odd neighbour: +1 rounds back to even, -1 is exact.
  view.RotationY = 16777216.0f;
  Press(kKeyRight);
  EXPECT_EQ(view.RotationY, 16777216.0f);
  Press(kKeyLeft);
  EXPECT_EQ(view.RotationY, 16777215.0f);
}

TEST_F(KeyTest, EachKeyRunsItsRedrawAndRestartsTheTour) {
  struct Case { std::int16_t code; Calls calls; };
  const Case cases[] = {
      {kKeyPageUp, {"full"}},      {kKeyPageDown, {"full"}},   {kKeyEnd, {"replay"}},
      {kKeyHome, {"replay"}},      {kKeyLeft, {"replay"}},     {kKeyUp, {"replay"}},
      {kKeyRight, {"replay"}},     {kKeyDown, {"replay"}},     {kKeyF2, {"full"}},
      {114, {"lighting 114"}},     {115, {"lighting 115"}},    {116, {"lighting 116"}},
      {117, {"lighting 117"}},     {118, {"lighting 118"}},    {119, {"lighting 119"}},
      {kKeyF1, {"place 187 239 650 290", "show"}},
      {kKeyF9, {"hide"}},          {16, {}},                   {'A', {}},
      {'Z', {}},                   {kKeyF10 + 1, {}},          {kKeyF1 - 1, {}},
      {kKeyEscape - 1, {}},        {-1, {}},                   {0, {}},
  };
  for (const Case& c : cases) {
    // Help is hidden before each key, so F1 always records a place followed by a show, and no key
    // meets help already shown.
    shell.helpVisible = false;
    const ViewState before = view;
    view.TourTick = 1234;
    Press(c.code);
    EXPECT_EQ(view.TourTick, 0) << c.code;
    EXPECT_EQ(shell.calls, c.calls) << c.code;
    // Keys outside the handled set record no shell calls and leave the view unchanged, but
    // TourTick is still set to 0, so any key restarts the tour.
    if (c.calls.empty()) {
      EXPECT_EQ(view.FieldOfView, before.FieldOfView) << c.code;
      EXPECT_EQ(view.ViewScale, before.ViewScale) << c.code;
      EXPECT_EQ(view.RotationX, before.RotationX) << c.code;
      EXPECT_EQ(view.RotationY, before.RotationY) << c.code;
    }
  }
}

// The lighting keys only ask for a lighting redraw. Field of view, scale and rotation stay as they
// were set.
TEST_F(KeyTest, LightingKeysLeaveTheViewAlone) {
  view.RotationX = 3.0f;
  for (std::int16_t code = kKeyF3; code <= kKeyF8; ++code) {
    Press(code);
    EXPECT_EQ(view.FieldOfView, 100);
    EXPECT_EQ(view.ViewScale, 0.6f);
    EXPECT_EQ(view.RotationX, 3.0f);
  }
}

// The first Escape shows help, since it was hidden. A second Escape while help is shown exits,
// records nothing after the exit and leaves help visible. Both reset TourTick.
TEST_F(KeyTest, EscapeShowsHelpThenExits) {
  Press(kKeyEscape);
  EXPECT_EQ(shell.calls, (Calls{"place 187 239 650 290", "show"}));
  EXPECT_TRUE(shell.helpVisible);
  EXPECT_EQ(view.TourTick, 0);

  view.TourTick = 5;
  Press(kKeyEscape);
  EXPECT_EQ(shell.calls, Calls{"exit"}) << "nothing after the exit";
  EXPECT_TRUE(shell.helpVisible);
  EXPECT_EQ(view.TourTick, 0);
}

// F9 hides help and does nothing more when help is already hidden. Escape then shows help again
// instead of exiting.
TEST_F(KeyTest, F9HidesAndEscapeShowsAgain) {
  Press(kKeyF1);
  Press(kKeyF9);
  EXPECT_EQ(shell.calls, Calls{"hide"});
  EXPECT_FALSE(shell.helpVisible);
  Press(kKeyF9);
  EXPECT_FALSE(shell.helpVisible);
  Press(kKeyEscape);
  EXPECT_EQ(shell.calls, (Calls{"place 187 239 650 290", "show"}));
  EXPECT_TRUE(shell.helpVisible);
}

// F10 exits in both help states and leaves the visibility as it was.
TEST_F(KeyTest, F10ExitsWhateverTheHelpState) {
  for (const bool shown : {false, true}) {
    shell.helpVisible = shown;
    Press(kKeyF10);
    EXPECT_EQ(shell.calls, Calls{"exit"}) << shown;
    EXPECT_EQ(shell.helpVisible, shown);
  }
}

// The box is 650 by 290, placed at (width - 650) / 2 and (height - 290) / 2 as floats. For
// example, (1024 - 650) / 2 = 187 and (640 - 650) / 2 = -5, with no rounding to whole pixels and
// no clamping to the screen.
TEST_F(KeyTest, HelpIsCentredWithoutRoundingOrClamping) {
  struct Case { double w, h; float left, top; };
  const Case cases[] = {
      {1024, 768, 187, 239},       // the usual screen
      {1365, 767, 357.5f, 238.5f}, // odd sizes keep the half pixel
      {640, 280, -5, -5},          // narrower than the box: off the screen, not clamped
      {320, 200, -165, -45},
      {1920.5, 1080, 635.25f, 395},
  };
  for (const Case& c : cases) {
    shell.width = c.w;
    shell.height = c.h;
    // F1 again while shown places the box anew for the current size.
    Press(kKeyF1);
    EXPECT_EQ(shell.helpLeft, c.left) << c.w;
    EXPECT_EQ(shell.helpTop, c.top) << c.h;
    EXPECT_EQ(shell.helpWidth, 650);
    EXPECT_EQ(shell.helpHeight, 290);
    EXPECT_TRUE(shell.helpVisible);
    ASSERT_EQ(shell.calls.size(), 2u);
    EXPECT_EQ(shell.calls[1], "show") << "placed first, then shown";
  }
}

// The key sets TourTick to 0, so the next timer tick counts it to 1 and runs no tour row, and the
// one degree from Right is kept. WatchedWindow is cleared before and after, since it outlives the
// test.
TEST_F(KeyTest, TheTourGoesOnFromTheViewAKeyLeft) {
  view.TourTick = 1000;
  Press(kKeyRight);
  shell.Clear();
  GLdeklarace::WatchedWindow = 0;
  OnTourTimer(view, shell);
  EXPECT_EQ(view.TourTick, 1);
  EXPECT_EQ(view.RotationY, 1.0f);
  EXPECT_EQ(shell.Count("replay"), 0);
  GLdeklarace::WatchedWindow = 0;
}

}  // namespace
}  // namespace pano
