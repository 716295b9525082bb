// The owner of the drawing context on a form's own-DC surface: the context is
// current on the surface's device context after the set-up's steps, every
// draw goes through that device context, and the context is gone once the
// form unloads or the owner goes.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>

#include "forms/form_win32.hpp"
#include "forms/picture_box_win32.hpp"
#include "render/gl.hpp"
#include "render/gl_setup_win32.hpp"
#include "render/wgl_context_win32.hpp"

namespace {

// A form with a drawing surface, set up and unloaded as the viewer does.
class SurfaceForm : public forms::Form {
 public:
  SurfaceForm() : forms::Form(Options()) {}

  forms::PictureBox surface;
  pano::WglContext context;

 private:
  static forms::Form::Options Options() {
    forms::Form::Options o;
    o.caption = L"Drawing context test";
    o.clientWidth = 64;
    o.clientHeight = 48;
    return o;
  }
  void CreateControls() override {
    forms::PictureBox::Options o;
    o.border = false;
    o.ownDC = true;
    o.overlay = true;
    surface.Create(hwnd(), o);
    surface.Move(0, 0, 64, 48);
  }
  void OnLoad() override {
    GLinicializace::SetupPixelFormat(context.Attach(surface.hwnd()));
    context.Create();
    context.MakeCurrent();
  }
  void OnUnload(std::int16_t&) override { context.Release(); }
};

// Whether a rendering context handle still names a context: a deleted one
// can no longer be made current on a device context with its format.
bool Alive(HDC dc, HGLRC context) {
  const bool made = wglMakeCurrent(dc, context) != FALSE;
  if (made) wglMakeCurrent(nullptr, nullptr);
  return made;
}

TEST(WglContextTest, CurrentOnTheSurfacesOwnDeviceContextUntilTheFormUnloads) {
  SurfaceForm form;
  form.Load();
  ASSERT_TRUE(form.context.Current()) << "no OpenGL under this Wine";
  const HGLRC context = form.context.handle();
  EXPECT_EQ(wglGetCurrentContext(), context);
  // The surface keeps one device context: what GetDC gives now is the one
  // the owner fetched and drew through.
  HDC now = GetDC(form.surface.hwnd());
  EXPECT_EQ(now, form.context.dc());
  EXPECT_EQ(wglGetCurrentDC(), now);
  ReleaseDC(form.surface.hwnd(), now);
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  form.context.Swap();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // A second window with the same pixel format, to try the handle on.
  SurfaceForm other;
  other.Load();
  ASSERT_TRUE(other.context.Current());
  wglMakeCurrent(nullptr, nullptr);
  ASSERT_TRUE(Alive(other.context.dc(), context));

  form.Unload();
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
  EXPECT_FALSE(form.context.Current());
  EXPECT_EQ(form.context.handle(), nullptr);
  EXPECT_FALSE(Alive(other.context.dc(), context)) << "the unloaded form's context still exists";
  other.Unload();
}

TEST(WglContextTest, TheOwnerReleasesTheContextWhenItGoes) {
  SurfaceForm form;
  form.Load();
  ASSERT_TRUE(form.context.Current());
  HGLRC context = nullptr;
  {
    pano::WglContext second;
    second.Attach(form.surface.hwnd());
    ASSERT_TRUE(second.Create());
    ASSERT_TRUE(second.MakeCurrent());
    context = second.handle();
    EXPECT_EQ(wglGetCurrentContext(), context);
  }
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
  EXPECT_FALSE(Alive(form.context.dc(), context));
  form.Unload();
}

TEST(WglContextTest, NoContextOnASurfaceWithoutAPixelFormat) {
  SurfaceForm form;
  form.Load();  // the set-up's steps on a surface that has its format
  forms::PictureBox bare;
  forms::PictureBox::Options o;
  o.overlay = true;
  o.ownDC = true;
  bare.Create(form.hwnd(), o);
  // No pixel format on this surface: creating fails quietly, nothing is
  // made current and nothing may draw.
  pano::WglContext context;
  context.Attach(bare.hwnd());
  EXPECT_FALSE(context.Create());
  EXPECT_FALSE(context.MakeCurrent());
  EXPECT_FALSE(context.Current());
  form.Unload();
}

}  // namespace
