// The least a Windows program does to show the panorama: the minimal GL
// program (minimal_gl.cpp) plus one decode of the embedded 2048 JPEG, one
// upload and one textured frame. The floor for the saver's start-up. It
// decodes with stb_image, as the saver does: no libjpeg-turbo is built for
// Windows here, and stb_image (with SSE2) decodes faster under Wine than the
// platform's own decoder there.
// Cross-built by bench/run.sh, with the picture as resource PANORAMA.
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "gl_window.hpp"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  HDC dc = bench::OpenGlWindow(instance, "FloorGl");
  if (dc == nullptr) return 1;

  HRSRC info = FindResourceA(instance, "PANORAMA", MAKEINTRESOURCEA(10));  // RT_RCDATA
  HGLOBAL handle = info ? LoadResource(instance, info) : nullptr;
  const auto* jpeg = static_cast<const stbi_uc*>(handle ? LockResource(handle) : nullptr);
  if (jpeg == nullptr) return 1;
  int width = 0, height = 0, channels = 0;
  stbi_uc* rgb = stbi_load_from_memory(jpeg, static_cast<int>(SizeofResource(instance, info)),
                                       &width, &height, &channels, 3);
  if (rgb == nullptr) return 1;
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, 3, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  stbi_image_free(rgb);

  // One frame of the photograph over the whole window.
  glEnable(GL_TEXTURE_2D);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(-1, -1);
  glTexCoord2f(1, 0);
  glVertex2f(1, -1);
  glTexCoord2f(1, 1);
  glVertex2f(1, 1);
  glTexCoord2f(0, 1);
  glVertex2f(-1, 1);
  glEnd();
  SwapBuffers(dc);
  return bench::RunMessageLoop();
}
