// The mouse-wheel hook of the drawing surface: a window procedure of our own
// in place of Picture1's, which zooms on WM_MOUSEWHEEL and passes every
// message on unchanged.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

namespace GLinicializace {

// Picture1's previous window procedure; 0 until hooked, never cleared.
extern LONG_PTR PrevWheelProc;

// Who zooms on a wheel message (the viewer's scroll_move).
void SetWheelHandler(std::function<void(const std::int32_t& wParam)> handler);

void HookMouseWheel(const HWND& hwnd);
void UnhookMouseWheel(const HWND& hwnd);
LRESULT CALLBACK WheelWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace GLinicializace
