#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "controls_recorder.hpp"
#include "viewer/controls.hpp"

namespace pano {
namespace {

using controls_test::Calls;
using controls_test::RecordingShell;

class MouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    view.FieldOfView = 100;
    view.ViewScale = 0.6f;
    shell.pointX = &pointX;
    shell.pointY = &pointY;
  }

  // One MouseMove event of any of the six boxes.
  void Move() {
    shell.Clear();
    view.TourTick = 77;
    OnPictureMouseMove(pointX, pointY, view, shell);
    EXPECT_EQ(view.TourTick, 0);
  }
  // The step works on this point, and the real cursor is there too.
  void At(std::int32_t x, std::int32_t y) {
    pointX = shell.cursorX = x;
    pointY = shell.cursorY = y;
    view.LastCursorX = static_cast<float>(x);
    view.LastCursorY = static_cast<float>(y);
  }

  ViewState view;
  RecordingShell shell;
  std::int32_t pointX = 0, pointY = 0;  // the shared cursor point
};

TEST_F(MouseTest, EdgesWithinFivePixelsRecentre) {
  struct Case { std::int32_t x, y; bool recentres; };
  const Case cases[] = {
      {4, 300, true},     {1020, 300, true},   {5, 300, false},     {1019, 300, false},
      {300, 4, true},     {300, 764, true},    {300, 5, false},     {300, 763, false},
      {-1, 300, true},    {1024, 300, true},   {300, -40, true},    {300, 768, true},
      {5000, 5000, true}, {-9, -9, true},      {512, 384, false},
  };
  for (const Case& c : cases) {
    At(c.x, c.y);
    Move();
    const std::string where = std::to_string(c.x) + "," + std::to_string(c.y);
    if (c.recentres) {
      EXPECT_EQ(shell.calls, (Calls{"move 512 384", "replay", "sample"})) << where;
      EXPECT_EQ(view.LastCursorX, 512.0f) << where;
      EXPECT_EQ(view.LastCursorY, 384.0f) << where;
    } else {
      EXPECT_EQ(shell.calls, (Calls{"replay", "sample"})) << where;
      EXPECT_EQ(view.LastCursorX, static_cast<float>(c.x)) << where;
      EXPECT_EQ(view.LastCursorY, static_cast<float>(c.y)) << where;
    }
    EXPECT_EQ(view.RotationX, 0.0f) << where << ": no movement, no turn";
    EXPECT_EQ(view.RotationY, 0.0f) << where;
  }
}

TEST_F(MouseTest, TheVerticalTestSeesWhatTheHorizontalLeft) {
  // In a corner only the horizontal test fires: the vertical one then sees the centre.
  At(2, 2);
  Move();
  EXPECT_EQ(shell.Count("move"), 1);
  EXPECT_EQ(pointX, 512);
  EXPECT_EQ(pointY, 384);

  // Only on a form at most 9 pixels high is the centre itself within the margin.
  struct Case { double height; int moves; };
  for (const Case c : {Case{9, 2}, {10, 1}}) {
    shell.height = c.height;
    At(2, 2);
    Move();
    EXPECT_EQ(shell.Count("move"), c.moves) << c.height;
  }
}

TEST_F(MouseTest, TheCentreRoundsHalvesToEven) {
  struct Case { double w, h; std::int32_t cx, cy; };
  for (const Case c : {Case{1365, 767, 682, 384}, {1367, 769, 684, 384},
                       {1024.6, 768, 512, 384}, {1366, 768, 683, 384}}) {
    shell.width = c.w;
    shell.height = c.h;
    At(0, 0);
    Move();
    EXPECT_EQ(shell.calls[0], "move " + std::to_string(c.cx) + ' ' + std::to_string(c.cy));
    EXPECT_EQ(pointX, c.cx) << c.w;
    EXPECT_EQ(pointY, c.cy) << c.h;
    EXPECT_EQ(view.LastCursorX, static_cast<float>(c.cx)) << c.w;
    EXPECT_EQ(view.LastCursorY, static_cast<float>(c.cy)) << c.h;
  }
}

TEST_F(MouseTest, TheFirstStepTurnsNothingAndRecentres) {
  // Start-up: CursorPoint (0, 0), LastCursor (0, 0), the hidden cursor anywhere.
  shell.cursorX = 700;
  shell.cursorY = 100;
  Move();
  EXPECT_EQ(shell.calls, (Calls{"move 512 384", "replay", "sample"}));
  EXPECT_EQ(view.RotationX, 0.0f);
  EXPECT_EQ(view.RotationY, 0.0f);
  EXPECT_EQ(pointX, 512);
  EXPECT_EQ(pointY, 384);
  EXPECT_EQ(view.LastCursorX, 512.0f);
  EXPECT_EQ(view.LastCursorY, 384.0f);
}

TEST_F(MouseTest, SteadyMovementTurnsOneEventLate) {
  struct Case { std::int32_t dx, dy; float turnX, turnY; };
  for (const Case c : {Case{8, 0, 0, 1}, {0, -4, -0.5f, 0}, {-8, 8, 1, -1}}) {
    view.RotationX = view.RotationY = 0.0f;
    pointX = pointY = 0;
    view.LastCursorX = view.LastCursorY = 0.0f;
    Move();  // the first step puts the cursor at the centre
    for (int event = 1; event <= 30; ++event) {
      // The mouse moves, then its event comes; the step sees the previous sample.
      shell.cursorX += c.dx;
      shell.cursorY += c.dy;
      const float x = view.RotationX, y = view.RotationY;
      Move();
      const float expectedX = event == 1 ? 0.0f : c.turnX;
      const float expectedY = event == 1 ? 0.0f : c.turnY;
      EXPECT_EQ(view.RotationX - x, expectedX) << c.dx << "," << c.dy << " event " << event;
      EXPECT_EQ(view.RotationY - y, expectedY) << c.dx << "," << c.dy << " event " << event;
      EXPECT_EQ(shell.Count("replay"), 1);
      EXPECT_EQ(shell.Count("move"), 0);
    }
  }
}

TEST_F(MouseTest, TheRecentringStepTurnsOnlyByTheMovementItFound) {
  At(1000, 380);
  pointX = shell.cursorX = 1024;
  pointY = shell.cursorY = 372;
  Move();
  EXPECT_EQ(view.RotationY, 3.0f);
  EXPECT_EQ(view.RotationX, -1.0f);
  EXPECT_EQ(shell.Count("move"), 1);
  // The next step measures from the centre: the jump itself turned nothing.
  Move();
  EXPECT_EQ(view.RotationY, 3.0f);
  EXPECT_EQ(view.RotationX, -1.0f);
}

TEST_F(MouseTest, TheTurnIsEvaluatedInDoubleAndRoundedToSingle) {
  struct Case { float angle; std::int32_t x; float turned; };
  const Case cases[] = {
      // 2^24 + 1 has no single: taken as a single first it would lose its last pixel and
      // the sum would stay at 2097152.25; in double the sum is a tie that rounds to
      // 2097152.5.
      {0.25f, 16777217, 2097152.5f},
      // 2^51 + 2^27 + 1/8: in double the eighth is lost and the sum is a tie between
      // singles that rounds to even, 2^51; a sum kept wider than double would keep the
      // eighth and round up to the next single, 2^51 + 2^28.
      {0x1p51f, 1073741825, 0x1p51f},
  };
  for (const Case& c : cases) {
    view.RotationY = c.angle;
    view.LastCursorX = 0.0f;
    pointX = c.x;
    Move();
    EXPECT_EQ(view.RotationY, c.turned)
        << c.x << ": bits " << std::hex << std::bit_cast<std::uint32_t>(view.RotationY);
  }
}

TEST_F(MouseTest, AFailingStepIsPassedOver) {
  struct Case { std::string failOn; Calls calls; bool lastMoved; };
  const Case cases[] = {
      {"move", {"move 512 384"}, false},
      {"replay", {"move 512 384", "replay"}, true},
      {"sample", {"move 512 384", "replay", "sample"}, true},
  };
  for (const Case& c : cases) {
    shell.failOn = c.failOn;
    view.RotationY = 0.0f;
    At(1000, 384);
    pointX = 1024;
    shell.cursorX = 600;
    Move();  // TourTick is checked there
    EXPECT_EQ(shell.calls, c.calls) << c.failOn;
    EXPECT_EQ(view.RotationY, 3.0f) << c.failOn << ": the turn came first";
    EXPECT_EQ(view.LastCursorX, c.lastMoved ? 512.0f : 1000.0f) << c.failOn;
  }
  // A size that no 32-bit integer holds fails the recentring the same way.
  shell.failOn.clear();
  shell.width = 1e10;
  At(0, 384);
  Move();
  EXPECT_EQ(shell.calls, Calls{});
  EXPECT_EQ(view.LastCursorX, 0.0f);
}

}  // namespace
}  // namespace pano
