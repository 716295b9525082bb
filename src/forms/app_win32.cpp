/*
 * Implements the forms run time's application object on process-wide state: a list of loaded
 * forms, the task-list flag, and a count of open message boxes that share one hook. Forms enter
 * and leave the list through FormLoaded and FormUnloaded. Run pumps messages while the list is
 * non-empty, and FormUnloaded posts a quit message when the last form leaves, so the waiting loop
 * wakes and stops. Errors become a number and text through ReportOf, are shown in a box, and then
 * the process ends.
 */
#include "forms/app_win32.hpp"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string_view>

#include "forms/form_win32.hpp"
#include "forms/util_win32.hpp"
#include "support/command_line.hpp"
#include "support/product_strings.hpp"
#include "support/rounding.hpp"
#include "support/run_time_error.hpp"

namespace forms {
namespace {

// A function-local static exists before any form registers, whatever order static objects are
// initialised in.
std::vector<Form*>& Forms() {
  static std::vector<Form*> forms;
  return forms;
}

bool g_taskVisible = true;
// Nesting depth of MsgBox calls: the hook is installed going from 0 to 1 and removed going from 1
// to 0, so nested boxes share one hook.
int g_openBoxes = 0;
HHOOK g_boxHook = nullptr;

// Puts the program's message box in the topmost band as it comes up: the
// full-screen viewer is topmost, and a box beneath it would take the keys
// unseen. Wine does not honour MB_TOPMOST, so the box is raised here.
LRESULT CALLBACK RaiseBox(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    const HWND window = reinterpret_cast<HWND>(wParam);
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    // Only windows of the standard dialog class, which message boxes use, are raised.
    if (std::wstring_view(className) == L"#32770") {
      SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
  }
  // Every event is passed on so other hooks in the chain still see it.
  return CallNextHookEx(g_boxHook, code, wParam, lParam);
}

float TwipsPerPixel(int index) {
  HDC screen = GetDC(nullptr);
  // Falls back to 96 when there is no screen DC or the count is not positive, so the division
  // stays finite: 96 dpi gives 1440/96 = 15 twips per pixel, 120 dpi gives 12.
  const int dpi = screen ? GetDeviceCaps(screen, index) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return 1440.0f / static_cast<float>(dpi > 0 ? dpi : 96);
}

}  // namespace

const std::wstring& Application::Title() {
  static const std::wstring title = pano::kApplicationTitle;
  return title;
}

std::wstring Application::Command() {
  const std::wstring full = GetCommandLineW();
  // wchar_t is 16 bits on Windows, so the same buffer can be viewed as char16_t for the shared
  // parser and the tail copied back.
  const std::u16string_view view(reinterpret_cast<const char16_t*>(full.data()), full.size());
  const std::u16string_view args = pano::ArgumentsOf(view);
  return std::wstring(reinterpret_cast<const wchar_t*>(args.data()), args.size());
}

float Application::TwipsPerPixelX() { return TwipsPerPixel(LOGPIXELSX); }
float Application::TwipsPerPixelY() { return TwipsPerPixel(LOGPIXELSY); }

int Application::TwipsToPixelsX(double twips) {
  // At 15 twips per pixel, 337.5 twips is 22.5 pixels and rounds to the even 22; 352.5 twips is
  // 23.5 and rounds to 24.
  return static_cast<int>(pano::RoundHalfEven(twips / TwipsPerPixelX()));
}

int Application::TwipsToPixelsY(double twips) {
  return static_cast<int>(pano::RoundHalfEven(twips / TwipsPerPixelY()));
}

float Application::ScreenWidthTwips() {
  return static_cast<float>(GetSystemMetrics(SM_CXSCREEN)) * TwipsPerPixelX();
}

float Application::ScreenHeightTwips() {
  return static_cast<float>(GetSystemMetrics(SM_CYSCREEN)) * TwipsPerPixelY();
}

void Application::SetTaskVisible(bool visible) {
  g_taskVisible = visible;
  for (Form* form : Forms()) form->ApplyTaskVisibility();
}

bool Application::TaskVisible() { return g_taskVisible; }

int Application::MsgBox(const std::wstring& text, UINT flags, const std::wstring& title) {
  // The box's own loop still delivers the forms' timers; they hold still
  // while it is open, so that no tick takes the keyboard away from it.
  if (g_openBoxes++ == 0) {
    g_boxHook = SetWindowsHookExW(WH_CBT, &RaiseBox, nullptr, GetCurrentThreadId());
  }
  const int answer =
      MessageBoxW(nullptr, text.c_str(), title.c_str(), flags | MB_SETFOREGROUND | MB_TOPMOST);
  // The null check covers a SetWindowsHookExW call that failed.
  if (--g_openBoxes == 0 && g_boxHook != nullptr) {
    UnhookWindowsHookEx(g_boxHook);
    g_boxHook = nullptr;
  }
  return answer;
}

bool Application::BoxOpen() { return g_openBoxes > 0; }

std::wstring Application::RunTimeErrorText(int number, const std::wstring& description) {
  // Number 6 with "Overflow" gives "Run-time error '6':", a blank line, then "Overflow".
  return L"Run-time error '" + std::to_wstring(number) + L"':\n\n" + description;
}

void Application::RunTimeError(int number, const std::wstring& description) {
  MsgBox(RunTimeErrorText(number, description), MB_OK | MB_ICONERROR, Title());
  End();
}

Application::ErrorReport Application::ReportOf(const std::exception& error) {
  // A numbered run-time error keeps its own number and text; overflow maps to 6, bad_alloc to 7,
  // and anything else to 5 with its what() text.
  if (const auto* numbered = dynamic_cast<const pano::RunTimeError*>(&error)) {
    return {numbered->number(), Widen(numbered->description())};
  }
  if (dynamic_cast<const std::overflow_error*>(&error)) return {6, L"Overflow"};
  if (dynamic_cast<const std::bad_alloc*>(&error)) return {7, L"Out of memory"};
  return {5, Widen(error.what())};
}

void Application::UnhandledError(const std::exception& error) {
  const ErrorReport report = ReportOf(error);
  RunTimeError(report.number, report.description);
}

void Application::End() { ExitProcess(0); }

int Application::Run() {
  MSG msg;
  while (!Forms().empty()) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    // GetMessageW returns 0 on the quit message and -1 on failure; either ends the loop.
    if (got == 0 || got == -1) break;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

void Application::FormLoaded(Form* form) {
  // A form loaded twice is listed once.
  if (std::find(Forms().begin(), Forms().end(), form) == Forms().end()) Forms().push_back(form);
}

void Application::FormUnloaded(Form* form) {
  std::erase(Forms(), form);
  // The loop notices at its next message; make sure one comes.
  if (Forms().empty()) PostQuitMessage(0);
}

bool Application::IsOwnForm(HWND hwnd) {
  // A null handle never matches, even a form whose window has no handle yet.
  return std::any_of(Forms().begin(), Forms().end(),
                     [hwnd](Form* f) { return hwnd && f->hwnd() == hwnd; });
}

const std::vector<Form*>& Application::LoadedForms() { return Forms(); }

}  // namespace forms
