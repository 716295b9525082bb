// The owner of the drawing surface's OpenGL context: the surface's device
// context, fetched once, and the rendering context made on it.
#pragma once

#include <windows.h>

namespace pano {

class WglContext {
 public:
  WglContext() = default;
  WglContext(const WglContext&) = delete;
  WglContext& operator=(const WglContext&) = delete;
  ~WglContext() { Release(); }

  // Fetches the surface's device context. The surface's class keeps one
  // private device context for the window's life (CS_OWNDC), so every later
  // step and every swap goes through this one.
  HDC Attach(HWND surface);
  HDC dc() const { return dc_; }

  // wglCreateContext on the device context; false, traced, on failure.
  bool Create();
  // wglMakeCurrent with the device context and the context; false, traced,
  // when there is no context or it cannot be made current.
  bool MakeCurrent();
  // True from a successful MakeCurrent until Release: only then may GL run.
  bool Current() const { return current_; }
  HGLRC handle() const { return context_; }

  // SwapBuffers on the stored device context; its result is ignored.
  void Swap() const;

  // Leaves no context current, deletes the context and gives the device
  // context back. Safe to call at any time, and more than once.
  void Release();

 private:
  HWND surface_ = nullptr;
  HDC dc_ = nullptr;
  HGLRC context_ = nullptr;
  bool current_ = false;
};

}  // namespace pano
