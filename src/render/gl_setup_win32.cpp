#include "render/gl_setup_win32.hpp"

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "forms/app_win32.hpp"
#include "forms/util_win32.hpp"
#include "support/rounding.hpp"

namespace GLinicializace {
namespace {

// Double-buffered RGBA with a 24-bit depth buffer, every other field 0.
PIXELFORMATDESCRIPTOR PixelFormatRequest() {
  PIXELFORMATDESCRIPTOR pfd{};
  pfd.nSize = sizeof(PIXELFORMATDESCRIPTOR);
  pfd.nVersion = 1;
  // No PFD_DRAW_TO_WINDOW: the drivers give a window format all the same.
  pfd.dwFlags = PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 24;
  pfd.cDepthBits = 24;
  pfd.iLayerType = PFD_MAIN_PLANE;
  return pfd;
}

}  // namespace

void SetupPixelFormat(HDC dc) {
  const PIXELFORMATDESCRIPTOR pfd = PixelFormatRequest();
  const auto number = pano::ToInt16(static_cast<double>(ChoosePixelFormat(dc, &pfd)));
  if (!number) throw std::overflow_error("pixel format number beyond 16 bits");
  if (*number == 0) FatalError(L"Could not retrieve pixel format!");
  // A surface without its format gets no context either: the caller's next
  // steps fail quietly and the viewer starts without drawing.
  if (!SetPixelFormat(dc, static_cast<int>(*number), &pfd)) forms::TraceLastError("SetPixelFormat");
}

void FatalError(const std::wstring& message) {
  forms::Application::MsgBox(L"Fatal Error: " + message, MB_OK | MB_ICONERROR,
                             L"Fatal Error In " + forms::Application::Title());
  forms::Application::End();
}

void SetupPalette(HDC dc) {
  PIXELFORMATDESCRIPTOR pfd{};
  const int format = GetPixelFormat(dc);
  DescribePixelFormat(dc, format, sizeof pfd, &pfd);
  if (!(pfd.dwFlags & PFD_NEED_PALETTE)) return;
  // The record holds 256 entries; formats with more colour bits get the
  // first 256 steps of the ramp.
  const int wanted = pfd.cColorBits < 31 ? (1 << pfd.cColorBits) : 256;
  const int count = wanted > 256 ? 256 : wanted;
  std::vector<std::uint8_t> storage(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
  auto* palette = reinterpret_cast<LOGPALETTE*>(storage.data());
  palette->palVersion = 0x300;
  palette->palNumEntries = static_cast<WORD>(count);
  for (int i = 0; i < count; ++i) {
    palette->palPalEntry[i] =
        PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
  }
  HPALETTE handle = CreatePalette(palette);
  if (handle) {
    SelectPalette(dc, handle, FALSE);
    RealizePalette(dc);
  }
}

}  // namespace GLinicializace
