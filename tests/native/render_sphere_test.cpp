#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "render/sphere.hpp"

namespace pano {
namespace {

struct Vertex {
  float x, y, z;  // position
  float s, t;     // the texture coordinate issued right before it
};

// Records what the sphere emits, in order: one letter per call, and the
// vertices with their texture coordinates.
struct Recorder {
  std::string calls;
  std::vector<GLenum> modes;
  std::vector<Vertex> vertices;
  float s = -1, t = -1;
  bool colourWhite = true;

  void begin(GLenum mode) {
    calls += 'B';
    modes.push_back(mode);
  }
  void color(float r, float g, float b) {
    calls += 'C';
    colourWhite = colourWhite && r == 1.0f && g == 1.0f && b == 1.0f;
  }
  void texcoord(float ss, float tt) {
    calls += 'T';
    s = ss;
    t = tt;
  }
  void vertex(float x, float y, float z) {
    calls += 'V';
    vertices.push_back({x, y, z, s, t});
  }
  void end() { calls += 'E'; }
};

constexpr int kStrips = 32;
constexpr int kPerStrip = 130;  // 65 pairs: upper ring, then lower ring

class SphereEmission : public ::testing::Test {
 protected:
  void SetUp() override { EmitSphere(rec_); }
  // Column j of strip i; upper ring or lower ring.
  const Vertex& At(int strip, int column, bool upper) const {
    return rec_
        .vertices[static_cast<std::size_t>(strip * kPerStrip + column * 2 + (upper ? 0 : 1))];
  }
  Recorder rec_;
};

TEST_F(SphereEmission, ThirtyTwoWhiteQuadStripsOf130TexturedVertices) {
  std::string strip = "BC";
  for (int v = 0; v < kPerStrip; ++v) strip += "TV";
  strip += 'E';
  std::string expected;
  for (int i = 0; i < kStrips; ++i) expected += strip;
  EXPECT_EQ(rec_.calls, expected);  // no other call, in exactly this order

  ASSERT_EQ(rec_.modes.size(), 32u);
  for (GLenum mode : rec_.modes) EXPECT_EQ(mode, static_cast<GLenum>(GL_QUAD_STRIP));
  EXPECT_TRUE(rec_.colourWhite);
  EXPECT_EQ(rec_.vertices.size(), 4160u);
}

TEST_F(SphereEmission, EveryVertexLiesOnTheSphereWithItsRingAndColumnCoordinate) {
  for (int i = 0; i < kStrips; ++i) {
    for (int j = 0; j <= 64; ++j) {
      for (bool upper : {true, false}) {
        const Vertex& v = At(i, j, upper);
        const int ring = upper ? i + 1 : i;
        // All texture coordinates are exact in single precision.
        EXPECT_EQ(v.s, static_cast<float>(j) / 64) << i << ' ' << j;
        EXPECT_EQ(v.t, static_cast<float>(ring) / 32) << i << ' ' << j;
        const double radius = std::sqrt(double{v.x} * v.x + double{v.y} * v.y + double{v.z} * v.z);
        EXPECT_NEAR(radius, 8000.0, 0.01) << i << ' ' << j;
        // Latitude from the ring: south pole at ring 0.
        const double latitude = std::asin(v.y / 8000.0) * 180 / std::numbers::pi;
        EXPECT_NEAR(latitude, ring * 5.625 - 90, 1e-3) << i << ' ' << j;
      }
    }
  }
}

TEST_F(SphereEmission, SampleVerticesAtThePolesEquatorAndSeam) {
  struct Case {
    const char* what;
    int strip, column;
    bool upper;
    float x, y, z, s, t;
  };
  const Case cases[] = {
      {"first vertex", 0, 0, true, 784.1371f, -7961.478f, 0, 0, 0.03125f},
      {"south pole", 0, 0, false, 0, -8000, 0, 0, 0},
      {"equator column 0, strip 15", 15, 0, true, 8000, 0, 0, 0, 0.5f},
      {"equator column 0, strip 16", 16, 0, false, 8000, 0, 0, 0, 0.5f},
      {"equator column 16", 15, 16, true, 0, 0, 8000, 0.25f, 0.5f},
      {"equator column 48", 16, 48, false, 0, 0, -8000, 0.75f, 0.5f},
      {"north pole", 31, 0, true, 0, 8000, 0, 0, 1},
      {"last vertex", 31, 64, false, 784.1371f, 7961.478f, 0, 1, 0.96875f},
  };
  for (const Case& c : cases) {
    const Vertex& v = At(c.strip, c.column, c.upper);
    EXPECT_NEAR(v.x, c.x, 2e-3) << c.what;
    EXPECT_NEAR(v.y, c.y, 2e-3) << c.what;
    EXPECT_NEAR(v.z, c.z, 2e-3) << c.what;
    EXPECT_EQ(v.s, c.s) << c.what;
    EXPECT_EQ(v.t, c.t) << c.what;
  }
  // The pi literal sits below pi: the poles are about 1.3e-11 off the axis,
  // and their y is exactly -8000 and +8000.
  const Vertex& south = At(0, 0, false);
  EXPECT_GT(south.x, 1.0e-11f);
  EXPECT_LT(south.x, 1.6e-11f);
  EXPECT_EQ(south.y, -8000.0f);
  EXPECT_EQ(At(31, 0, true).y, 8000.0f);
}

TEST_F(SphereEmission, PoleRingsCollapseAndEveryStripClosesOnItself) {
  for (int j = 0; j <= 64; ++j) {
    EXPECT_EQ(At(0, j, false).y, -8000.0f);
    EXPECT_NEAR(std::hypot(At(0, j, false).x, At(0, j, false).z), 0.0, 1e-9);
    EXPECT_EQ(At(31, j, true).y, 8000.0f);
    EXPECT_EQ(At(31, j, true).t, 1.0f);
    EXPECT_EQ(At(31, j, false).t, 0.96875f);
  }
  for (int i = 0; i < kStrips; ++i) {
    for (bool upper : {true, false}) {
      const Vertex& first = At(i, 0, upper);
      const Vertex& last = At(i, 64, upper);
      EXPECT_NEAR(last.x, first.x, 2e-3) << i;
      EXPECT_NEAR(last.y, first.y, 2e-3) << i;
      EXPECT_NEAR(last.z, first.z, 2e-3) << i;
      EXPECT_EQ(first.s, 0.0f);
      EXPECT_EQ(last.s, 1.0f);
      EXPECT_EQ(last.t, first.t);
    }
  }
}

// Seen from the centre, every quad runs counter-clockwise (its inside is the
// front face), and longitude grows toward +Z.
TEST_F(SphereEmission, QuadsFaceTheCentre) {
  for (int i = 1; i < kStrips - 1; ++i) {  // the pole strips have degenerate corners
    for (int j = 0; j < 64; ++j) {
      const Vertex& a = At(i, j, true);
      const Vertex& b = At(i, j, false);
      const Vertex& c = At(i, j + 1, false);
      const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
      const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
      const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
      // Facing the viewer at the centre: the normal points back toward it.
      EXPECT_GT(-(nx * a.x + ny * a.y + nz * a.z), 0.0) << i << ' ' << j;
    }
  }
  EXPECT_GT(At(16, 1, false).z, 0.0f);
}

}  // namespace
}  // namespace pano
