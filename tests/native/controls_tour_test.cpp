/*
 * Drives OnTourTimer, the timer step of the automatic tour, tick by tick over a ViewState and a
 * RecordingShell. Each tick asks the shell to focus and to report the active window, counts
 * TourTick up by one and compares the window with GLdeklarace::WatchedWindow, ending the program
 * on a mismatch. From tick 250 it runs the rows due on that tick: zoom rows change FieldOfView
 * with a full redraw, and later rows turn RotationX or RotationY with a replay. With shell.view
 * set, the shell keeps a copy of the view at each draw, so both redraws show when two rows share a
 * tick.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "controls_recorder.hpp"
#include "viewer/controls.hpp"

namespace pano {
namespace {

using controls_test::Calls;
using controls_test::RecordingShell;

// Every test starts with no watched window, FieldOfView 100 and scale 0.6, and the shell records a
// frame of the view at each draw.
class TourTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GLdeklarace::WatchedWindow = 0;
    view.FieldOfView = 100;
    view.ViewScale = 0.6f;
    shell.view = &view;
  }
  // WatchedWindow outlives the fixture, so it is cleared after each test as well as before.
  void TearDown() override { GLdeklarace::WatchedWindow = 0; }

  void Tick() {
    shell.Clear();
    OnTourTimer(view, shell);
  }
  // Runs ticks until TourTick has reached `p` (the tick that gives p included).
  void RunThrough(std::int32_t p) {
    while (view.TourTick < p) Tick();
  }
  // The one tick that gives p, from a counter left at p - 1 and a watch already set.
  void TickAt(std::int32_t p) {
    // Setting the watch to the shell's own window makes this lone tick behave like one in a run
    // that already passed its first tick.
    GLdeklarace::WatchedWindow = shell.activeWindow;
    view.TourTick = p - 1;
    Tick();
  }
  // The draws of the last tick, without the focus and watch calls.
  Calls Draws() const {
    Calls draws;
    for (const std::string& c : shell.calls) {
      // Only full and replay are draws. The focus and active calls come from the window check on
      // every tick.
      if (c == "full" || c == "replay") draws.push_back(c);
    }
    return draws;
  }

  ViewState view;
  RecordingShell shell;
};

// Ticks 1 to 249 only do the window check, and tick 250 is the first with a row, a full redraw of
// the zoom.
TEST_F(TourTest, CountsFromOneAndIdlesUntilTick250) {
  Tick();
  EXPECT_EQ(view.TourTick, 1);
  EXPECT_EQ(shell.calls, (Calls{"focus", "active"}));
  for (int p = 2; p <= 249; ++p) {
    Tick();
    ASSERT_EQ(shell.calls, (Calls{"focus", "active"})) << p;
  }
  EXPECT_EQ(view.TourTick, 249);
  EXPECT_EQ(view.FieldOfView, 100);
  Tick();
  EXPECT_EQ(shell.calls, (Calls{"focus", "active", "full"}));
}

// From 100, the first zoom row adds one per tick from 250, reaching 119 at 268 and holding 120
// from 269 to 274. From 275 the second row takes one off per tick, so tick 300 ends at 120 - 26 =
// 94.
TEST_F(TourTest, ZoomFromTheLoadValue) {
  RunThrough(250);
  EXPECT_EQ(view.FieldOfView, 101);
  RunThrough(268);
  EXPECT_EQ(view.FieldOfView, 119);
  for (int p = 269; p <= 274; ++p) {
    Tick();
    EXPECT_EQ(view.FieldOfView, 120) << p;
    EXPECT_EQ(Draws(), Calls{"full"}) << "redraws also at the bound";
  }
  Tick();  // 275: row 1 holds 120, row 2 takes one off
  ASSERT_EQ(shell.frames.size(), 2u);
  EXPECT_EQ(shell.frames[0].FieldOfView, 120);
  EXPECT_EQ(shell.frames[1].FieldOfView, 119);
  RunThrough(300);
  EXPECT_EQ(view.FieldOfView, 94);
}

// From 60, the first row reaches 86 at tick 275, and the second row then takes 26 off, back to 60
// at tick 300.
TEST_F(TourTest, ZoomFromTheNarrowestView) {
  view.FieldOfView = 60;
  RunThrough(274);
  EXPECT_EQ(view.FieldOfView, 85);
  Tick();
  ASSERT_EQ(shell.frames.size(), 2u);
  EXPECT_EQ(shell.frames[0].FieldOfView, 86);
  EXPECT_EQ(shell.frames[1].FieldOfView, 85);
  RunThrough(299);
  EXPECT_EQ(view.FieldOfView, 61);
  Tick();
  EXPECT_EQ(view.FieldOfView, 60);
}

// The start plus 26, capped at 120, then minus 26. A start up to 94 ends where it began, and any
// higher start ends at 94, because the cap cut the rise.
TEST_F(TourTest, ZoomEndsAtTheStartOrAt94) {
  struct Case { std::int32_t start, end; };
  for (const Case c : {Case{60, 60}, {75, 75}, {94, 94}, {95, 94}, {120, 94}}) {
    view.TourTick = 0;
    view.FieldOfView = c.start;
    RunThrough(300);
    EXPECT_EQ(view.FieldOfView, c.end) << c.start;
  }
}

TEST_F(TourTest, EachRowChangesItsValueAndRedraws) {
  // One tick inside each row and on the rows' outer bounds, from FieldOfView 90,
  // RotationX 10 and RotationY 20. The angles are the singles nearest the decimal
  // sums, which is what rounding the double sum to single gives for these.
  struct Case { std::int32_t p; std::int32_t fov; float x, y; Calls draws; };
  // Tick 249 runs nothing. A tick inside a turning row changes one angle by that row's fixed step;
  // for example, tick 450 takes 0.2 off RotationY and tick 2600 adds 0.4 to RotationX.
  const Case cases[] = {
      {249, 90, 10, 20, {}},
      {250, 91, 10, 20, {"full"}},
      {260, 91, 10, 20, {"full"}},
      {290, 89, 10, 20, {"full"}},
      {301, 90, 10, 19.8f, {"replay"}},
      {450, 90, 10, 19.8f, {"replay"}},
      {750, 90, 9.8f, 20, {"replay"}},
      {1000, 90, 10, 20.1f, {"replay"}},
      {1300, 90, 10, 20.1f, {"replay"}},
      {1600, 90, 9.8f, 20, {"replay"}},
      {1900, 90, 9.9f, 20, {"replay"}},
      {2200, 90, 10, 20.2f, {"replay"}},
      {2600, 90, 10.4f, 20, {"replay"}},
      {3000, 90, 10, 20.4f, {"replay"}},
      {3500, 90, 10, 20.4f, {"replay"}},
  };
  for (const Case& c : cases) {
    view.FieldOfView = 90;
    view.RotationX = 10.0f;
    view.RotationY = 20.0f;
    // The values are reset before each case, so every case shows the change of exactly one tick.
    TickAt(c.p);
    EXPECT_EQ(Draws(), c.draws) << c.p;
    EXPECT_EQ(view.FieldOfView, c.fov) << c.p;
    EXPECT_EQ(view.RotationX, c.x) << c.p;
    EXPECT_EQ(view.RotationY, c.y) << c.p;
    EXPECT_EQ(view.ViewScale, 0.6f) << c.p;
    EXPECT_EQ(view.RotationZ, 0.0f) << c.p;
  }
}

// At a tick where one row ends and the next begins, both run, the earlier one first, each with its
// own redraw. For example, tick 300 redraws in full at 89 and then replays with RotationY at 19.8.
TEST_F(TourTest, SharedBoundsRunBothRowsInOrder) {
  // The view as each of the two redraws saw it: FieldOfView, RotationX, RotationY.
  struct Frame { std::int32_t fov; float x, y; };
  struct Case { std::int32_t p; Calls draws; Frame first, second; };
  const Case cases[] = {
      {275, {"full", "full"}, {91, 10, 20}, {90, 10, 20}},
      {300, {"full", "replay"}, {89, 10, 20}, {89, 10, 19.8f}},
      {600, {"replay", "replay"}, {90, 10, 19.8f}, {90, 9.8f, 19.8f}},
      {900, {"replay", "replay"}, {90, 9.8f, 20}, {90, 9.8f, 20.1f}},
      {1200, {"replay", "replay"}, {90, 10, 20.1f}, {90, 10, 20.2f}},
      {1500, {"replay", "replay"}, {90, 10, 20.1f}, {90, 9.8f, 20.1f}},
      {1800, {"replay", "replay"}, {90, 9.8f, 20}, {90, 9.7f, 20}},
      {2100, {"replay", "replay"}, {90, 9.9f, 20}, {90, 9.9f, 20.2f}},
      {2400, {"replay", "replay"}, {90, 10, 20.2f}, {90, 10.4f, 20.2f}},
      {2900, {"replay", "replay"}, {90, 10.4f, 20}, {90, 10.4f, 20.4f}},
  };
  for (const Case& c : cases) {
    view.FieldOfView = 90;
    view.RotationX = 10.0f;
    view.RotationY = 20.0f;
    TickAt(c.p);
    ASSERT_EQ(Draws(), c.draws) << c.p;
    ASSERT_EQ(shell.frames.size(), 2u);
    const Frame expected[] = {c.first, c.second};
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(shell.frames[i].FieldOfView, expected[i].fov) << c.p << " draw " << i;
      EXPECT_EQ(shell.frames[i].RotationX, expected[i].x) << c.p << " draw " << i;
      EXPECT_EQ(shell.frames[i].RotationY, expected[i].y) << c.p << " draw " << i;
    }
    // A shared bound leaves TourTick at p; only the end of the cycle moves it back.
    EXPECT_EQ(view.TourTick, c.p);
  }
}

// Tick 3500 runs its row, taking RotationY from 0 to 0.4, and then sets the counter back to 300.
// The next tick is therefore 301, and the zoom rows up to 300 never run again.
TEST_F(TourTest, TheCycleRestartsAt301) {
  TickAt(3499);
  EXPECT_EQ(view.TourTick, 3499);
  view.RotationY = 0.0f;
  Tick();
  EXPECT_EQ(view.TourTick, 300);
  EXPECT_EQ(Draws(), Calls{"replay"});
  EXPECT_EQ(view.RotationY, 0.4f);
  Tick();
  EXPECT_EQ(view.TourTick, 301);
  EXPECT_EQ(Draws(), Calls{"replay"}) << "row 3 only, the zoom rows stay idle";
  EXPECT_EQ(view.RotationY, 0.2f);
  // A counter left beyond the end by someone else comes back as well.
  TickAt(5000);
  EXPECT_EQ(view.TourTick, 300);
}

TEST_F(TourTest, NetTurnOfTheFirstPassAndOfACycle) {
  RunThrough(3499);
  Tick();
  ASSERT_EQ(view.TourTick, 300);
  EXPECT_NEAR(view.RotationY, 300.6, 0.01);
  EXPECT_NEAR(view.RotationX, 49.9, 0.01);
  EXPECT_EQ(view.FieldOfView, 94);

  const float y = view.RotationY, x = view.RotationX;
  // One cycle is 3200 ticks, 301 to 3500.
  for (int i = 0; i < 3200; ++i) Tick();
  EXPECT_EQ(view.TourTick, 300);
  EXPECT_NEAR(view.RotationY - y, 300.8, 0.01);
  EXPECT_NEAR(view.RotationX - x, 49.9, 0.01);
  EXPECT_EQ(view.FieldOfView, 94) << "the zoom rows do not run again";
}

TEST_F(TourTest, TurningStepsRoundADoubleSumToSinglePrecision) {
  // Worked out apart from the program: from the start-up state, each step takes
  // the angle as a double, adds the double constant and rounds the sum to single
  // precision. Adding in single precision instead first differs at tick 1500.
  struct Case {
    int tick;  // ticks since the start, at the end of a row
    std::uint32_t x, y;
  };
  const Case cases[] = {
      {600, 0xbe4ccccd, 0xc270ccf6},  {900, 0xc270ccf6, 0xc2706690},
      {1200, 0xc270ccf6, 0xc1f00130}, {1500, 0xc27199c3, 0xba03691a},
      {1800, 0xc2f0ffa5, 0xba03691a}, {2100, 0xc3168025, 0x3e4c4964},
      {2400, 0xc31619bf, 0x4270cc72}, {2900, 0x42479913, 0x4272660c},
      {3500, 0x42479913, 0x43964c74}, {6700, 0x42c799b8, 0x441659f1},
  };
  // tick counts from start-up, which matches TourTick only until the first restart at 3500. Tick
  // 6700 is one cycle of 3200 later.
  int tick = 0;
  for (const Case& c : cases) {
    while (tick < c.tick) {
      Tick();
      ++tick;
    }
    EXPECT_EQ(std::bit_cast<std::uint32_t>(view.RotationX), c.x) << c.tick;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(view.RotationY), c.y) << c.tick;
  }
}

// Checked after every tick: TourTick stays in 0..3500 and FieldOfView in 60..120, and the angles
// grow without wrapping yet stay finite.
TEST_F(TourTest, AMillionTicksStayInRange) {
  for (int i = 0; i < 1000000; ++i) {
    shell.calls.clear();
    shell.frames.clear();
    OnTourTimer(view, shell);
    ASSERT_TRUE(view.TourTick >= 0 && view.TourTick <= 3500) << i;
    ASSERT_TRUE(view.FieldOfView >= 60 && view.FieldOfView <= 120) << i;
  }
  EXPECT_TRUE(std::isfinite(view.RotationX));
  EXPECT_TRUE(std::isfinite(view.RotationY));
  EXPECT_GT(view.RotationY, 50000.0f) << "the angles are not wrapped";
}

// With no watch set, the first tick stores the active window. Later ticks compare against it with
// one ActiveWindow call each and keep it.
TEST_F(TourTest, TheFirstReportedWindowIsWatched) {
  shell.activeWindow = 0x10;
  Tick();
  EXPECT_EQ(GLdeklarace::WatchedWindow, 0x10u);
  EXPECT_EQ(shell.calls, (Calls{"focus", "active"}));
  RunThrough(259);
  Tick();
  EXPECT_EQ(shell.calls, (Calls{"focus", "active", "full"})) << "one look per tick";
  EXPECT_EQ(GLdeklarace::WatchedWindow, 0x10u);
}

// A tick whose active window differs from the watched one, none at all included, records end and
// runs no row. TourTick has already moved on to 260 by then.
TEST_F(TourTest, AnotherActiveWindowEndsBeforeTheRows) {
  for (const std::uintptr_t other : {std::uintptr_t{0x20}, std::uintptr_t{0}}) {
    shell.activeWindow = 0x10;
    TickAt(259);
    view.FieldOfView = 100;
    shell.activeWindow = other;
    Tick();
    EXPECT_EQ(shell.calls, (Calls{"focus", "active", "end"})) << other;
    EXPECT_EQ(view.FieldOfView, 100) << other;
    EXPECT_EQ(view.TourTick, 260) << "counted before the watch";
    EXPECT_EQ(GLdeklarace::WatchedWindow, 0x10u) << "never replaced";
  }
}

// A zero active window is not stored, so the watch stays unset and the next nonzero window is
// taken. Only a later, different window ends the program.
TEST_F(TourTest, NoActiveWindowAtTheFirstTickIsTakenLater) {
  shell.activeWindow = 0;
  Tick();
  EXPECT_EQ(GLdeklarace::WatchedWindow, 0u);
  EXPECT_EQ(shell.Count("end"), 0);
  shell.activeWindow = 0x30;
  Tick();
  EXPECT_EQ(GLdeklarace::WatchedWindow, 0x30u);
  EXPECT_EQ(shell.Count("end"), 0);
  Tick();
  EXPECT_EQ(shell.Count("end"), 0);
  shell.activeWindow = 0x10;
  Tick();
  EXPECT_EQ(shell.Count("end"), 1);
}

// The wheel leaves TourTick at 260, unlike a key, so the zoom row carries on at tick 261 from the
// value the wheel left. 111 becomes 108 after both.
TEST_F(TourTest, TheWheelDuringTheZoomOnlyMovesTheValue) {
  RunThrough(260);
  EXPECT_EQ(view.FieldOfView, 111);
  const std::int32_t awayFromUser = 120 << 16;
  scroll_move(awayFromUser, view, shell);
  EXPECT_EQ(view.TourTick, 260);
  Tick();
  EXPECT_EQ(view.FieldOfView, 108);
  EXPECT_EQ(view.TourTick, 261);
}

}  // namespace
}  // namespace pano
