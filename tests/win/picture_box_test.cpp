// Boxes that lie on a drawing surface as owned windows: their stacking and
// the wheel, which a child window would hand to its parent.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <vector>

#include "forms/picture_box_win32.hpp"
#include "plain_window.hpp"
#include "viewer/wheel_hook_win32.hpp"

namespace {

// A topmost top-level window with a surface and two boxes on it, as the viewer has.
class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = MakePlainWindow(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, 0, 0, 300, 200);
    ASSERT_NE(form_, nullptr);
    ShowWindow(form_, SW_SHOWNA);

    forms::PictureBox::Options surface;
    surface.border = false;
    surface.ownDC = true;
    surface.overlay = true;
    surface_.Create(form_, surface);
    surface_.Move(0, 0, 300, 200);
    surface_.SyncWithContainer();

    forms::PictureBox::Options box;
    box.overlay = true;
    box.visible = false;
    for (forms::PictureBox* b : {&notice_, &help_}) {
      b->Create(surface_.hwnd(), box);
      b->Move(50, 50, 100, 50);
    }
    GLinicializace::PrevWheelProc = 0;
  }

  void TearDown() override {
    GLinicializace::SetWheelHandler(nullptr);
    GLinicializace::PrevWheelProc = 0;
    if (form_) DestroyWindow(form_);
  }

  // Place in the z-order of top-level windows, 0 on top.
  static int Depth(HWND hwnd) {
    int depth = 0;
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT), ++depth) {
      if (w == hwnd) return depth;
    }
    return -1;
  }

  HWND form_ = nullptr;
  forms::PictureBox surface_;
  forms::PictureBox notice_;
  forms::PictureBox help_;
};

TEST_F(OverlayTest, ABoxShownLaterLiesAboveTheBoxesShownBefore) {
  notice_.SetVisible(true);
  help_.SetVisible(true);
  ASSERT_TRUE(IsWindowVisible(help_.hwnd()));
  EXPECT_LT(Depth(help_.hwnd()), Depth(notice_.hwnd()));
  EXPECT_LT(Depth(notice_.hwnd()), Depth(surface_.hwnd()));
  EXPECT_LT(Depth(surface_.hwnd()), Depth(form_));
}

TEST_F(OverlayTest, TheWheelOverABoxReachesTheHookedSurfaceOnce) {
  std::vector<std::int32_t> zooms;
  GLinicializace::SetWheelHandler([&](const std::int32_t& wParam) { zooms.push_back(wParam); });
  GLinicializace::HookMouseWheel(surface_.hwnd());
  notice_.SetVisible(true);
  int moves = 0;
  surface_.onMouseMove = [&] { ++moves; };

  const WPARAM wheel = MAKEWPARAM(MK_SHIFT, static_cast<WORD>(-120));
  SendMessageW(notice_.hwnd(), WM_MOUSEWHEEL, wheel, 0);
  SendMessageW(surface_.hwnd(), WM_MOUSEWHEEL, wheel, 0);
  EXPECT_EQ(zooms, (std::vector<std::int32_t>{static_cast<std::int32_t>(wheel),
                                              static_cast<std::int32_t>(wheel)}));
  // Only the wheel goes on; a box's other mouse messages stay its own.
  SendMessageW(notice_.hwnd(), WM_MOUSEMOVE, 0, 0);
  EXPECT_EQ(moves, 0);
  GLinicializace::UnhookMouseWheel(surface_.hwnd());
}

}  // namespace
