// The cursor modules: the shared cursor point of mouse-look, and small
// wrappers of the Windows cursor calls.
#pragma once

#include <cstdint>

namespace Fare {

struct Point {
  std::int32_t x = 0;  // screen pixels
  std::int32_t y = 0;
};

// The point mouse-look works on; (0, 0) until the first sample.
extern Point CursorPoint;

// Samples the cursor's screen position into CursorPoint.
void UpdateCursorPoint();
// Moves the cursor to a screen position. Offered; nothing calls it.
void SetMousePosition(const std::int32_t& x, const std::int32_t& y);

}  // namespace Fare

namespace FareÖğren {

extern Fare::Point QueryPoint;
extern std::int32_t QueryResult;  // GetCursorPos's result at the last query

// Fresh samples of the cursor's x and y. Offered; nothing calls them.
std::int32_t GetCursorX();
std::int32_t GetCursorY();

}  // namespace FareÖğren

namespace FareGösterGizle {

// Lower or raise the cursor's display count. Offered; nothing calls them.
void HideMouseCursor();
void ShowMouseCursor();

}  // namespace FareGösterGizle
