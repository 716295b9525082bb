#include <cstdint>

#include "support/rounding.hpp"
#include "viewer/controls.hpp"

namespace pano {
namespace {

// One turning row of the schedule: inclusive tick bounds, the angle it moves and by how
// many degrees per tick.
struct TurnRow {
  std::int32_t lo, hi;
  float ViewState::*angle;
  double degrees;
};

constexpr TurnRow kTurnRows[] = {
    {300, 600, &ViewState::RotationY, -0.2},   {600, 900, &ViewState::RotationX, -0.2},
    {900, 1200, &ViewState::RotationY, 0.1},   {1200, 1500, &ViewState::RotationY, 0.1},
    {1500, 1800, &ViewState::RotationX, -0.2}, {1800, 2100, &ViewState::RotationX, -0.1},
    {2100, 2400, &ViewState::RotationY, 0.2},  {2400, 2900, &ViewState::RotationX, 0.4},
    {2900, 3500, &ViewState::RotationY, 0.4},
};

// Ticks are counted in delivered timer events; after the last row the cycle goes on at 300.
constexpr std::int32_t kCycleEnd = 3500;
constexpr std::int32_t kCycleRestart = 300;

}  // namespace

void OnTourTimer(ViewState& view, ViewerShell& shell) {
  shell.FocusSurface();
  const std::int32_t p = ++view.TourTick;

  // The window active at the first tick that reports one is the viewer's; once another
  // program takes the activation we are no longer the screen saver in front.
  if (GLdeklarace::WatchedWindow == 0) {
    GLdeklarace::WatchedWindow = shell.ActiveWindow();
  } else if (shell.ActiveWindow() != GLdeklarace::WatchedWindow) {
    shell.EndProgram();
    return;
  }

  // Each row is tested on its own, so a shared bound runs two rows with two redraws.
  if (p >= 250 && p <= 275) {
    view.FieldOfView = ToInt32Checked(static_cast<double>(view.FieldOfView) + 0.6);
    if (view.FieldOfView > 120) view.FieldOfView = 120;
    shell.FullRedraw();
  }
  if (p >= 275 && p <= 300) {
    view.FieldOfView = ToInt32Checked(static_cast<double>(view.FieldOfView) - 0.6);
    if (view.FieldOfView < 60) view.FieldOfView = 60;
    shell.FullRedraw();
  }
  for (const TurnRow& row : kTurnRows) {
    if (p >= row.lo && p <= row.hi) {
      float& angle = view.*row.angle;
      angle = static_cast<float>(static_cast<double>(angle) + row.degrees);
      shell.Replay();
    }
  }

  if (p >= kCycleEnd) view.TourTick = kCycleRestart;
}

}  // namespace pano
