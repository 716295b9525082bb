#include "viewer/cursor_win32.hpp"

#include <windows.h>

namespace {

// GetCursorPos fills a POINT; keep what we had when the call fails.
BOOL SampleInto(Fare::Point& point) {
  POINT p{point.x, point.y};
  const BOOL ok = GetCursorPos(&p);
  point.x = p.x;
  point.y = p.y;
  return ok;
}

}  // namespace

namespace Fare {

Point CursorPoint;

void UpdateCursorPoint() { [[maybe_unused]] const BOOL result = SampleInto(CursorPoint); }

void SetMousePosition(const std::int32_t& x, const std::int32_t& y) {
  [[maybe_unused]] const BOOL result = SetCursorPos(x, y);
}

}  // namespace Fare

namespace FareÖğren {

Fare::Point QueryPoint;
std::int32_t QueryResult = 0;

std::int32_t GetCursorX() {
  QueryResult = SampleInto(QueryPoint);
  return QueryPoint.x;
}

std::int32_t GetCursorY() {
  QueryResult = SampleInto(QueryPoint);
  return QueryPoint.y;
}

}  // namespace FareÖğren

namespace FareGösterGizle {

void HideMouseCursor() { ShowCursor(FALSE); }
void ShowMouseCursor() { ShowCursor(TRUE); }

}  // namespace FareGösterGizle
