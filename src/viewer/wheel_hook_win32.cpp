#include "viewer/wheel_hook_win32.hpp"

#include "support/pass_over.hpp"

namespace GLinicializace {
namespace {

std::function<void(const std::int32_t&)>& WheelHandler() {
  static std::function<void(const std::int32_t&)> handler;
  return handler;
}

}  // namespace

LONG_PTR PrevWheelProc = 0;

void SetWheelHandler(std::function<void(const std::int32_t& wParam)> handler) {
  WheelHandler() = std::move(handler);
}

void HookMouseWheel(const HWND& hwnd) {
  // A second hook would save this procedure as its own predecessor.
  if (GetWindowLongPtrA(hwnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&WheelWindowProc)) {
    return;
  }
  PrevWheelProc =
      SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WheelWindowProc));
}

void UnhookMouseWheel(const HWND& hwnd) {
  // Never install a null procedure: the window would crash at its next message.
  if (PrevWheelProc != 0) SetWindowLongPtrA(hwnd, GWLP_WNDPROC, PrevWheelProc);
}

LRESULT CALLBACK WheelWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_MOUSEWHEEL && WheelHandler()) {
    // A failing zoom must not keep the message from its window.
    pano::PassOver([wParam] {
      const std::int32_t signedWParam =
          static_cast<std::int32_t>(static_cast<std::uint32_t>(wParam));
      WheelHandler()(signedWParam);
    });
  }
  if (PrevWheelProc == 0) return 0;
  return CallWindowProcA(reinterpret_cast<WNDPROC>(PrevWheelProc), hwnd, msg, wParam, lParam);
}

}  // namespace GLinicializace
