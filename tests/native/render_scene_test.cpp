#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "render/scene.hpp"
#include "render_gl_fixture.hpp"

namespace pano {
namespace {

using testing::CountingSurface;
using testing::DefaultView;
using testing::Rgba;

// Counts the primitives the rasteriser receives while a drawing step runs, so
// that a test sees how many spheres a sequence draws.
class PrimitiveCounter {
 public:
  PrimitiveCounter() {
    gen_ = reinterpret_cast<PFNGLGENQUERIESPROC>(OSMesaGetProcAddress("glGenQueries"));
    begin_ = reinterpret_cast<PFNGLBEGINQUERYPROC>(OSMesaGetProcAddress("glBeginQuery"));
    end_ = reinterpret_cast<PFNGLENDQUERYPROC>(OSMesaGetProcAddress("glEndQuery"));
    get_ =
        reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(OSMesaGetProcAddress("glGetQueryObjectuiv"));
    del_ = reinterpret_cast<PFNGLDELETEQUERIESPROC>(OSMesaGetProcAddress("glDeleteQueries"));
  }
  bool Available() const { return gen_ && begin_ && end_ && get_ && del_; }

  template <class Step>
  GLuint Count(Step step) {
    GLuint query = 0;
    gen_(1, &query);
    begin_(GL_PRIMITIVES_GENERATED, query);
    step();
    end_(GL_PRIMITIVES_GENERATED);
    GLuint count = 0;
    get_(query, GL_QUERY_RESULT, &count);
    del_(1, &query);
    return count;
  }

 private:
  PFNGLGENQUERIESPROC gen_ = nullptr;
  PFNGLBEGINQUERYPROC begin_ = nullptr;
  PFNGLENDQUERYPROC end_ = nullptr;
  PFNGLGETQUERYOBJECTUIVPROC get_ = nullptr;
  PFNGLDELETEQUERIESPROC del_ = nullptr;
};

std::array<GLint, 4> Viewport() {
  std::array<GLint, 4> v{};
  glGetIntegerv(GL_VIEWPORT, v.data());
  return v;
}

std::array<GLdouble, 16> Matrix(GLenum which) {
  std::array<GLdouble, 16> m{};
  glGetDoublev(which, m.data());
  return m;
}

constexpr std::array<GLdouble, 16> kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

class SceneTest : public testing::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (HasFatalFailure()) return;
    BindCoordinateTexture();
  }
  ViewState view_ = DefaultView();
  CountingSurface surface_;
  Scene scene_{view_, surface_};
};

// The centre of the surface looks along -Z of the turned sphere: longitude
// 270 + RotationY, latitude -RotationX, whatever the scale and field of view.
TEST_F(SceneTest, CentreShowsTheTextureCoordinateOfTheViewDirection) {
  struct Case {
    float rotationX, rotationY, scale;
    int fieldOfView;
    double s, t;  // s < 0: the seam, where s is 0 or 1
  };
  const Case cases[] = {
      {0, 0, 0.6f, 100, 0.75, 0.5},
      {0, 90, 0.6f, 100, -1, 0.5},
      {20, 0, 0.6f, 100, 0.75, 0.3889},
      {0, -90, 0.6f, 100, 0.5, 0.5},
      {0, 180, 0.6f, 100, 0.25, 0.5},
      {-45, 45, 0.6f, 100, 0.875, 0.75},
      {60, -120, 0.6f, 100, 0.41667, 1.0 / 6},
      {0, 0, kMinViewScale, 60, 0.75, 0.5},
      {0, 0, kMaxViewScale, 120, 0.75, 0.5},
      {10, 30, kMaxViewScale, 60, 0.83333, 0.44444},
  };
  const double tolerance = 2.0 / 256;  // a couple of texels
  for (const Case& c : cases) {
    view_.RotationX = c.rotationX;
    view_.RotationY = c.rotationY;
    view_.ViewScale = c.scale;
    view_.FieldOfView = c.fieldOfView;
    scene_.FullRedraw();
    const Rgba centre = Centre();
    SCOPED_TRACE(::testing::Message() << "rotation " << c.rotationX << ", " << c.rotationY
                                      << " scale " << c.scale << " fov " << c.fieldOfView);
    if (c.s < 0) {
      EXPECT_LT(std::min(S(centre), 1 - S(centre)), tolerance) << S(centre);
    } else {
      EXPECT_NEAR(S(centre), c.s, tolerance);
    }
    EXPECT_NEAR(T(centre), c.t, tolerance);
    EXPECT_EQ(centre.b, 128);  // unlit: the texture's own colour
  }
}

// s grows to the right and t upward: the photograph is neither mirrored nor
// upside down.
TEST_F(SceneTest, PanoramaIsUprightAndNotMirrored) {
  scene_.FullRedraw();
  const Rgba centre = Centre();
  EXPECT_GT(S(Pixel(kWidth / 2 + 200, kHeight / 2)), S(centre) + 0.02);
  EXPECT_LT(S(Pixel(kWidth / 2 - 200, kHeight / 2)), S(centre) - 0.02);
  EXPECT_GT(T(Pixel(kWidth / 2, kHeight / 2 + 200)), T(centre) + 0.02);
  EXPECT_LT(T(Pixel(kWidth / 2, kHeight / 2 - 200)), T(centre) - 0.02);
}

// A full redraw presents two frames: the first under the new rotation but the
// old projection (the identity at first: only the clear shows), the second
// under the new projection as well.
TEST_F(SceneTest, FullRedrawPresentsTwoFramesAndDrawsTheSphereTwice) {
  std::vector<Rgba> frames;
  surface_.onSwap = [&] { frames.push_back(Centre()); };
  scene_.FullRedraw();
  EXPECT_EQ(surface_.swaps, 2);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[0], kBlack);
  EXPECT_NEAR(S(frames[1]), 0.75, 2.0 / 256);

  // The next one: new rotation, still the projection of the previous step.
  frames.clear();
  view_.RotationY = 90;
  view_.FieldOfView = 60;
  scene_.FullRedraw();
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_LT(std::min(S(frames[0]), 1 - S(frames[0])), 2.0 / 256);
  EXPECT_EQ(frames[0], frames[1]);  // the centre does not depend on the field of view

  PrimitiveCounter counter;
  ASSERT_TRUE(counter.Available());
  const GLuint one = counter.Count([&] { scene_.RedrawScene(); });
  EXPECT_GT(one, 0u);
  EXPECT_EQ(counter.Count([&] { scene_.FullRedraw(); }), 2 * one);
  EXPECT_EQ(counter.Count([&] { scene_.ReplayScene(); }), one);
  EXPECT_TRUE(glIsList(Scene::SceneList));
}

// The clear lives inside SceneList: a replay clears colour and depth although
// it issues no clear of its own, and before any rebuild it draws nothing.
TEST_F(SceneTest, ReplayClearsOnlyThroughTheList) {
  PrimitiveCounter counter;
  ASSERT_TRUE(counter.Available());
  scene_.Pohled();

  Scribble();
  EXPECT_EQ(counter.Count([&] { scene_.ReplayScene(); }), 0u);
  EXPECT_EQ(surface_.swaps, 1);
  EXPECT_EQ(Centre(), kMagenta);  // no sphere, and no clear either
  EXPECT_FALSE(glIsList(Scene::SceneList));

  scene_.otoc();
  const Rgba drawn = Centre();
  // Depth 0 everywhere: only a clear inside the list lets the sphere through.
  Scribble(0.0f);
  surface_.swaps = 0;
  scene_.ReplayScene();
  EXPECT_EQ(surface_.swaps, 1);
  EXPECT_EQ(Centre(), drawn);
  EXPECT_EQ(Pixel(0, 0).b, 128);  // the corners too: the whole frame is the sphere

  // The replay takes the rotation of its own time.
  view_.RotationX = 20;
  scene_.ReplayScene();
  EXPECT_NEAR(T(Centre()), 0.3889, 2.0 / 256);
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
}

// Replays turn and scale the sphere exactly as a rebuild does.
TEST_F(SceneTest, ReplayLoadsTheSameModelViewAsOtoc) {
  scene_.FullRedraw();
  struct Case {
    float rotationX, rotationY, scale;
  };
  for (const Case c : {Case{-45, 45, 0.6f}, {12.5f, -33, 2.5f}, {80, 170, kMinViewScale}}) {
    SCOPED_TRACE(::testing::Message() << c.rotationX << ", " << c.rotationY << " x " << c.scale);
    view_.RotationX = c.rotationX;
    view_.RotationY = c.rotationY;
    view_.ViewScale = c.scale;
    scene_.otoc();
    const auto rebuilt = Matrix(GL_MODELVIEW_MATRIX);
    const Rgba rebuiltCentre = Centre();
    glMatrixMode(GL_PROJECTION);  // the replay selects the model-view itself
    scene_.ReplayScene();
    EXPECT_EQ(Matrix(GL_MODELVIEW_MATRIX), rebuilt);
    EXPECT_EQ(Centre(), rebuiltCentre);
  }
}

TEST_F(SceneTest, ViewportIsTheSurfaceRoundedHalfToEven) {
  struct Case {
    double width, height;
    GLint w, h;
  };
  const Case cases[] = {
      {1024, 768, 1024, 768}, {1022.5, 767.5, 1022, 768}, {682.5, 13.5, 682, 14},
      {0.4, 0.6, 0, 1},       {1.5, 2.5, 2, 2},
  };
  for (const Case& c : cases) {
    surface_.width = c.width;
    surface_.height = c.height;
    scene_.Pohled();
    EXPECT_EQ(Viewport(), (std::array<GLint, 4>{0, 0, c.w, c.h})) << c.width << " x " << c.height;
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_PROJECTION);
  }
}

// The projection is exactly perspective then look-at, with the unrounded
// aspect ratio; the model-view holds rotations and scale only.
TEST_F(SceneTest, MatricesFollowTheViewState) {
  surface_.width = 1022.5;
  surface_.height = 767.5;
  view_ = {.RotationX = 12.5f,
           .RotationY = -33,
           .ViewScale = 2.5f,
           .FieldOfView = 72,
           .EyeX = 1,
           .EyeY = 2,
           .EyeZ = 18,
           .TargetX = 0.5f};
  scene_.FullRedraw();

  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  gluPerspective(72, 1022.5 / 767.5, 1, 100000);
  gluLookAt(1, 2, 18, 0.5, 0, 0, 0, 1, 0);
  const auto expectedProjection = Matrix(GL_MODELVIEW_MATRIX);
  glLoadIdentity();
  glRotatef(12.5f, 1, 0, 0);
  glRotatef(-33, 0, 1, 0);
  glScalef(2.5f, 2.5f, 2.5f);
  const auto expectedModelView = Matrix(GL_MODELVIEW_MATRIX);
  glPopMatrix();

  const auto projection = Matrix(GL_PROJECTION_MATRIX);
  const auto modelView = Matrix(GL_MODELVIEW_MATRIX);
  for (int k = 0; k < 16; ++k) {
    EXPECT_NEAR(projection[k], expectedProjection[k], 1e-9) << k;
    EXPECT_NEAR(modelView[k], expectedModelView[k], 1e-6) << k;
  }
}

// A surface without height has no aspect ratio: the projection stays the
// identity and the frames show only the clear.
TEST_F(SceneTest, SurfaceWithoutHeightLeavesTheIdentityProjection) {
  surface_.width = 800;
  surface_.height = 0;
  std::vector<Rgba> frames;
  surface_.onSwap = [&] { frames.push_back(Pixel(400, 300)); };
  scene_.FullRedraw();
  EXPECT_EQ(surface_.swaps, 2);
  EXPECT_EQ(frames, (std::vector<Rgba>{kBlack, kBlack}));
  EXPECT_EQ(Matrix(GL_PROJECTION_MATRIX), kIdentity);
  EXPECT_EQ(Viewport(), (std::array<GLint, 4>{0, 0, 800, 0}));

  // And it recovers once the surface has a size again.
  surface_.height = 600;
  scene_.FullRedraw();
  EXPECT_NE(Matrix(GL_PROJECTION_MATRIX), kIdentity);
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_NEAR(S(frames[3]), 0.75, 2.0 / 256);
}

// Before the context is current (a resize while the viewer loads), no
// operation draws, presents or changes any state.
TEST_F(SceneTest, WithoutAContextNothingHappens) {
  scene_.FullRedraw();
  const auto viewport = Viewport();
  const auto projection = Matrix(GL_PROJECTION_MATRIX);
  const auto modelView = Matrix(GL_MODELVIEW_MATRIX);
  surface_.swaps = 0;
  Scribble();

  surface_.ready = false;
  surface_.width = 300;
  surface_.height = 200;
  view_.RotationX = 45;
  view_.FieldOfView = 60;
  glMatrixMode(GL_TEXTURE);
  scene_.Objekt();
  scene_.RedrawScene();
  scene_.ReplayScene();
  scene_.otoc();
  scene_.Pohled();
  scene_.kamera();
  scene_.FullRedraw();
  scene_.LightingRedraw(115);

  EXPECT_EQ(surface_.swaps, 0);
  glFinish();
  EXPECT_EQ(Centre(), kMagenta);
  EXPECT_EQ(Viewport(), viewport);
  EXPECT_EQ(Matrix(GL_PROJECTION_MATRIX), projection);
  EXPECT_EQ(Matrix(GL_MODELVIEW_MATRIX), modelView);
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_TEXTURE);
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
}

// F3..F8: one frame under the new lighting, then viewport and projection are
// set again from the same values.
TEST_F(SceneTest, LightingRedrawPresentsOneFrameAndKeepsTheCamera) {
  surface_.width = 1022.5;
  surface_.height = 767.5;
  scene_.FullRedraw();
  const auto viewport = Viewport();
  const auto projection = Matrix(GL_PROJECTION_MATRIX);
  surface_.swaps = 0;
  scene_.LightingRedraw(116);
  EXPECT_EQ(surface_.swaps, 1);
  EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
  EXPECT_EQ(Viewport(), viewport);
  EXPECT_EQ(Matrix(GL_PROJECTION_MATRIX), projection);
}

}  // namespace
}  // namespace pano
