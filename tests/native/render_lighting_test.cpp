/*
 * Tests ApplyLightingPreset and Scene::LightingRedraw for the keys F3 to F8 on an offscreen
 * context. Each test draws the coordinate texture once unlit and keeps its centre pixel as the
 * reference, then compares GL state read back through glGetLightfv and glIsEnabled, or the centre
 * pixel after a preset's redraw. F4 to F8 switch lighting and both lights on, and F3 switches them
 * off. F8 also sets further state that F3 and F4 do not reset, so the order of presets within a
 * test matters.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "render/lighting.hpp"
#include "render/scene.hpp"
#include "render_gl_fixture.hpp"

namespace pano {
namespace {

using testing::CountingSurface;
using testing::DefaultView;
using testing::Rgba;
using Colour = std::array<GLfloat, 4>;

// Key codes as ApplyLightingPreset receives them; kF3 to kF8 are consecutive, so 113 and 120 sit
// just outside the range.
constexpr std::int16_t kF3 = 114, kF4 = 115, kF5 = 116, kF6 = 117, kF7 = 118, kF8 = 119;

Colour Light0(GLenum pname) {
  Colour c{};
  glGetLightfv(GL_LIGHT0, pname, c.data());
  return c;
}

// The state the presets touch, to tell whether anything changed.
struct LightingState {
  // The seven switches any preset may turn on; comparing the whole struct catches a change to any
  // of them or to light 0's colours and shininess.
  bool lighting, light0, light1, colourMaterial, normalize, lineSmooth, blend;
  Colour ambient, diffuse, specular;
  GLfloat shininess;
  bool operator==(const LightingState&) const = default;

  static LightingState Read() {
    LightingState s{};
    s.lighting = glIsEnabled(GL_LIGHTING);
    s.light0 = glIsEnabled(GL_LIGHT0);
    s.light1 = glIsEnabled(GL_LIGHT1);
    s.colourMaterial = glIsEnabled(GL_COLOR_MATERIAL);
    s.normalize = glIsEnabled(GL_NORMALIZE);
    s.lineSmooth = glIsEnabled(GL_LINE_SMOOTH);
    s.blend = glIsEnabled(GL_BLEND);
    s.ambient = Light0(GL_AMBIENT);
    s.diffuse = Light0(GL_DIFFUSE);
    s.specular = Light0(GL_SPECULAR);
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &s.shininess);
    return s;
  }
};

class LightingTest : public testing::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // Stops if the fixture failed fatally, so no texture or drawing is attempted without a current
    // context.
    if (HasFatalFailure()) return;
    BindCoordinateTexture();
    scene_.FullRedraw();
    // The centre pixel with lighting off, the reference that later colours are compared against.
    unlit_ = Centre();
  }
  Rgba After(std::int16_t key) {
    scene_.LightingRedraw(key);
    return Centre();
  }
  ViewState view_ = DefaultView();
  CountingSurface surface_;
  // Declared after view_ and surface_, so both exist before the Scene is built from them.
  Scene scene_{view_, surface_};
  Rgba unlit_{};
};

TEST_F(LightingTest, PresetsSetTheColoursOfLightZero) {
  struct Case {
    std::int16_t key;
    Colour ambient, diffuse, specular;
  };
  // Components that the presets do not give are 0: F7 is yellow, F8 adds no
  // ambient or diffuse light.
  const Case cases[] = {
      {kF4, {0, 11, 0, 0}, {0, 100, 0, 0}, {0, 0, 0, 0}},
      {kF5, {11, 0, 0, 0}, {100, 0, 0, 0}, {0, 0, 0, 0}},
      {kF6, {0, 0, 25, 5}, {0, 0, 100, 5}, {0, 0, 0, 5}},
      {kF7, {55, 255, 0, 0}, {1000, 1000, 0, 0}, {1000, 1000, 0, 0}},
      {kF8, {0, 0, 0, 0}, {0, 0, 0, 0}, {0.8f, 0, 0, 0}},
      {kF6, {0, 0, 25, 5}, {0, 0, 100, 5}, {0, 0, 0, 5}},  // again after F8
  };
  for (const Case& c : cases) {
    ApplyLightingPreset(c.key);
    EXPECT_EQ(Light0(GL_AMBIENT), c.ambient) << c.key;
    EXPECT_EQ(Light0(GL_DIFFUSE), c.diffuse) << c.key;
    EXPECT_EQ(Light0(GL_SPECULAR), c.specular) << c.key;
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING) && glIsEnabled(GL_LIGHT0) && glIsEnabled(GL_LIGHT1))
        << c.key;
    // F3 after each lit preset must turn all three switches off, whichever preset came before.
    ApplyLightingPreset(kF3);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING) || glIsEnabled(GL_LIGHT0) || glIsEnabled(GL_LIGHT1))
        << c.key;
    // F3 leaves the colours for the next lit preset to replace.
    EXPECT_EQ(Light0(GL_DIFFUSE), c.diffuse) << c.key;
  }
  // Light 1 keeps its black defaults, so switching it on adds nothing.
  Colour light1{};
  glGetLightfv(GL_LIGHT1, GL_DIFFUSE, light1.data());
  EXPECT_EQ(light1, (Colour{0, 0, 0, 1}));
}

TEST_F(LightingTest, OtherKeyCodesChangeNothing) {
  ApplyLightingPreset(kF6);
  const LightingState before = LightingState::Read();
  // Zero, the values on either side of the F3 to F8 range, negatives and the int16 maximum must
  // each leave every field as F6 set it.
  for (std::int16_t key : {0, 113, 120, 121, -1, -114, 32767, 370}) {
    ApplyLightingPreset(key);
    EXPECT_EQ(LightingState::Read(), before) << key;
  }
}

TEST_F(LightingTest, WeakLightSetsItsFurtherStateForGood) {
  // Each setting is first put at a value other than the one F8 sets, so the reads below show F8's
  // own writes; the back polygon mode serves as the control.
  glDisable(GL_TEXTURE_2D);
  glShadeModel(GL_SMOOTH);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  ApplyLightingPreset(kF8);

  GLint i = 0;
  glGetIntegerv(GL_COLOR_MATERIAL_FACE, &i);
  EXPECT_EQ(i, GL_FRONT_AND_BACK);
  glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &i);
  EXPECT_EQ(i, GL_AMBIENT_AND_DIFFUSE);
  glGetIntegerv(GL_BLEND_SRC, &i);
  EXPECT_EQ(i, GL_SRC_ALPHA);
  glGetIntegerv(GL_BLEND_DST, &i);
  EXPECT_EQ(i, GL_ONE_MINUS_SRC_ALPHA);
  glGetIntegerv(GL_SHADE_MODEL, &i);
  EXPECT_EQ(i, GL_FLAT);
  glGetIntegerv(GL_LINE_SMOOTH_HINT, &i);
  EXPECT_EQ(i, GL_DONT_CARE);
  std::array<GLint, 2> polygonMode{};
  glGetIntegerv(GL_POLYGON_MODE, polygonMode.data());
  EXPECT_EQ(polygonMode[0], GL_FILL);  // front
  EXPECT_EQ(polygonMode[1], GL_LINE);  // back untouched
  GLfloat f = 0;
  glGetFloatv(GL_LINE_WIDTH, &f);
  EXPECT_EQ(f, 0.5f);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  const LightingState lit = LightingState::Read();
  EXPECT_EQ(lit.shininess, 128.0f);

  // Neither F3 nor another preset takes any of it back.
  for (std::int16_t key : {kF3, kF4, kF3}) {
    ApplyLightingPreset(key);
    const LightingState s = LightingState::Read();
    EXPECT_TRUE(s.colourMaterial && s.normalize && s.lineSmooth && s.blend) << key;
    EXPECT_EQ(s.shininess, 128.0f) << key;
  }
}

TEST_F(LightingTest, F3BringsBackThePhotographsOwnColours) {
  // Blue is 128 in every texel, so this confirms the unlit centre shows the texture's own colour.
  ASSERT_EQ(unlit_.b, 128);
  const Rgba green = After(kF4);
  // Green light: red and blue keep only the weak global ambient share.
  EXPECT_EQ(green.g, unlit_.g);
  EXPECT_LT(green.r, unlit_.r / 10);
  EXPECT_LT(green.b, 128 / 10);
  EXPECT_EQ(After(kF3), unlit_);
  EXPECT_EQ(After(kF3), unlit_);  // F3 again: the same picture
}

TEST_F(LightingTest, F5AfterF6LeavesNoTraceOfBlueLight) {
  const Rgba redAlone = After(kF5);
  const Rgba blue = After(kF6);
  EXPECT_EQ(blue.b, 128);
  EXPECT_LT(blue.r, unlit_.r / 10);
  const Rgba red = After(kF5);
  // Equal to F5 applied first, so F6's blue and its fourth component leave nothing behind in light
  // 0.
  EXPECT_EQ(red, redAlone);
  EXPECT_LT(red.b, 128 / 10);
  EXPECT_EQ(red.r, unlit_.r);
  EXPECT_EQ(Light0(GL_AMBIENT), (Colour{11, 0, 0, 0}));
  EXPECT_EQ(Light0(GL_DIFFUSE), (Colour{100, 0, 0, 0}));
  EXPECT_EQ(Light0(GL_SPECULAR), (Colour{0, 0, 0, 0}));
}

TEST_F(LightingTest, F3AfterF8ShowsThePictureAsBefore) {
  const Rgba weak = After(kF8);
  // Only the global ambient light (0.2) on a white material.
  EXPECT_NEAR(weak.r, unlit_.r * 0.2, 2);
  EXPECT_NEAR(weak.b, 128 * 0.2, 2);
  EXPECT_EQ(weak.a, 255);
  // F8's blend, normalise and smooth-line switches stay on, as checked below, yet with lighting
  // off the picture still matches the unlit one exactly.
  EXPECT_EQ(After(kF3), unlit_);
  EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
  EXPECT_TRUE(glIsEnabled(GL_NORMALIZE));
  EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
}

// The list holds no lighting: replays and rebuilds draw with the last preset.
TEST_F(LightingTest, PresetOutlastsReplaysAndRebuilds) {
  const Rgba yellow = After(kF7);
  EXPECT_LT(yellow.b, 128 / 10);
  scene_.ReplayScene();
  EXPECT_EQ(Centre(), yellow);
  // A replay under a new rotation still uses the yellow light, and so does a full rebuild.
  view_.RotationX = 20;
  scene_.ReplayScene();
  EXPECT_LT(Centre().b, 128 / 10);
  scene_.FullRedraw();
  EXPECT_LT(Centre().b, 128 / 10);
}

}  // namespace
}  // namespace pano
