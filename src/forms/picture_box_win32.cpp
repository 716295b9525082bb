#include "forms/picture_box_win32.hpp"

#include <cmath>

#include "forms/app_win32.hpp"
#include "forms/util_win32.hpp"
#include "support/rounding.hpp"

namespace forms {
namespace {

const wchar_t kPictureClass[] = L"OrventoPictureBox";
const wchar_t kSurfaceClass[] = L"OrventoDrawingSurface";

int ToPixel(double value) {
  // Sizes from the forms are small; clamp what cannot be a place on screen.
  if (!(value > -1e6)) return -1000000;
  if (value > 1e6) return 1000000;
  return static_cast<int>(pano::RoundHalfEven(value));
}

}  // namespace

HFONT MakeFont(const wchar_t* face, double points, bool bold, bool italic, BYTE charset) {
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  const int height = -static_cast<int>(std::lround(points * dpi / 72.0));
  return CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic, FALSE, FALSE, charset,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_ROMAN, face);
}

void DrawLabels(HDC dc, const std::vector<Label>& labels) {
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  for (const Label& label : labels) {
    HGDIOBJ oldFont = label.font ? SelectObject(dc, label.font) : nullptr;
    SetTextColor(dc, label.color);
    TextOutW(dc, label.left, label.top, label.caption.c_str(),
             static_cast<int>(label.caption.size()));
    if (oldFont) SelectObject(dc, oldFont);
  }
  SetBkMode(dc, oldMode);
}

void PictureBox::Create(HWND parent, const Options& options) {
  container_ = parent;
  overlay_ = options.overlay;
  visible_ = options.visible;
  Creation c;
  // OpenGL needs a device context that lives as long as the window.
  c.className = options.ownDC ? kSurfaceClass : kPictureClass;
  c.classStyle = options.ownDC ? CS_DBLCLKS | CS_OWNDC : CS_DBLCLKS;
  c.style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  if (overlay_) {
    c.style |= WS_POPUP;
    c.exStyle |= WS_EX_TOOLWINDOW;
    // Only the drawing surface takes activation; boxes over it never do.
    if (!options.ownDC) c.exStyle |= WS_EX_NOACTIVATE;
  } else {
    c.style |= WS_CHILD;
    if (visible_) c.style |= WS_VISIBLE;
  }
  if (options.border) c.style |= WS_BORDER;
  c.parent = parent;
  c.background = options.background;
  CreateHwnd(c);
}

void PictureBox::SetPicture(pano::Picture picture) {
  picture_ = std::move(picture);
  if (hwnd()) InvalidateRect(hwnd(), nullptr, TRUE);
}

void PictureBox::SetPictureData(std::span<const std::uint8_t> jpeg) {
  pictureData_ = jpeg;
  picture_ = {};
  if (hwnd()) InvalidateRect(hwnd(), nullptr, TRUE);
}

pano::Picture PictureBox::DecodedPicture() const {
  if (!picture_.empty() || pictureData_.empty()) return picture_;
  return pano::DecodeJpeg(pictureData_);
}

void PictureBox::Move(double left, double top, double width, double height) {
  if (!hwnd()) return;
  POINT origin{ToPixel(left), ToPixel(top)};
  // An overlay is placed in its container's client coordinates too.
  if (overlay_) ClientToScreen(container_, &origin);
  SetWindowPos(hwnd(), nullptr, origin.x, origin.y, std::max(0, ToPixel(width)),
               std::max(0, ToPixel(height)), SWP_NOZORDER | SWP_NOACTIVATE);
}

void PictureBox::SetVisible(bool visible) {
  visible_ = visible;
  if (!hwnd()) return;
  if (overlay_) {
    SyncWithContainer();
  } else {
    ShowWindow(hwnd(), visible ? SW_SHOWNA : SW_HIDE);
  }
}

void PictureBox::SyncWithContainer() {
  if (!hwnd() || !overlay_) return;
  if (visible_ && IsWindowVisible(container_)) {
    // A box shown later lies above the boxes shown before it. Among topmost
    // windows Wine takes HWND_TOP for an owned window as "just above its
    // owner", under the owner's other boxes; HWND_TOPMOST really puts it on top.
    const bool topmost = (GetWindowLongPtrW(hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    SetWindowPos(hwnd(), topmost ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  } else {
    ShowWindow(hwnd(), SW_HIDE);
  }
}

bool PictureBox::Visible() const {
  if (!hwnd()) return false;
  if (overlay_) return visible_;
  return (GetWindowLongPtrW(hwnd(), GWL_STYLE) & WS_VISIBLE) != 0;
}

void PictureBox::SetFocus() {
  // With no active window on this thread another program holds the
  // activation: Win32's SetFocus would take it back for our window, so the
  // program could never notice that it lost it. A control's focus stays
  // within its program.
  if (hwnd() && GetActiveWindow() != nullptr) ::SetFocus(hwnd());
}

LRESULT PictureBox::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      if (onKeyDown) {
        std::int16_t key = static_cast<std::int16_t>(wParam & 0xFFFF);
        std::int16_t shift = static_cast<std::int16_t>(((GetKeyState(VK_SHIFT) < 0) ? 1 : 0) |
                                                       ((GetKeyState(VK_CONTROL) < 0) ? 2 : 0) |
                                                       ((GetKeyState(VK_MENU) < 0) ? 4 : 0));
        onKeyDown(key, shift);
      }
      // Alt combinations keep their system meaning (Alt+F4 closes the form).
      if (msg == WM_SYSKEYDOWN && wParam != VK_F10) break;
      return 0;
    }
    case WM_MOUSEMOVE:
      if (onMouseMove) onMouseMove();
      return 0;
    case WM_MOUSEWHEEL:
      // A child window's wheel goes on to its parent. An overlay stands in
      // for a child, and Wine gives the wheel to the window under the
      // cursor, which over a notice or the help picture is such a box.
      if (overlay_ && container_) return SendMessageW(container_, msg, wParam, lParam);
      break;
    case WM_CLOSE:
      // A close request (also Alt+F4 and the system menu's Close, which
      // arrive as WM_CLOSE) is the form's to answer; a box never closes
      // itself. Boxes on an overlay pass it on through the overlay.
      if (container_) SendMessageW(container_, WM_CLOSE, 0, 0);
      return 0;
    case WM_MOUSEACTIVATE:
      return (GetWindowLongPtrW(hwnd(), GWL_EXSTYLE) & WS_EX_NOACTIVATE) ? MA_NOACTIVATE
                                                                         : MA_ACTIVATE;
    case WM_ERASEBKGND:
      if (onPaint) return 1;  // the drawing surface paints every pixel itself
      break;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd(), &ps);
      if (!onPaint) PaintPicture(dc);
      EndPaint(hwnd(), &ps);
      if (onPaint) onPaint();
      return 0;
    }
    default:
      break;
  }
  if (msg == WM_ERASEBKGND) {
    FillBackground(reinterpret_cast<HDC>(wParam));
    return 1;
  }
  return DefWindowProcW(hwnd(), msg, wParam, lParam);
}

void PictureBox::PaintPicture(HDC dc) {
  if (picture_.empty() && !pictureData_.empty()) picture_ = DecodedPicture();
  if (!picture_.empty()) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = picture_.width;
    bi.bmiHeader.biHeight = -picture_.height;  // top row first
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    // DIB rows are padded to 4 bytes; our rows are not, unless the width allows.
    const std::size_t stride = (static_cast<std::size_t>(picture_.width) * 3 + 3) & ~std::size_t{3};
    if (stride == static_cast<std::size_t>(picture_.width) * 3) {
      SetDIBitsToDevice(dc, 0, 0, picture_.width, picture_.height, 0, 0, 0, picture_.height,
                        picture_.bgr.data(), &bi, DIB_RGB_COLORS);
    } else {
      std::vector<std::uint8_t> padded(stride * static_cast<std::size_t>(picture_.height));
      const std::size_t row = static_cast<std::size_t>(picture_.width) * 3;
      for (int y = 0; y < picture_.height; ++y) {
        std::copy_n(picture_.bgr.begin() + static_cast<std::ptrdiff_t>(row * y), row,
                    padded.begin() + static_cast<std::ptrdiff_t>(stride * y));
      }
      SetDIBitsToDevice(dc, 0, 0, picture_.width, picture_.height, 0, 0, 0, picture_.height,
                        padded.data(), &bi, DIB_RGB_COLORS);
    }
  }
  DrawLabels(dc, labels_);
}

}  // namespace forms
