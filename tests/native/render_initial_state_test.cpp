/*
 * Checks the viewer's start-up: SetInitialGlState on a fresh offscreen context, and
 * SetInitialCamera followed by SetInitialOrientation on a ViewState. The GL tests read state back
 * through glGet and glIsEnabled, so they see exactly what the calls left rather than anything
 * drawn.
 */
#include <gtest/gtest.h>

#include <array>

#include "render/initial_state.hpp"
#include "render_gl_fixture.hpp"

namespace pano {
namespace {

// Snapshot of the five GL values SetInitialGlState is expected to set, read together after the
// call.
struct SetUpState {
  std::array<GLfloat, 4> clearColour{};
  GLdouble clearDepth = 0;
  GLint shadeModel = 0;
  bool depthTest = false;
  bool texture2d = false;

  static SetUpState Read() {
    SetUpState s;
    glGetFloatv(GL_COLOR_CLEAR_VALUE, s.clearColour.data());
    glGetDoublev(GL_DEPTH_CLEAR_VALUE, &s.clearDepth);
    glGetIntegerv(GL_SHADE_MODEL, &s.shadeModel);
    s.depthTest = glIsEnabled(GL_DEPTH_TEST);
    s.texture2d = glIsEnabled(GL_TEXTURE_2D);
    return s;
  }
};

class InitialGlState : public testing::GlTest {};

TEST_F(InitialGlState, SetsTheFiveValuesWhateverWasThere) {
  // Each value starts opposite to its expected result, so the test passes only if the set-up
  // writes all five.
  glClearColor(1, 0, 1, 0);
  glClearDepth(0.25);
  glShadeModel(GL_SMOOTH);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  SetInitialGlState();
  const SetUpState s = SetUpState::Read();
  EXPECT_EQ(s.clearColour, (std::array<GLfloat, 4>{0, 0, 0, 1}));
  EXPECT_EQ(s.clearDepth, 1.0);
  EXPECT_EQ(s.shadeModel, GL_FLAT);
  EXPECT_TRUE(s.depthTest);
  EXPECT_TRUE(s.texture2d);
}

TEST_F(InitialGlState, LeavesLightingAndTheMatricesAsOpenGlStarts) {
  // The fixture made a fresh context and ran the set-up on it.
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  // Lighting, the matrix mode and both matrices must be at the OpenGL defaults: GL_MODELVIEW and
  // the identity.
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
  const std::array<GLdouble, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  for (GLenum which : {GL_MODELVIEW_MATRIX, GL_PROJECTION_MATRIX}) {
    std::array<GLdouble, 16> m{};
    glGetDoublev(which, m.data());
    EXPECT_EQ(m, identity) << which;
  }
}

// Runs without the GL fixture; every field is set away from its start value so each expectation
// shows a write, and TargetX shows one that does not happen.
TEST(InitialView, TheLoadsCameraThenTheSetUpsOrientation) {
  struct Case {
    float scaleBefore, scaleAfter;
  };
  // Only a scale still 0 gets the start value.
  for (const Case c : {Case{0.0f, 0.6f}, Case{2.5f, 2.5f}, Case{-0.0f, 0.6f}}) {
    ViewState view;
    view.RotationX = 12;
    view.RotationY = -400;
    view.RotationZ = 3;
    view.ViewScale = c.scaleBefore;
    view.EyeX = 5;
    view.EyeY = -5;
    view.FieldOfView = 61;
    view.TargetX = 0.5f;
    SetInitialCamera(view);
    SetInitialOrientation(view);
    EXPECT_EQ(view.ViewScale, c.scaleAfter) << c.scaleBefore;
    EXPECT_EQ(view.RotationX, 0.0f);
    EXPECT_EQ(view.RotationY, 0.0f);
    EXPECT_EQ(view.RotationZ, 0.0f);
    EXPECT_EQ(view.EyeX, 0.0f);
    EXPECT_EQ(view.EyeY, 0.0f);
    EXPECT_EQ(view.EyeZ, 18.0f);
    EXPECT_EQ(view.FieldOfView, 100);
    EXPECT_EQ(view.TargetX, 0.5f) << "the target is not the load's";
  }
}

}  // namespace
}  // namespace pano
