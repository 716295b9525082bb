#include "render/scene.hpp"

#include <algorithm>

#include "render/lighting.hpp"
#include "support/rounding.hpp"

namespace pano {
namespace {

// A surface size as a viewport size: halves to even, never negative.
GLsizei ViewportSize(double pixels) {
  return static_cast<GLsizei>(std::max<std::int32_t>(0, ToInt32(pixels).value_or(0)));
}

}  // namespace

// Turned about X, then Y, then Z, and scaled: the sphere's vertices are
// scaled first, then turned about Z, Y and X.
void Scene::LoadModelView() {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glRotatef(view_.RotationX, 1, 0, 0);
  glRotatef(view_.RotationY, 0, 1, 0);
  glRotatef(view_.RotationZ, 0, 0, 1);
  glScalef(view_.ViewScale, view_.ViewScale, view_.ViewScale);
}

// Rebuilds SceneList while drawing it: the clear goes into the list, so that
// every replay starts from a cleared frame.
void Scene::RedrawScene() {
  if (!surface_.ContextReady()) return;
  glNewList(SceneList, GL_COMPILE_AND_EXECUTE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Objekt();
  glEndList();
  surface_.SwapSurfaceBuffers();
}

// Draws the stored list under the current rotation and scale.
void Scene::ReplayScene() {
  if (!surface_.ContextReady()) return;
  LoadModelView();
  glCallList(SceneList);
  surface_.SwapSurfaceBuffers();
}

// Model-view from the view state, then a rebuilt frame.
void Scene::otoc() {
  if (!surface_.ContextReady()) return;
  LoadModelView();
  RedrawScene();
}

// Viewport over the whole surface, then the camera on the projection matrix.
void Scene::Pohled() {
  if (!surface_.ContextReady()) return;
  glViewport(0, 0, ViewportSize(surface_.SurfaceWidth()), ViewportSize(surface_.SurfaceHeight()));
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  kamera();
}

// Perspective and look-at, multiplied onto the current matrix. The camera
// sits on the projection, so lighting is evaluated in the sphere's own frame.
void Scene::kamera() {
  if (!surface_.ContextReady()) return;
  const double width = surface_.SurfaceWidth();
  const double height = surface_.SurfaceHeight();
  // A surface without height (or with a NaN one) has no aspect ratio; the
  // matrix stays as it is, the identity Pohled just loaded, and the frame
  // shows only the clear.
  if (!(height > 0 || height < 0)) return;
  gluPerspective(static_cast<double>(view_.FieldOfView), width / height, 1, 100000);
  gluLookAt(view_.EyeX, view_.EyeY, view_.EyeZ, view_.TargetX, view_.TargetY, view_.TargetZ, 0, 1,
            0);
}

// F3..F8: the preset, one rebuilt frame, then viewport and projection again.
void Scene::LightingRedraw(std::int16_t keyCode) {
  if (!surface_.ContextReady()) return;
  ApplyLightingPreset(keyCode);
  otoc();
  Pohled();
}

}  // namespace pano
