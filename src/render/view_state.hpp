// The view state shared by the renderer and the controls.
#pragma once

#include <cstdint>

// Every step of the view state is made in double and rounded to single as it
// is stored. x87 arithmetic keeps more precision until then and rounds some
// steps differently, so a 32-bit x86 build must do its arithmetic in SSE2.
#if defined(_MSC_VER) ? defined(_M_IX86) && _M_IX86_FP < 2 \
                      : defined(__i386__) && !defined(__SSE2_MATH__)
#error "x86 builds need SSE2 arithmetic: -msse2 -mfpmath=sse (GCC) or /arch:SSE2 (MSVC)"
#endif

namespace pano {

struct ViewState {
  float RotationX = 0.0f;        // degrees, unbounded
  float RotationY = 0.0f;        // degrees, unbounded
  float RotationZ = 0.0f;        // degrees, always 0
  float ViewScale = 0.0f;        // uniform scale of the sphere; 0.6 after GL set-up
  std::int32_t FieldOfView = 0;  // degrees, kept within 60..120 by the controls
  float EyeX = 0.0f, EyeY = 0.0f, EyeZ = 0.0f;
  float TargetX = 0.0f, TargetY = 0.0f, TargetZ = 0.0f;
  float LastCursorX = 0.0f, LastCursorY = 0.0f;  // pixels, mouse-look only
  std::int32_t TourTick = 0;                     // delivered Timer1 ticks since the last input
};

// Bounds of ViewScale as single-precision values (bits 0x3B525EDD, 0x411FFFF6).
inline constexpr float kMinViewScale = 0.00321f;
inline constexpr float kMaxViewScale = 9.99999f;

}  // namespace pano
