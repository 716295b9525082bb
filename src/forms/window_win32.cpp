/*
 * Binds each Window object to its HWND. CreateHwnd registers the class when needed, makes the
 * background brush and passes this object to CreateWindowExW. WindowProc stores that pointer in
 * GWLP_USERDATA at WM_NCCREATE and routes later messages to the object's HandleMessage.
 * DestroyHwnd and WM_NCDESTROY both clear the pointer and call Forget, so the object keeps no dead
 * handle or brush.
 */
#include "forms/window_win32.hpp"

#include <exception>

#include "forms/app_win32.hpp"
#include "forms/util_win32.hpp"

namespace forms {
namespace {

bool RegisterOnce(const wchar_t* className, UINT classStyle, WNDPROC procedure) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  // A class registered earlier is reused as it is; another classStyle or procedure given later
  // under the same name has no effect.
  if (GetClassInfoExW(instance, className, &wc)) return true;
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = className;
  wc.style = classStyle;
  if (RegisterClassExW(&wc)) return true;
  TraceLastError("RegisterClassEx");
  return false;
}

}  // namespace

Window::~Window() { DestroyHwnd(); }

bool Window::CreateHwnd(const Creation& c) {
  // The earlier window and brush go first, so a second call replaces them rather than leaking
  // them.
  DestroyHwnd();
  if (!RegisterOnce(c.className, c.classStyle, &Window::WindowProc)) return false;
  background_ = CreateSolidBrush(c.background);
  CreateWindowExW(c.exStyle, c.className, c.text, c.style, c.left, c.top, c.width, c.height,
                  c.parent, nullptr, GetModuleHandleW(nullptr), this);
  // hwnd_ is set by WindowProc at WM_NCCREATE rather than from the return value.
  if (hwnd_) return true;
  TraceLastError("CreateWindowEx");
  // Frees the brush made above.
  Forget();
  return false;
}

void Window::DestroyHwnd() {
  if (hwnd_ && IsWindow(hwnd_)) {
    // The object is let go first: what the destruction sends is no event.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
  Forget();
}

void Window::Forget() {
  hwnd_ = nullptr;
  if (background_) DeleteObject(background_);
  background_ = nullptr;
}

double Window::ScaleWidth() const {
  RECT rc{};
  if (hwnd_) GetClientRect(hwnd_, &rc);
  return static_cast<double>(rc.right - rc.left);
}

double Window::ScaleHeight() const {
  RECT rc{};
  if (hwnd_) GetClientRect(hwnd_, &rc);
  return static_cast<double>(rc.bottom - rc.top);
}

void Window::FillBackground(HDC dc) const {
  RECT rc{};
  GetClientRect(hwnd_, &rc);
  FillRect(dc, &rc, background_);
}

LRESULT CALLBACK Window::WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* created = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    if (created) {
      created->hwnd_ = hwnd;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
  }
  auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Messages that arrive before WM_NCCREATE, or after the pointer was cleared, find no object and
  // get the default handling.
  if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) {
    // Gone with its parent or owner: the object keeps no dead handle.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->Forget();
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
  // No exception may cross into Windows: an event's error ends the program
  // with the run time's report.
  try {
    return self->HandleMessage(msg, wParam, lParam);
  } catch (const std::exception& error) {
    Application::UnhandledError(error);
  }
}

}  // namespace forms
