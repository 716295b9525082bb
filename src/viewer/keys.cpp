/*
 * Maps a key code to a change of the ViewState and the matching drawing sequence of the
 * ViewerShell. Field-of-view keys clamp to 60..120 and call FullRedraw, turning and scaling keys
 * call Replay, and F3..F8 go to LightingRedraw. Escape with the help shown, and F10, leave through
 * ExitViewer.
 */
#include <cstdint>

#include "support/rounding.hpp"
#include "viewer/controls.hpp"

namespace pano {
namespace {

// The angle is stored in single precision; the step itself is made in double.
void Turn(float& angle, double degrees) {
  angle = static_cast<float>(static_cast<double>(angle) + degrees);
}

// End and Home use factors 0.9 and 1.1, so the two steps do not cancel: 1.0 becomes 1.1, then
// about 0.99.
void ScaleBy(float& scale, double factor) {
  scale = static_cast<float>(static_cast<double>(scale) * factor);
}

// Centres the 650 x 290 key chart on the form; halves are kept, not rounded.
void ShowHelp(ViewerShell& shell) {
  // Example: a 1920 x 1080 form gives left 635 and top 395.
  const double left = shell.InnerWidth() / 2 - 325;
  const double top = shell.InnerHeight() / 2 - 145;
  shell.PlaceHelp(static_cast<float>(left), static_cast<float>(top), 650, 290);
  shell.SetHelpVisible(true);
}

}  // namespace

void key_isle(std::int16_t& KeyCode, ViewState& view, ViewerShell& shell) {
  // Any key, even one without a command, starts the tour over.
  view.TourTick = 0;

  const std::int16_t code = KeyCode;
  switch (code) {
    case kKeyEscape:
      // The first Escape shows the help; a second one while it is shown leaves the viewer. F9 is
      // the only key that hides it.
      if (shell.HelpVisible()) {
        shell.ExitViewer();
        return;
      }
      ShowHelp(shell);
      return;
    case kKeyPageUp:
      // The clamp comes after the step: from 62, one step gives 59, which becomes 60.
      view.FieldOfView = AddChecked(view.FieldOfView, -3);
      if (view.FieldOfView < 60) view.FieldOfView = 60;
      shell.FullRedraw();
      return;
    case kKeyPageDown:
      view.FieldOfView = AddChecked(view.FieldOfView, 3);
      if (view.FieldOfView > 120) view.FieldOfView = 120;
      shell.FullRedraw();
      return;
    case kKeyEnd:
      ScaleBy(view.ViewScale, 1.0 - 0.1);
      if (view.ViewScale < kMinViewScale) view.ViewScale = kMinViewScale;
      shell.Replay();
      return;
    case kKeyHome:
      ScaleBy(view.ViewScale, 1.0 + 0.1);
      if (view.ViewScale > kMaxViewScale) view.ViewScale = kMaxViewScale;
      shell.Replay();
      return;
    case kKeyLeft:
      Turn(view.RotationY, -1.0);
      shell.Replay();
      return;
    case kKeyUp:
      Turn(view.RotationX, -1.0);
      shell.Replay();
      return;
    case kKeyRight:
      Turn(view.RotationY, 1.0);
      shell.Replay();
      return;
    case kKeyDown:
      Turn(view.RotationX, 1.0);
      shell.Replay();
      return;
    case kKeyF1:
      ShowHelp(shell);
      return;
    case kKeyF2:
      view.FieldOfView = 120;
      view.ViewScale = kMinViewScale;
      shell.FullRedraw();
      return;
    case kKeyF9:
      shell.SetHelpVisible(false);
      return;
    case kKeyF10:
      shell.ExitViewer();
      return;
    default:
      // Any other code does nothing beyond the TourTick reset.
      if (code >= kKeyF3 && code <= kKeyF8) shell.LightingRedraw(code);
      return;
  }
}

}  // namespace pano
