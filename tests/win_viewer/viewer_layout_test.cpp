// The viewer form's layout at several screen sizes. The viewer stays loaded
// until its process ends (its Unload ends the program), so it runs in a test
// program of its own rather than among the other Win32 tests.
#include <gtest/gtest.h>
#include <windows.h>

#include "viewer/form1_win32.hpp"

namespace {

TEST(ViewerLayoutTest, TheSurfaceFillsTheFormAndTheNoticesSitAtItsCentre) {
  pano::Form1& form = pano::Form1::Instance();
  form.Load();
  // No tour and no active-window watch in this process: only the layout.
  form.Timer1->SetEnabled(false);
  form.Timer2->SetEnabled(false);
  form.Show();

  // Form size, then the notice's place; each notice is 610 x 80.
  const struct {
    int width, height;
    int left, top;
  } cases[] = {
      {1024, 768, 207, 344}, {800, 600, 95, 260},
      {640, 480, 15, 200},   {801, 601, 96, 260},  // 95.5, 260.5: a half goes to the even pixel
      {600, 480, -5, 200},                         // narrower than the notice: cut at both sides
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    SetWindowPos(form.hwnd(), nullptr, 0, 0, c.width, c.height, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT surface{};
    GetWindowRect(form.Picture1.hwnd(), &surface);
    EXPECT_EQ(surface.left, 0);
    EXPECT_EQ(surface.top, 0);
    EXPECT_EQ(surface.right, c.width);
    EXPECT_EQ(surface.bottom, c.height);
    for (const forms::PictureBox* notice : {&form.Foto_Orta_Mesaj, &form.Foto_Dusuk_Mesaj}) {
      RECT rc{};
      GetWindowRect(notice->hwnd(), &rc);
      EXPECT_EQ(rc.left, c.left);
      EXPECT_EQ(rc.top, c.top);
      EXPECT_EQ(rc.right - rc.left, 610);
      EXPECT_EQ(rc.bottom - rc.top, 80);
    }
  }
}

}  // namespace
