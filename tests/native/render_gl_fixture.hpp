// An offscreen OpenGL context for the renderer's tests, with the GL state the
// viewer's set-up leaves, a drawing surface that counts its frames, and a
// texture whose colours tell the texture coordinate they came from.
#pragma once

#include <GL/osmesa.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "render/gl.hpp"
#include "render/initial_state.hpp"
#include "render/scene.hpp"
#include "render/view_state.hpp"

namespace pano::testing {

// Picture1 as the scene sees it. Every frame it presents is finished, so its
// pixels can be read at once.
class CountingSurface : public DrawingSurface {
 public:
  double SurfaceWidth() const override { return width; }
  double SurfaceHeight() const override { return height; }
  void SwapSurfaceBuffers() override {
    ++swaps;
    glFinish();
    if (onSwap) onSwap();
  }
  bool ContextReady() const override { return ready; }

  double width = 1024;
  double height = 768;
  bool ready = true;
  int swaps = 0;
  std::function<void()> onSwap;
};

struct Rgba {
  int r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

inline void PrintTo(const Rgba& c, std::ostream* os) {
  *os << '(' << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

// The view state as the viewer holds it after its load.
inline ViewState DefaultView() {
  ViewState view;
  SetInitialCamera(view);
  SetInitialOrientation(view);
  return view;
}

class GlTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;

  void SetUp() override {
    context_ = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
    ASSERT_NE(context_, nullptr);
    buffer_.assign(static_cast<std::size_t>(kWidth) * kHeight * 4, 0);
    ASSERT_TRUE(OSMesaMakeCurrent(context_, buffer_.data(), GL_UNSIGNED_BYTE, kWidth, kHeight));
    SetInitialGlState();
  }

  void TearDown() override {
    if (context_ != nullptr) {
      EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
      OSMesaDestroyContext(context_);
    }
  }

  // A 256 x 256 texture: red = s x 256, green = t x 256 (texel units), blue
  // 128. Nearest filtering, so that the seam shows one side or the other.
  GLuint BindCoordinateTexture() {
    std::vector<std::uint8_t> texels(256 * 256 * 3);
    for (int t = 0; t < 256; ++t) {
      for (int s = 0; s < 256; ++s) {
        std::uint8_t* p = &texels[static_cast<std::size_t>(t * 256 + s) * 3];
        p[0] = static_cast<std::uint8_t>(s);
        p[1] = static_cast<std::uint8_t>(t);
        p[2] = 128;
      }
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, 256, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    return name;
  }

  static Rgba Pixel(int x, int y) {
    std::array<std::uint8_t, 4> p{};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return {p[0], p[1], p[2], p[3]};
  }
  static Rgba Centre() { return Pixel(kWidth / 2, kHeight / 2); }

  // The texture coordinate a pixel shows under the coordinate texture.
  static double S(const Rgba& c) { return (c.r + 0.5) / 256; }
  static double T(const Rgba& c) { return (c.g + 0.5) / 256; }

  // Fills colour and depth with values no frame of the scene leaves, then
  // puts the clear values it found back.
  static void Scribble(float depth = 1.0f) {
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(1, 0, 1, 1);
    glClearDepth(depth);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPopAttrib();
  }
  static constexpr Rgba kMagenta{255, 0, 255, 255};
  static constexpr Rgba kBlack{0, 0, 0, 255};

  OSMesaContext context_ = nullptr;
  std::vector<std::uint8_t> buffer_;
};

}  // namespace pano::testing
