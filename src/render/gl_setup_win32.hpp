// Pixel format, the fatal-error box and the palette routine of the GL set-up.
#pragma once

#include <windows.h>

#include <string>

namespace GLinicializace {

// Asks for a double-buffered RGBA format with a 24-bit depth buffer and sets
// it. No format: the fatal-error box and the end. A format number beyond
// 16 bits throws std::overflow_error, for the caller's set-up error handler.
void SetupPixelFormat(HDC dc);

// "Fatal Error: " + message in a critical box; the program then ends.
[[noreturn]] void FatalError(const std::wstring& message);

// A grey-ramp palette for formats that need one. Offered; nothing calls it.
void SetupPalette(HDC dc);

}  // namespace GLinicializace
