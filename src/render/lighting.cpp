#include "render/lighting.hpp"

#include "render/gl.hpp"

namespace pano {
namespace {

constexpr std::int16_t kF3 = 114, kF4 = 115, kF5 = 116, kF6 = 117, kF7 = 118, kF8 = 119;

// Hands one colour of light 0 to GL, taken from LightValues starting at
// cell `first`. The presets of F7 and F8 start past cell 0, so their colours
// lack components the array does not hold; those are 0, which makes F7's
// light yellow and leaves F8 without ambient or diffuse light.
void SetLight0Colour(GLenum pname, const float (&LightValues)[4], int first) {
  float colour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  for (int k = first; k < 4; ++k) colour[k - first] = LightValues[k];
  glLightfv(GL_LIGHT0, pname, colour);
}

// F8's further state. No preset undoes it; F3 turns off only the lighting.
void SetWeakLightState() {
  glEnable(GL_COLOR_MATERIAL);
  // The sphere's white becomes the material colour of both faces.
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  const float shininess[1] = {128.0f};
  glMaterialfv(GL_FRONT, GL_SHININESS, shininess);
  glEnable(GL_TEXTURE_2D);
  glPolygonMode(GL_FRONT, GL_FILL);
  glShadeModel(GL_FLAT);
  glEnable(GL_NORMALIZE);
  glEnable(GL_LINE_SMOOTH);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glHint(GL_LINE_SMOOTH_HINT, GL_DONT_CARE);
  glLineWidth(0.5f);
}

}  // namespace

void ApplyLightingPreset(std::int16_t keyCode) {
  if (keyCode < kF3 || keyCode > kF8) return;
  float LightValues[4] = {0.0f, 0.0f, 0.0f, 0.0f};

  if (keyCode == kF3) {
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHT1);
    return;
  }
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  // Light 1 keeps its black defaults: switching it on adds no light.
  glEnable(GL_LIGHT1);

  switch (keyCode) {
    case kF4:  // green
    case kF5:  // red
    {
      const int cell = keyCode == kF4 ? 1 : 0;
      LightValues[cell] = 11;
      SetLight0Colour(GL_AMBIENT, LightValues, 0);
      LightValues[cell] = 100;
      SetLight0Colour(GL_DIFFUSE, LightValues, 0);
      LightValues[cell] = 0;
      SetLight0Colour(GL_SPECULAR, LightValues, 0);
      break;
    }
    case kF6:  // blue; its alpha 5 stays in all three colours
      LightValues[2] = 25;
      LightValues[3] = 5;
      SetLight0Colour(GL_AMBIENT, LightValues, 0);
      LightValues[2] = 100;
      SetLight0Colour(GL_DIFFUSE, LightValues, 0);
      LightValues[2] = 0;
      SetLight0Colour(GL_SPECULAR, LightValues, 0);
      break;
    case kF7:  // red and green: yellow
      LightValues[2] = 55;
      LightValues[3] = 255;
      SetLight0Colour(GL_AMBIENT, LightValues, 2);
      for (float& v : LightValues) v = 1000;
      SetLight0Colour(GL_DIFFUSE, LightValues, 2);
      SetLight0Colour(GL_SPECULAR, LightValues, 2);
      break;
    case kF8:  // a weak light: only the global ambient light shows
      LightValues[2] = 0.8f;
      LightValues[3] = 0;
      SetLight0Colour(GL_AMBIENT, LightValues, 3);
      SetLight0Colour(GL_DIFFUSE, LightValues, 3);
      SetLight0Colour(GL_SPECULAR, LightValues, 2);
      SetWeakLightState();
      break;
    default:
      break;
  }
}

}  // namespace pano
