// The viewer's controls: keys, tour, mouse-look and wheel. Portable: they
// change the view state and ask the shell for a drawing sequence.
#pragma once

#include <cstdint>

#include "render/view_state.hpp"
#include "viewer/viewer_shell.hpp"

namespace pano {

// Virtual-key codes the command table knows.
enum KeyCodes : std::int16_t {
  kKeyEscape = 27,
  kKeyPageUp = 33,
  kKeyPageDown = 34,
  kKeyEnd = 35,
  kKeyHome = 36,
  kKeyLeft = 37,
  kKeyUp = 38,
  kKeyRight = 39,
  kKeyDown = 40,
  kKeyF1 = 112,
  kKeyF2 = 113,
  kKeyF3 = 114,
  kKeyF8 = 119,
  kKeyF9 = 120,
  kKeyF10 = 121,
};

// One key of the KeyDown handlers. Resets the tour, then runs the key's row.
void key_isle(std::int16_t& KeyCode, ViewState& view, ViewerShell& shell);

// One delivered Timer1 tick: focus, count, active-window watch, schedule rows.
void OnTourTimer(ViewState& view, ViewerShell& shell);

// One mouse-look step on the shared cursor point (bound to X and Y).
void opengl_hareket(std::int32_t& X, std::int32_t& Y, ViewState& view, ViewerShell& shell);

// The body shared by the six MouseMove handlers.
void OnPictureMouseMove(std::int32_t& cursorX, std::int32_t& cursorY, ViewState& view,
                        ViewerShell& shell);

// One wheel message: field of view by 4 degrees, then a full redraw.
void scroll_move(const std::int32_t& wParam, ViewState& view, DrawingSequences& drawing);

}  // namespace pano

namespace GLdeklarace {
// The window that was active at the first tick that reported one; 0 until then.
inline std::uintptr_t WatchedWindow = 0;
}  // namespace GLdeklarace
