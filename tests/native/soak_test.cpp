// Soak: a million tour ticks and a million mouse-look steps, mixed with keys,
// wheel messages and form sizes from a fixed random seed. The view must stay
// within its bounds through all of it, and nothing may end the viewer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "controls_recorder.hpp"
#include "viewer/controls.hpp"

namespace pano {
namespace {

constexpr long kTicks = 1000000;
constexpr long kMouseSteps = 1000000;

// A shell that counts what the controls ask of it instead of recording every call,
// so a million events cost little memory. The cursor is simulated as in the recorder.
class CountingShell : public ViewerShell, public controls_test::SimulatedCursor {
 public:
  double width = 1024, height = 768;
  bool helpVisible = false;

  long full = 0, lighting = 0, replay = 0, exits = 0, ends = 0, focus = 0;
  long moves = 0, samples = 0, placed = 0;

  void FullRedraw() override { ++full; }
  void LightingRedraw(std::int16_t) override { ++lighting; }
  void Replay() override { ++replay; }
  double InnerWidth() const override { return width; }
  double InnerHeight() const override { return height; }
  void PlaceHelp(float, float, int, int) override { ++placed; }
  void SetHelpVisible(bool visible) override { helpVisible = visible; }
  bool HelpVisible() const override { return helpVisible; }
  void ExitViewer() override { ++exits; }
  void EndProgram() override { ++ends; }
  void FocusSurface() override { ++focus; }
  std::uintptr_t ActiveWindow() override { return 0x10; }
  void MoveCursor(std::int32_t x, std::int32_t y) override {
    ++moves;
    Move(x, y);
  }
  void UpdateCursorPoint() override {
    ++samples;
    Sample();
  }
};

// What is wrong with the view, or nothing.
std::string Broken(const ViewState& v) {
  std::ostringstream why;
  if (!std::isfinite(v.RotationX) || !std::isfinite(v.RotationY)) {
    why << "angle not finite: " << v.RotationX << ", " << v.RotationY;
  } else if (v.RotationZ != 0.0f) {
    why << "RotationZ " << v.RotationZ;
  } else if (v.FieldOfView < 60 || v.FieldOfView > 120) {
    why << "FieldOfView " << v.FieldOfView;
  } else if (!(v.ViewScale >= kMinViewScale && v.ViewScale <= kMaxViewScale)) {
    why << "ViewScale " << v.ViewScale;
  } else if (v.TourTick < 0 || v.TourTick > 3500) {
    why << "TourTick " << v.TourTick;
  }
  return why.str();
}

// Every key of the table but the exit keys, and some that have no command.
constexpr std::int16_t kKeys[] = {
    kKeyEscape, kKeyPageUp, kKeyPageDown, kKeyEnd, kKeyHome, kKeyLeft, kKeyUp, kKeyRight, kKeyDown,
    kKeyF1,     kKeyF2,     kKeyF3,       115,     116,      117,      118,    kKeyF8,    kKeyF9,
    0,          65,         122,          -1,      32767,
};

struct FormSize {
  double width, height;
};
constexpr FormSize kSizes[] = {{1024, 768}, {1366, 768}, {1365, 767}, {1920, 1080},
                               {640, 480},  {9, 9},      {1, 1},      {0, 0}};

class Soak : public ::testing::Test {
 protected:
  void SetUp() override {
    GLdeklarace::WatchedWindow = 0;
    view.FieldOfView = 100;
    view.ViewScale = 0.6f;
    shell.pointX = &pointX;
    shell.pointY = &pointY;
  }
  void TearDown() override { GLdeklarace::WatchedWindow = 0; }

  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

  // One delivered timer tick: it counts on, or wraps from the last row back to 300.
  void Tick() {
    const std::int32_t before = view.TourTick;
    const long focusBefore = shell.focus;
    OnTourTimer(view, shell);
    ++ticks;
    if (before == 3499) ++wraps;
    const std::int32_t want = before == 3499 ? 300 : before + 1;
    if (view.TourTick != want || shell.focus != focusBefore + 1) {
      Fail("tick from " + std::to_string(before) + " gave " + std::to_string(view.TourTick));
    }
  }

  // The mouse moves the real cursor somewhere, then one MouseMove event follows.
  void MouseStep() {
    const std::int32_t w = static_cast<std::int32_t>(shell.width);
    const std::int32_t h = static_cast<std::int32_t>(shell.height);
    switch (Uniform(0, 9)) {
      case 0:  // within five pixels of an edge, or on it
        shell.cursorX = Uniform(0, 1) ? Uniform(-2, 6) : w - Uniform(-2, 6);
        shell.cursorY = Uniform(0, h);
        break;
      case 1:
        shell.cursorX = Uniform(0, w);
        shell.cursorY = Uniform(0, 1) ? Uniform(-2, 6) : h - Uniform(-2, 6);
        break;
      case 2:  // off the screen, far
        shell.cursorX = Uniform(-100000, 100000);
        shell.cursorY = Uniform(-100000, 100000);
        break;
      case 3: {  // the ends of the 32-bit range
        constexpr std::int32_t kEnds[] = {std::numeric_limits<std::int32_t>::min(),
                                          std::numeric_limits<std::int32_t>::max(), -1, 0};
        shell.cursorX = kEnds[Uniform(0, 3)];
        shell.cursorY = kEnds[Uniform(0, 3)];
        break;
      }
      case 4:
      case 5:
        shell.cursorX = Uniform(0, w);
        shell.cursorY = Uniform(0, h);
        break;
      default:  // a steady hand: a few pixels from where it was
        shell.cursorX = Clamp(std::int64_t{shell.cursorX} + Uniform(-12, 12));
        shell.cursorY = Clamp(std::int64_t{shell.cursorY} + Uniform(-12, 12));
        break;
    }
    const long replayBefore = shell.replay;
    const long samplesBefore = shell.samples;
    OnPictureMouseMove(pointX, pointY, view, shell);
    ++mouseSteps;
    // One replay and one sample a step; the point then holds the real cursor.
    if (view.TourTick != 0 || shell.replay != replayBefore + 1 ||
        shell.samples != samplesBefore + 1 || pointX != shell.cursorX || pointY != shell.cursorY) {
      Fail("mouse step at " + std::to_string(shell.cursorX) + "," + std::to_string(shell.cursorY));
    }
  }

  // A key, held for a while as auto-repeat sends it again.
  void KeyRun() {
    const std::int16_t key = kKeys[Uniform(0, static_cast<int>(std::size(kKeys)) - 1)];
    const int repeats = Uniform(1, 40);
    for (int r = 0; r < repeats && !failed; ++r) {
      // Escape with the keys shown would end the viewer: hide them instead.
      std::int16_t code = key == kKeyEscape && shell.helpVisible ? std::int16_t{kKeyF9} : key;
      key_isle(code, view, shell);
      ++keys;
      if (view.TourTick != 0) Fail("key " + std::to_string(key) + " left the tour running");
      Check("key " + std::to_string(key));
    }
  }

  void Wheel() {
    constexpr std::int32_t kDeltas[] = {120, -120, 240, -240, 1, -1, 0, 32767, -32768};
    const std::uint32_t delta = static_cast<std::uint32_t>(kDeltas[Uniform(0, 8)]) << 16;
    const std::int32_t wParam = static_cast<std::int32_t>(delta | Uniform(0, 0x1F));
    const std::int32_t tourBefore = view.TourTick;
    const long fullBefore = shell.full;
    scroll_move(wParam, view, shell);
    ++wheels;
    // The wheel zooms with one full redraw and leaves the tour counting.
    if (view.TourTick != tourBefore || shell.full != fullBefore + 1) {
      Fail("wheel " + std::to_string(wParam));
    }
  }

  void Check(const std::string& after) {
    const std::string why = Broken(view);
    if (!why.empty()) Fail(after + ": " + why);
    if (shell.exits != 0 || shell.ends != 0) Fail(after + ": the viewer was ended");
    if (failed) return;
    minFieldOfView = std::min(minFieldOfView, view.FieldOfView);
    maxFieldOfView = std::max(maxFieldOfView, view.FieldOfView);
    minScale = std::min(minScale, view.ViewScale);
    maxScale = std::max(maxScale, view.ViewScale);
  }

  // Reports the first failure only; the run then stops.
  void Fail(const std::string& what) {
    if (!failed) ADD_FAILURE() << "event " << Events() << ": " << what;
    failed = true;
  }

  static std::int32_t Clamp(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  }
  long Events() const { return ticks + mouseSteps + keys + wheels; }

  std::mt19937 rng{20240611};
  ViewState view;
  CountingShell shell;
  std::int32_t pointX = 0, pointY = 0;  // the shared cursor point

  long ticks = 0, mouseSteps = 0, keys = 0, wheels = 0, wraps = 0;
  bool failed = false;
  std::int32_t minFieldOfView = 1000, maxFieldOfView = -1000;
  float minScale = 1e9f, maxScale = -1e9f;
};

TEST_F(Soak, AMillionTicksAndMouseStepsKeepTheViewInBounds) {
  while (!failed && (ticks < kTicks || mouseSteps < kMouseSteps)) {
    const bool wantTicks = ticks < kTicks;
    const bool wantSteps = mouseSteps < kMouseSteps;
    const int kind = wantTicks && wantSteps ? Uniform(0, 2)
                     : wantTicks            ? Uniform(0, 1) * 2
                                            : Uniform(1, 2);
    if (kind == 0) {
      // Left alone: long enough, now and then, to run the whole schedule and wrap.
      const int n = Uniform(1, 4000);
      for (int k = 0; k < n && !failed; ++k) {
        Tick();
        Check("tick");
      }
    } else if (kind == 1) {
      // Mouse-look on a form of some size, with the timer and the wheel in between.
      const FormSize size = kSizes[Uniform(0, static_cast<int>(std::size(kSizes)) - 1)];
      shell.width = size.width;
      shell.height = size.height;
      const int n = Uniform(1, 3000);
      for (int k = 0; k < n && !failed; ++k) {
        const int what = Uniform(0, 39);
        if (what == 0) {
          Wheel();
          Check("wheel");
        } else if (what < 5) {
          Tick();
          Check("tick");
        } else {
          MouseStep();
          Check("mouse step");
        }
      }
    } else {
      // Keys, some held down, with the wheel and the timer.
      const int n = Uniform(1, 60);
      for (int k = 0; k < n && !failed; ++k) {
        const int what = Uniform(0, 9);
        if (what < 6) {
          KeyRun();
        } else if (what < 8) {
          Wheel();
          Check("wheel");
        } else {
          Tick();
          Check("tick");
        }
      }
    }
  }
  ASSERT_FALSE(failed);
  EXPECT_GE(ticks, kTicks);
  EXPECT_GE(mouseSteps, kMouseSteps);

  // The run reached what it is meant to strain: the wrap of the schedule and every bound.
  EXPECT_GT(wraps, 10);
  EXPECT_GT(keys, 10000);
  EXPECT_GT(wheels, 10000);
  EXPECT_GT(shell.moves, 10000) << "edge and off-screen positions recentre the cursor";
  EXPECT_GT(shell.lighting, 0);
  EXPECT_GT(shell.placed, 0);
  EXPECT_EQ(minFieldOfView, 60);
  EXPECT_EQ(maxFieldOfView, 120);
  EXPECT_EQ(minScale, kMinViewScale);
  EXPECT_EQ(maxScale, kMaxViewScale);
}

}  // namespace
}  // namespace pano
