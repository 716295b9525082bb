// The preview card drawn inside a host window of this same process: Wine
// does not draw a box whose parent belongs to another process, so the
// end-to-end tests cannot look at the card's pixels; here they can.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "forms/app_win32.hpp"
#include "forms/util_win32.hpp"
#include "host/ekran_koru_yordam_win32.hpp"
#include "host/forms_host_win32.hpp"
#include "message_pump.hpp"
#include "plain_window.hpp"
#include "support/rounding.hpp"

namespace {

// A window handle as the host writes it on the command line: its low 32 bits.
std::int32_t HandleToInt32(HWND hwnd) {
  return static_cast<std::int32_t>(reinterpret_cast<INT_PTR>(hwnd));
}

// The screen's pixels of a window's client area, as 0xRRGGBB, top row first.
std::vector<std::uint32_t> Capture(HWND hwnd, int width, int height) {
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(memory, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, dib);
  BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
  GdiFlush();
  std::vector<std::uint32_t> pixels(static_cast<const std::uint32_t*>(bits),
                                    static_cast<const std::uint32_t*>(bits) + width * height);
  SelectObject(memory, old);
  DeleteObject(dib);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  for (auto& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

// Pixels in a rectangle that are near a colour.
int CountNear(const std::vector<std::uint32_t>& pixels, int width, RECT r, std::uint32_t colour) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      const std::uint32_t p = pixels[static_cast<std::size_t>(y * width + x)];
      int diff = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        diff += std::abs(static_cast<int>((p >> shift) & 0xFF) -
                         static_cast<int>((colour >> shift) & 0xFF));
      }
      n += diff < 90;
    }
  }
  return n;
}

TEST(PreviewCard, DrawsInTheHostWindowAndGoesBackOnClose) {
  if (GetSystemMetrics(SM_CXSCREEN) == 0) GTEST_SKIP() << "no display";
  const int w = 152, h = 112;
  HWND host = MakePlainWindow(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, 100, 100, w, h);
  ASSERT_NE(host, nullptr);
  ShowWindow(host, SW_SHOWNA);

  // What Main does for "/p <host>".
  EkranKoruYordam::HostWindow = HandleToInt32(host);
  EkranKoruYordam::TwipsPerPixelXCached = *pano::ToInt16(forms::Application::TwipsPerPixelX());
  EkranKoruYordam::TwipsPerPixelYCached = *pano::ToInt16(forms::Application::TwipsPerPixelY());
  pano::FrmÖnizleme& form = pano::FrmÖnizleme::Instance();
  form.Load();
  HWND box = form.Picture1.hwnd();
  ASSERT_EQ(GetParent(box), host);
  EXPECT_EQ(EkranKoruYordam::PreviewAttached, -1);
  RECT rc{};
  GetClientRect(box, &rc);
  EXPECT_EQ(rc.right, w);
  EXPECT_EQ(rc.bottom, h);
  InvalidateRect(box, nullptr, TRUE);
  // The host and the card painted, and the card on the screen, which X may
  // show a moment after the paint: looked at again every 20 ms.
  std::vector<std::uint32_t> shot;
  ASSERT_TRUE(PumpUntil(
      [&] {
        if (GetUpdateRect(host, nullptr, FALSE) || GetUpdateRect(box, nullptr, FALSE)) return false;
        shot = Capture(host, w, h);
        return CountNear(shot, w, RECT{0, 0, w, h}, 0x000000) > w * h / 2;
      },
      5000, 20));

  // A black card; white text from (32, 0) at 96 per inch; the red address
  // from (16, 88). The card is drawn from its top-left corner, unscaled.
  const double px = 1.0 / forms::Application::TwipsPerPixelX();
  const LONG left0 = static_cast<LONG>(480 * px), left4 = static_cast<LONG>(240 * px);
  const LONG top4 = static_cast<LONG>(1320 * px);
  EXPECT_GT(CountNear(shot, w, RECT{0, 0, w, h}, 0x000000), w * h / 2) << "the card is not black";
  EXPECT_GT(CountNear(shot, w, RECT{left0, 0, w, 20}, 0xFFFFFF), 20) << "no white title";
  EXPECT_EQ(CountNear(shot, w, RECT{0, 0, left0 - 2, 60}, 0xFFFFFF), 0)
      << "text left of where the labels begin";
  EXPECT_GT(CountNear(shot, w, RECT{left4, top4, w, h}, 0xFF0000), 10) << "no red address";

  // The host's close request: the box goes back into its hidden form, and
  // the next tick unloads the form and puts the box's procedure back.
  EXPECT_EQ(SendMessageW(box, WM_CLOSE, 0, 0), 0);
  EXPECT_TRUE(IsWindow(box));
  EXPECT_EQ(GetParent(box), form.hwnd());
  EXPECT_EQ(EkranKoruYordam::PreviewAttached, 0);
  EXPECT_TRUE(PumpUntil([&] { return !form.Loaded(); }, 5000));
  EXPECT_EQ(EkranKoruYordam::PreviewOldWndProc, 0);
  DestroyWindow(host);
}

}  // namespace
