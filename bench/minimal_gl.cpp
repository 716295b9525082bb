// The least a Windows GL program does before its first frame: one full-screen
// window, a pixel format, a current context, one clear and one swap. It then
// shows that frame until it is killed. The reference for the saver's start-up.
// Cross-built: x86_64-w64-mingw32-g++-posix -static -mwindows minimal_gl.cpp
//              -lopengl32 -lgdi32 -luser32
#include "gl_window.hpp"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  HDC dc = bench::OpenGlWindow(instance, "MinimalGl");
  if (dc == nullptr) return 1;
  // Grey, so that a watcher of the screen can tell the frame from the black
  // of an empty display.
  glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SwapBuffers(dc);
  return bench::RunMessageLoop();
}
