#include <cstdint>

#include "support/pass_over.hpp"
#include "support/rounding.hpp"
#include "viewer/controls.hpp"

namespace pano {
namespace {

constexpr double kPixelsPerDegree = 8.0;
constexpr double kEdgeMargin = 5.0;  // pixels

// Puts the hidden cursor, and the point the caller bound, at the centre of the form.
void Recentre(std::int32_t& X, std::int32_t& Y, ViewerShell& shell) {
  shell.MoveCursor(ToInt32Checked(shell.InnerWidth() / 2), ToInt32Checked(shell.InnerHeight() / 2));
  X = ToInt32Checked(shell.InnerWidth() / 2);
  Y = ToInt32Checked(shell.InnerHeight() / 2);
}

}  // namespace

void opengl_hareket(std::int32_t& X, std::int32_t& Y, ViewState& view, ViewerShell& shell) {
  // The turn uses the position as found, before any recentring, so a jump to the centre
  // never turns the view by itself.
  view.RotationY =
      static_cast<float>(static_cast<double>(view.RotationY) -
                         (static_cast<double>(view.LastCursorX) - X) / kPixelsPerDegree);
  view.RotationX =
      static_cast<float>(static_cast<double>(view.RotationX) -
                         (static_cast<double>(view.LastCursorY) - Y) / kPixelsPerDegree);

  // Both comparisons of a test are made; the vertical test sees what the horizontal left.
  const bool leftEdge = X < kEdgeMargin;
  const bool rightEdge = X > shell.InnerWidth() - kEdgeMargin;
  if (leftEdge || rightEdge) Recentre(X, Y, shell);
  const bool topEdge = Y < kEdgeMargin;
  const bool bottomEdge = Y > shell.InnerHeight() - kEdgeMargin;
  if (topEdge || bottomEdge) Recentre(X, Y, shell);

  view.LastCursorX = static_cast<float>(X);
  view.LastCursorY = static_cast<float>(Y);
  shell.Replay();
  // The next step works on this sample, so the view follows the mouse one event late.
  shell.UpdateCursorPoint();
}

void OnPictureMouseMove(std::int32_t& cursorX, std::int32_t& cursorY, ViewState& view,
                        ViewerShell& shell) {
  // A failing step is passed over; the tour starts over all the same.
  PassOver([&] { opengl_hareket(cursorX, cursorY, view, shell); });
  view.TourTick = 0;
}

}  // namespace pano
