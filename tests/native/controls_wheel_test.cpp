/*
 * Tests scroll_move, which turns one WM_MOUSEWHEEL wParam into a field-of-view change on the view
 * state and one full redraw request to the shell. Each message moves FieldOfView by 4 degrees,
 * going only by the sign of the whole wParam, and keeps it within 60 to 120 while leaving TourTick
 * alone.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "controls_recorder.hpp"
#include "viewer/controls.hpp"

namespace pano {
namespace {

using controls_test::Calls;
using controls_test::RecordingShell;

// A WM_MOUSEWHEEL wParam: the signed delta in the high word, key-state flags low.
std::int32_t WheelParam(std::int16_t delta, std::uint16_t flags = 0) {
  // Going through uint16_t keeps the delta's two's-complement bits: -120 becomes 0xFF88, so the
  // result is 0xFF880000, a negative int32.
  const std::uint32_t high = static_cast<std::uint16_t>(delta);
  return static_cast<std::int32_t>(high << 16 | flags);
}

constexpr std::uint16_t kLeftButton = 0x0001, kShift = 0x0004, kControl = 0x0008;

class WheelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view.FieldOfView = 100;
    view.TourTick = 1234;
  }
  // Clears the recording first, so the single "full" call must come from this one message.
  void Wheel(std::int32_t wParam) {
    shell.Clear();
    const std::int32_t sent = wParam;
    scroll_move(sent, view, shell);
    EXPECT_EQ(shell.calls, Calls{"full"});
    EXPECT_EQ(view.TourTick, 1234) << "the wheel does not restart the tour";
  }

  ViewState view;
  RecordingShell shell;
};

TEST_F(WheelTest, TowardsTheUserWidensUpTo120) {
  for (const std::int32_t expected : {104, 108, 112, 116, 120, 120}) {
    Wheel(WheelParam(-120));
    EXPECT_EQ(view.FieldOfView, expected);
  }
  // 118 + 4 would be 122, so the step stops at the 120 limit instead of being skipped.
  view.FieldOfView = 118;
  Wheel(WheelParam(-120));
  EXPECT_EQ(view.FieldOfView, 120);
}

TEST_F(WheelTest, AwayFromTheUserNarrowsDownTo60) {
  for (int message = 1; message <= 10; ++message) {
    Wheel(WheelParam(120));
    EXPECT_EQ(view.FieldOfView, 100 - 4 * message);
  }
  Wheel(WheelParam(120));
  EXPECT_EQ(view.FieldOfView, 60);
  view.FieldOfView = 62;
  Wheel(WheelParam(120));
  EXPECT_EQ(view.FieldOfView, 60);
}

TEST_F(WheelTest, OneStepPerMessageBySignOnly) {
  struct Case { std::int32_t wParam; std::int32_t step; };
  // A zero wParam narrows like a positive delta, and -32768, the most negative high word, widens
  // like any other negative one.
  const Case cases[] = {
      {0, -4},
      {WheelParam(30), -4},
      {WheelParam(120), -4},
      {WheelParam(240), -4},
      {WheelParam(120, kLeftButton | kShift), -4},
      {WheelParam(0, kControl), -4},  // flags alone are not a sign
      {WheelParam(-30), 4},
      {WheelParam(-120), 4},
      {WheelParam(-240), 4},
      {WheelParam(-120, kLeftButton | kControl), 4},
      {WheelParam(-32768), 4},
      {-1, 4},
  };
  for (const Case& c : cases) {
    view.FieldOfView = 90;
    Wheel(c.wParam);
    EXPECT_EQ(view.FieldOfView, 90 + c.step) << std::hex << c.wParam;
  }
}

}  // namespace
}  // namespace pano
