// A plain top-level window of the tests' own class, to play a container or
// the screen-saver host: the default procedure and a white background.
#pragma once

#include <windows.h>

inline HWND MakePlainWindow(DWORD exStyle, int left, int top, int width, int height) {
  static const ATOM atom = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = L"WinTestPlainWindow";
    return RegisterClassExW(&wc);
  }();
  if (atom == 0) return nullptr;
  return CreateWindowExW(exStyle, L"WinTestPlainWindow", L"", WS_POPUP, left, top, width, height,
                         nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}
