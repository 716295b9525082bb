// The textured sphere as a pure emission, so that tests can record it
// without OpenGL; Scene::Objekt runs it with the GL calls.
#pragma once

#include <cmath>

#include "render/gl.hpp"

namespace pano {

// An emitter takes the calls Objekt makes, in order:
//   begin(GLenum mode), color(r, g, b), texcoord(s, t), vertex(x, y, z), end().
// Angles, sines and products stay in double; each value is narrowed to float
// once, where GL's f-suffixed calls take it.
template <class Emitter>
void EmitSphere(Emitter& out) {
  // Slightly below the double nearest pi, which puts the poles about 1.3e-11
  // off the Y axis; the pictures were made against exactly this sphere.
  const double pi = 3.14159265358979;
  const double twoPi = 2 * pi;
  const double halfPi = pi / 2;
  const double n = 64;  // longitude segments
  const double r = 80;  // radius before the factor 100: 8000 units

  // The bound is 31.90..., so i runs 0..31: 32 strips, south to north.
  for (double i = 0; i <= n / 2 - twoPi / n; i += 1) {
    const double thetaLow = i * twoPi / n - halfPi;
    const double thetaHigh = (i + 1) * twoPi / n - halfPi;
    out.begin(GL_QUAD_STRIP);
    out.color(1.0f, 1.0f, 1.0f);
    for (double j = 0; j <= n; j += 1) {
      const double phi = j * twoPi / n;
      out.texcoord(static_cast<float>(j / 64), static_cast<float>(2 * (i + 1) / 64));
      out.vertex(static_cast<float>(100 * (r * (std::cos(thetaHigh) * std::cos(phi)))),
                 static_cast<float>(100 * (r * std::sin(thetaHigh))),
                 static_cast<float>(100 * (r * (std::cos(thetaHigh) * std::sin(phi)))));
      out.texcoord(static_cast<float>(j / 64), static_cast<float>(2 * i / 64));
      out.vertex(static_cast<float>(100 * (r * (std::cos(thetaLow) * std::cos(phi)))),
                 static_cast<float>(100 * (r * std::sin(thetaLow))),
                 static_cast<float>(100 * (r * (std::cos(thetaLow) * std::sin(phi)))));
    }
    out.end();
  }
}

}  // namespace pano
