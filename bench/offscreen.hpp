// An offscreen context like the one the viewer sets up, for the benchmarks
// that draw.
#pragma once

#include <GL/osmesa.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "render/gl.hpp"
#include "render/initial_state.hpp"

namespace bench {

// An offscreen 1024 x 768 RGBA context with the state the viewer's GL set-up
// leaves, current for the object's lifetime.
class OffscreenContext {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 768;

  OffscreenContext() {
    context_ = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
    buffer_.assign(static_cast<std::size_t>(kWidth) * kHeight * 4, 0);
    if (context_ == nullptr ||
        !OSMesaMakeCurrent(context_, buffer_.data(), GL_UNSIGNED_BYTE, kWidth, kHeight)) {
      std::fprintf(stderr, "no OSMesa context\n");
      std::exit(2);
    }
    pano::SetInitialGlState();
    // The driver sets itself up lazily; one finished clear makes the context
    // as ready as the viewer's is before its texture loads.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
  }
  ~OffscreenContext() { OSMesaDestroyContext(context_); }
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

 private:
  OSMesaContext context_ = nullptr;
  std::vector<std::uint8_t> buffer_;
};

}  // namespace bench
