// A small Windows program the end-to-end tests use to look at the saver
// from inside Wine: its windows, the cursor, exact command lines, and the
// screen-saver host's preview window.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "form_watch.hpp"

namespace {

const wchar_t kCaption[] = L"Orvento Panoramik Ekran Koruyucusu";

BOOL CALLBACK PrintWindow(HWND hwnd, LPARAM) {
  wchar_t title[256] = {};
  GetWindowTextW(hwnd, title, 256);
  if (_wcsicmp(title, kCaption) != 0) return TRUE;
  RECT rc{};
  GetWindowRect(hwnd, &rc);
  RECT client{};
  GetClientRect(hwnd, &client);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  std::printf(
      "window=%lld style=%08lx exstyle=%08lx rect=%ld,%ld,%ld,%ld client=%ld,%ld "
      "visible=%d pid=%lu\n",
      static_cast<long long>(reinterpret_cast<INT_PTR>(hwnd)),
      static_cast<unsigned long>(GetWindowLongPtrW(hwnd, GWL_STYLE)),
      static_cast<unsigned long>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)), rc.left, rc.top, rc.right,
      rc.bottom, client.right, client.bottom, IsWindowVisible(hwnd) ? 1 : 0, pid);
  return TRUE;
}

struct WindowCount {
  DWORD pid;
  int windows;
};

BOOL CALLBACK CountChild(HWND, LPARAM param) {
  ++reinterpret_cast<WindowCount*>(param)->windows;
  return TRUE;
}

// Counts a top-level window of the process and all windows inside it.
BOOL CALLBACK CountTopLevel(HWND hwnd, LPARAM param) {
  auto* count = reinterpret_cast<WindowCount*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != count->pid) return TRUE;
  ++count->windows;
  EnumChildWindows(hwnd, CountChild, param);
  return TRUE;
}

// Runs an exact command line; waits up to timeout ms for it to end. Besides
// the whole run it times the span from the first sight of a window of the
// process bearing the caption, shown or hidden, to the process's end: what
// the program does once a form has loaded, without the start of a process.
int Run(DWORD timeoutMs, const wchar_t* commandLine) {
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  std::wstring line = commandLine;
  const DWORD start = GetTickCount();
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi)) {
    std::printf("error=createprocess %lu\n", GetLastError());
    return 2;
  }
  const e2e::FormWatch watch = e2e::WatchForm(
      pi.dwProcessId, kCaption, start, timeoutMs,
      [&pi](DWORD ms) { return WaitForSingleObject(pi.hProcess, ms) == WAIT_OBJECT_0; });
  if (watch.ended) {
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    std::printf("exit=%lu ms=%lu loaded=%ld\n", code, watch.endedAt - start, watch.LoadedMs());
  } else {
    std::printf("running pid=%lu\n", pi.dwProcessId);
    // Left running, a hidden form would hold the caption through every
    // later test: the probe ends what it started.
    TerminateProcess(pi.hProcess, 1);
    WaitForSingleObject(pi.hProcess, 5000);
  }
  std::fflush(stdout);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return 0;
}

// Posts WM_CLOSE to each visible top-level window with the caption; counts them.
BOOL CALLBACK CloseWithCaption(HWND hwnd, LPARAM count) {
  wchar_t title[256] = {};
  GetWindowTextW(hwnd, title, 256);
  if (!IsWindowVisible(hwnd) || _wcsicmp(title, kCaption) != 0) return TRUE;
  PostMessageW(hwnd, WM_CLOSE, 0, 0);
  ++*reinterpret_cast<int*>(count);
  return TRUE;
}

// Counts visible top-level windows with the caption.
BOOL CALLBACK CountVisibleCaption(HWND hwnd, LPARAM count) {
  wchar_t title[256] = {};
  GetWindowTextW(hwnd, title, 256);
  if (IsWindowVisible(hwnd) && _wcsicmp(title, kCaption) == 0) ++*reinterpret_cast<int*>(count);
  return TRUE;
}

// Starts n copies of a command line at once, waits up to timeout ms until all
// but one have ended and a window with the caption shows, reports, and ends
// the copies still running.
int Starts(int n, DWORD timeoutMs, const wchar_t* commandLine) {
  std::vector<HANDLE> processes;
  std::vector<HANDLE> threads;
  for (int i = 0; i < n; ++i) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::wstring line = commandLine;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                        nullptr, &si, &pi)) {
      std::printf("error=createprocess %lu\n", GetLastError());
      break;
    }
    threads.push_back(pi.hThread);
    processes.push_back(pi.hProcess);
  }
  // Created suspended and let go together, so that they start as close as can be.
  for (HANDLE t : threads) {
    ResumeThread(t);
    CloseHandle(t);
  }
  const auto running = [&] {
    int count = 0;
    for (HANDLE p : processes) count += WaitForSingleObject(p, 0) == WAIT_TIMEOUT ? 1 : 0;
    return count;
  };
  int windows = 0;
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < timeoutMs) {
    windows = 0;
    EnumWindows(CountVisibleCaption, reinterpret_cast<LPARAM>(&windows));
    if (running() <= 1 && windows >= 1) break;
    Sleep(100);
  }
  std::printf("started=%zu running=%d windows=%d\n", processes.size(), running(), windows);
  std::fflush(stdout);
  for (HANDLE p : processes) {
    TerminateProcess(p, 1);
    WaitForSingleObject(p, 5000);
    CloseHandle(p);
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  const std::wstring command = argv[1];
  if (command == L"find") {
    EnumWindows(PrintWindow, 0);
    return 0;
  }
  if (command == L"cursor") {
    CURSORINFO info{};
    info.cbSize = sizeof info;
    GetCursorInfo(&info);
    std::printf("showing=%d\n", (info.flags & CURSOR_SHOWING) ? 1 : 0);
    return 0;
  }
  if (command == L"windows" && argc >= 3) {
    // Windows of another process, top-level and child: a leak check that also
    // works where GetGuiResources is not implemented (Wine).
    WindowCount count{static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)), 0};
    EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&count));
    std::printf("windows=%d\n", count.windows);
    return 0;
  }
  if (command == L"gui" && argc >= 3) {
    // GDI and USER objects of another process, for leak checks.
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION, FALSE,
                                 static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)));
    if (!process) return 1;
    std::printf("gdi=%lu user=%lu\n", GetGuiResources(process, GR_GDIOBJECTS),
                GetGuiResources(process, GR_USEROBJECTS));
    CloseHandle(process);
    return 0;
  }
  if (command == L"run" && argc >= 4) {
    return Run(static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)), argv[3]);
  }
  if (command == L"exit-watch" && argc >= 3) {
    // Counts the viewer's windows until its process ends. The viewer's own
    // way out ends the program with every window in place; a close request
    // that a window answers by destroying itself leaves fewer before the end.
    const DWORD timeoutMs = static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10));
    DWORD pid = 0;
    GetWindowThreadProcessId(FindWindowW(nullptr, kCaption), &pid);
    HANDLE process = pid ? OpenProcess(SYNCHRONIZE, FALSE, pid) : nullptr;
    auto countWindows = [pid] {
      WindowCount count{pid, 0};
      EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&count));
      return count.windows;
    };
    const int first = countWindows();
    std::printf("watching found=%d windows=%d\n", process ? 1 : 0, first);
    std::fflush(stdout);
    if (!process) return 1;
    const DWORD start = GetTickCount();
    int fewest = first;
    bool gone = false;
    while (GetTickCount() - start < timeoutMs) {
      const int n = countWindows();
      // A count taken while the process ended is not the viewer's doing.
      gone = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
      if (gone) break;
      fewest = std::min(fewest, n);
      Sleep(1);
    }
    std::printf("exit gone=%d ms=%lu windows=%d fewest=%d\n", gone ? 1 : 0, GetTickCount() - start,
                first, fewest);
    CloseHandle(process);
    return 0;
  }
  if (command == L"starts" && argc >= 5) {
    return Starts(static_cast<int>(std::wcstol(argv[2], nullptr, 10)),
                  static_cast<DWORD>(std::wcstoul(argv[3], nullptr, 10)), argv[4]);
  }
  if (command == L"close") {
    int count = 0;
    EnumWindows(CloseWithCaption, reinterpret_cast<LPARAM>(&count));
    std::printf("closed=%d\n", count);
    return 0;
  }
  return 2;
}
