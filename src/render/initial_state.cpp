/*
 * Puts fixed start values into a ViewState and sets a fresh context's GL state; it draws nothing.
 */
#include "render/initial_state.hpp"

#include "render/gl.hpp"

namespace pano {

void SetInitialCamera(ViewState& view) {
  view.EyeX = 0.0f;
  view.EyeY = 0.0f;
  view.EyeZ = 18.0f;
  view.FieldOfView = 100;
}

void SetInitialOrientation(ViewState& view) {
  // A scale already set is kept; only 0 takes the 0.6 default.
  if (view.ViewScale == 0.0f) view.ViewScale = 0.6f;
  view.RotationX = 0.0f;
  view.RotationY = 0.0f;
  view.RotationZ = 0.0f;
}

void SetInitialGlState() {
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClearDepth(1.0);
  glShadeModel(GL_FLAT);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
}

}  // namespace pano
