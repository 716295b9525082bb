// Plays the screen-saver host for the end-to-end tests: makes a preview
// window, starts the saver in it with "/p <handle>", reports what the saver
// put inside, then closes or destroys the preview and times the saver's end.
// Also offers a plain window of another program that takes the activation.
//
//   host <close|destroy|none|fullscreen> <saver path> [wait ms [width height]]
//   host activate <ms>   (a window of another program takes the activation)
//   host desktop <saver path> [wait ms]   (a preview in the desktop window)
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "form_watch.hpp"

namespace {

const wchar_t kHostClass[] = L"E2eHostWindow";
const wchar_t kCaption[] = L"Orvento Panoramik Ekran Koruyucusu";

// Prints one line at once, so a test reading the output file sees it live.
[[gnu::format(printf, 1, 2)]] void Say(const char* format, ...) {
  va_list values;
  va_start(values, format);
  std::vprintf(format, values);
  va_end(values);
  std::printf("\n");
  std::fflush(stdout);
}

// Handles and dispatches every queued message of this thread.
void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// Waits up to timeoutMs for the handle (or, with none, just the time),
// pumping messages all along; true when the handle was signalled.
bool PumpWait(HANDLE handle, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    const DWORD spent = GetTickCount() - start;
    if (spent >= timeoutMs) return false;
    const DWORD count = handle ? 1 : 0;
    const DWORD r =
        MsgWaitForMultipleObjects(count, &handle, FALSE, timeoutMs - spent, QS_ALLINPUT);
    if (count == 1 && r == WAIT_OBJECT_0) return true;
    PumpMessages();
  }
}

// Registers the window class of the host's windows; a green background
// shows wherever the saver's box does not cover the client area.
void RegisterHostClass() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = CreateSolidBrush(RGB(0, 200, 0));
  wc.lpszClassName = kHostClass;
  RegisterClassExW(&wc);
}

// Creates a visible top-level window at 100, 100 with the given client size.
// A popup without a frame, shown without activation: Wine, with no window
// manager on the display, waits two seconds for a framed or active window to
// be withdrawn before destroying it.
HWND CreateHostWindow(const wchar_t* title, int width, int height) {
  const DWORD style = WS_POPUP | WS_CLIPCHILDREN;
  RECT rc{0, 0, width, height};
  AdjustWindowRectEx(&rc, style, FALSE, 0);
  HWND hwnd =
      CreateWindowExW(0, kHostClass, title, style, 100, 100, rc.right - rc.left, rc.bottom - rc.top,
                      nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ShowWindow(hwnd, SW_SHOWNOACTIVATE);
  UpdateWindow(hwnd);
  return hwnd;
}

// Starts an exact command line; the process handle, or null.
HANDLE Start(const std::wstring& commandLine, DWORD* pid = nullptr) {
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::wstring line = commandLine;
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi)) {
    Say("error=createprocess %lu", GetLastError());
    return nullptr;
  }
  CloseHandle(pi.hThread);
  if (pid) *pid = pi.dwProcessId;
  return pi.hProcess;
}

struct CaptionSearch {
  DWORD pid;
  bool visibleFound;
};

// Notes a visible top-level window with the viewer caption of the process.
BOOL CALLBACK FindVisibleCaption(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<CaptionSearch*>(param);
  wchar_t title[256] = {};
  GetWindowTextW(hwnd, title, 256);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid == search->pid && IsWindowVisible(hwnd) && _wcsicmp(title, kCaption) == 0) {
    search->visibleFound = true;
  }
  return TRUE;
}

// Starts "/S" while the preview runs; reports whether it ended and whether
// it showed a viewer window meanwhile.
void StartFullScreen(const std::wstring& saver) {
  DWORD pid = 0;
  HANDLE second = Start(L"\"" + saver + L"\" /S", &pid);
  if (!second) return;
  CaptionSearch search{pid, false};
  bool ended = false;
  const DWORD start = GetTickCount();
  while (!ended && GetTickCount() - start < 15000) {
    ended = PumpWait(second, 50);
    EnumWindows(FindVisibleCaption, reinterpret_cast<LPARAM>(&search));
  }
  Say("fullscreen ended=%d viewer=%d", ended ? 1 : 0, search.visibleFound ? 1 : 0);
  if (!ended) TerminateProcess(second, 1);
  CloseHandle(second);
}

// Reports the saver's box inside the host's client area.
void DescribeChild(HWND host, HWND child, DWORD saverPid) {
  RECT rc{};
  GetWindowRect(child, &rc);
  MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&rc), 2);
  RECT client{};
  GetClientRect(host, &client);
  POINT origin{0, 0};
  ClientToScreen(host, &origin);
  DWORD pid = 0;
  GetWindowThreadProcessId(child, &pid);
  const bool isChild = (GetWindowLongPtrW(child, GWL_STYLE) & WS_CHILD) != 0;
  Say("child rect=%ld,%ld,%ld,%ld size=%ldx%ld parent=%s child-style=%d saver-owned=%d "
      "visible=%d host-client=%ldx%ld origin=%ld,%ld",
      rc.left, rc.top, rc.right, rc.bottom, rc.right - rc.left, rc.bottom - rc.top,
      GetAncestor(child, GA_PARENT) == host ? "host" : "other", isChild ? 1 : 0,
      pid == saverPid ? 1 : 0, IsWindowVisible(child) ? 1 : 0, client.right, client.bottom,
      origin.x, origin.y);
}

// Waits up to waitMs for the saver to end and reports the time since `since`;
// a saver still running then is ended.
void ReportEnd(HANDLE process, DWORD waitMs, DWORD since) {
  if (PumpWait(process, waitMs)) {
    Say("exited ms=%lu", GetTickCount() - since);
  } else {
    Say("still-running");
    TerminateProcess(process, 1);
    WaitForSingleObject(process, 5000);
  }
  CloseHandle(process);
}

// The preview scenario: start, wait for the box, act, time the saver's end.
int Preview(const std::wstring& action, const std::wstring& saver, DWORD waitMs, int width,
            int height) {
  HWND host = CreateHostWindow(L"E2e Host", width, height);
  const std::wstring line =
      L"\"" + saver + L"\" /p " +
      std::to_wstring(static_cast<long long>(reinterpret_cast<INT_PTR>(host)));
  DWORD pid = 0;
  HANDLE process = Start(line, &pid);
  if (!process) return 2;

  HWND child = nullptr;
  const DWORD start = GetTickCount();
  while (!child && GetTickCount() - start < 20000) {
    if (PumpWait(process, 20)) break;
    child = GetWindow(host, GW_CHILD);
  }
  if (!child) {
    Say("no-child");
  } else {
    PumpWait(nullptr, 100);  // let the box settle in its place
    DescribeChild(host, child, pid);
  }

  const DWORD actionAt = GetTickCount();
  if (action == L"close" && child) {
    PostMessageW(child, WM_CLOSE, 0, 0);
  } else if (action == L"destroy") {
    DestroyWindow(host);
    host = nullptr;
  } else if (action == L"fullscreen") {
    StartFullScreen(saver);
  }
  Say("acted %ls", action.c_str());

  ReportEnd(process, waitMs, actionAt);
  if (host) DestroyWindow(host);
  return 0;
}

// Starts a preview in the desktop window, as a careless host might, and
// times its end from the start and from the first sight of its form: the
// latter leaves out how long a process takes to start.
int PreviewInDesktop(const std::wstring& saver, DWORD waitMs) {
  const std::wstring line =
      L"\"" + saver + L"\" /p " +
      std::to_wstring(static_cast<long long>(reinterpret_cast<INT_PTR>(GetDesktopWindow())));
  const DWORD start = GetTickCount();
  DWORD pid = 0;
  HANDLE process = Start(line, &pid);
  if (!process) return 2;
  const e2e::FormWatch watch = e2e::WatchForm(
      pid, kCaption, start, waitMs, [process](DWORD ms) { return PumpWait(process, ms); });
  if (watch.ended) {
    Say("exited ms=%lu loaded=%ld", watch.endedAt - start, watch.LoadedMs());
  } else {
    Say("still-running");
    TerminateProcess(process, 1);
    WaitForSingleObject(process, 5000);
  }
  CloseHandle(process);
  return 0;
}

// Notes any visible top-level window with the viewer caption.
BOOL CALLBACK FindAnyVisibleCaption(HWND hwnd, LPARAM found) {
  wchar_t title[256] = {};
  GetWindowTextW(hwnd, title, 256);
  if (IsWindowVisible(hwnd) && _wcsicmp(title, kCaption) == 0) {
    *reinterpret_cast<bool*>(found) = true;
  }
  return TRUE;
}

// A window of another program that takes the activation and keeps it for
// ms; reports how long a viewer window stayed on screen after that.
int Activate(DWORD ms) {
  HWND hwnd = CreateHostWindow(L"E2e Active Window", 200, 100);
  const DWORD start = GetTickCount();
  SetForegroundWindow(hwnd);
  SetActiveWindow(hwnd);
  PumpMessages();
  Say("active=%d foreground=%d", GetActiveWindow() == hwnd ? 1 : 0,
      GetForegroundWindow() == hwnd ? 1 : 0);
  bool viewer = true;
  while (viewer && GetTickCount() - start < ms) {
    PumpWait(nullptr, 10);
    viewer = false;
    EnumWindows(FindAnyVisibleCaption, reinterpret_cast<LPARAM>(&viewer));
  }
  if (viewer) {
    Say("viewer-stays");
  } else {
    Say("viewer-gone ms=%lu", GetTickCount() - start);
  }
  DestroyWindow(hwnd);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  RegisterHostClass();
  const std::wstring action = argv[1];
  if (action == L"activate") return Activate(std::wcstoul(argv[2], nullptr, 10));
  if (action == L"desktop") {
    return PreviewInDesktop(argv[2], argc > 3 ? std::wcstoul(argv[3], nullptr, 10) : 5000);
  }
  if (action != L"close" && action != L"destroy" && action != L"none" && action != L"fullscreen") {
    return 2;
  }
  const DWORD waitMs = argc > 3 ? std::wcstoul(argv[3], nullptr, 10) : 5000;
  const int width = argc > 5 ? std::wcstol(argv[4], nullptr, 10) : 152;
  const int height = argc > 5 ? std::wcstol(argv[5], nullptr, 10) : 112;
  return Preview(action, argv[2], waitMs, width, height);
}
