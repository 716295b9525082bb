/*
 * Ties an OpenGL context to a window: Attach fetches the device context, Create makes the context
 * on it, MakeCurrent binds both, Swap presents, and Release undoes everything; each failure is
 * traced with the system's last error.
 */
#include "render/wgl_context_win32.hpp"

#include "forms/util_win32.hpp"

namespace pano {

HDC WglContext::Attach(HWND surface) {
  // Releasing first means a second Attach gives back the earlier context and device context.
  Release();
  surface_ = surface;
  dc_ = GetDC(surface);
  if (!dc_) forms::TraceLastError("GetDC(drawing surface)");
  return dc_;
}

bool WglContext::Create() {
  context_ = wglCreateContext(dc_);
  if (!context_) forms::TraceLastError("wglCreateContext");
  return context_ != nullptr;
}

bool WglContext::MakeCurrent() {
  if (!context_) return false;  // its failure is traced already
  current_ = wglMakeCurrent(dc_, context_) != FALSE;
  if (!current_) forms::TraceLastError("wglMakeCurrent");
  return current_;
}

void WglContext::Swap() const {
  if (dc_) SwapBuffers(dc_);
}

void WglContext::Release() {
  if (context_) {
    // Unbinds only when this thread has this context current; another current context stays.
    if (wglGetCurrentContext() == context_) wglMakeCurrent(nullptr, nullptr);
    if (!wglDeleteContext(context_)) forms::TraceLastError("wglDeleteContext");
  }
  if (dc_) ReleaseDC(surface_, dc_);
  surface_ = nullptr;
  dc_ = nullptr;
  context_ = nullptr;
  current_ = false;
}

}  // namespace pano
