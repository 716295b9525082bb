// One Win32 window and the object behind it: the base of forms and picture
// boxes. The class is registered with the real window procedure and the
// object travels in CreateWindowExW's last argument, so the creation messages
// reach it too. It also keeps the background brush and turns an error that
// escapes an event into the run time's report.
#pragma once

#include <windows.h>

namespace forms {

class Window {
 public:
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  HWND hwnd() const { return hwnd_; }

  // Inner (client) size in pixels; 0 without a window.
  double ScaleWidth() const;
  double ScaleHeight() const;

  // The brush that paints the background; null while there is no window.
  HBRUSH BackgroundBrush() const { return background_; }

 protected:
  // A window to make. Its class is registered on first use.
  struct Creation {
    const wchar_t* className = nullptr;
    UINT classStyle = CS_DBLCLKS;
    DWORD style = 0;
    DWORD exStyle = 0;
    const wchar_t* text = L"";
    int left = 0;  // pixels
    int top = 0;
    int width = 0;
    int height = 0;
    HWND parent = nullptr;  // the parent of a child, the owner of a pop-up
    COLORREF background = RGB(255, 255, 255);
  };

  Window() = default;
  // Destroys the window, raising nothing on the object.
  virtual ~Window();

  // Makes the window, in place of one made before. False, with the failure
  // traced, when none could be made.
  bool CreateHwnd(const Creation& creation);
  // Destroys the window without passing it any more messages.
  void DestroyHwnd();
  // Fills the client area with the background colour.
  void FillBackground(HDC dc) const;

  // The object's own message handling; what it does not handle goes to
  // DefWindowProc.
  virtual LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  // Lets go of the window once it is gone: no handle, no brush.
  void Forget();

  HWND hwnd_ = nullptr;
  HBRUSH background_ = nullptr;
};

}  // namespace forms
