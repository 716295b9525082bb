// The start-up module: Main, the single-instance test, the password change,
// the preview hook, the registry and password routines, and the variables
// the preview shares.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace EkranKoruYordam {

extern std::int32_t HostWindow;            // window handle from the command line
extern std::int16_t TwipsPerPixelXCached;  // the screen's twips per pixel, whole
extern std::int16_t TwipsPerPixelYCached;
extern std::int16_t PreviewAttached;  // True is -1, False is 0
extern RECT HostClientRect;           // client rectangle of HostWindow, pixels
extern LONG_PTR PreviewOldWndProc;    // the preview box's saved procedure

// Serves the host's command line: full screen, settings, preview or password.
void Main();

// True when no top-level window bears the caption (any case, any class).
bool IsFirstInstance(const std::wstring& caption);

// The system's password-change dialog for the window after "/A".
void ChangeScreenSaverPassword();

// The preview box's hook: WM_CLOSE takes the box back into its form.
void HookPreviewWindow(const HWND& hwnd);
void UnhookPreviewWindow(const HWND& hwnd);
LRESULT CALLBACK PreviewWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Registry and password routines the system carries but never calls.
std::string ReadRegistryValue(const std::int32_t& root, const std::string& subKey,
                              const std::string& valueName);
bool IsPasswordEnabled();
std::int16_t VerifyScreenSaverPassword();
// The same check on any window; VerifyScreenSaverPassword hands it Form1's.
// Throws pano::RunTimeError 53 when password.cpl is missing, 453 when it
// lacks the entry point.
std::int16_t VerifyScreenSaverPasswordOn(HWND window);

}  // namespace EkranKoruYordam
