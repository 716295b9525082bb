// Watches a started process until it ends, noting when a window of it with a
// given caption, shown or hidden, was first seen: the span from there to the
// end is what the program did once a form had loaded, without the start of a
// process, which varies by seconds on a busy machine.
#pragma once

#include <windows.h>

#include <cwchar>

namespace e2e {

struct FormWatch {
  bool ended = false;
  DWORD endedAt = 0;
  bool seen = false;
  DWORD seenAt = 0;

  // From the first sight of the form to the end; -1 when none was seen.
  long LoadedMs() const { return seen ? static_cast<long>(endedAt - seenAt) : -1L; }
};

struct CaptionOf {
  DWORD pid;
  const wchar_t* caption;
  bool found;
};

inline BOOL CALLBACK NoteCaptionOf(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<CaptionOf*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != search->pid) return TRUE;
  wchar_t title[256] = {};
  GetWindowTextW(hwnd, title, 256);
  if (_wcsicmp(title, search->caption) != 0) return TRUE;
  search->found = true;
  return FALSE;
}

// Until the process ends or timeoutMs have passed since `start`. wait(ms)
// waits up to ms for the process and is true once it has ended.
template <typename Wait>
FormWatch WatchForm(DWORD pid, const wchar_t* caption, DWORD start, DWORD timeoutMs, Wait wait) {
  FormWatch watch;
  while (!watch.ended && GetTickCount() - start < timeoutMs) {
    if (!watch.seen) {
      CaptionOf search{pid, caption, false};
      EnumWindows(NoteCaptionOf, reinterpret_cast<LPARAM>(&search));
      if (search.found) {
        watch.seen = true;
        watch.seenAt = GetTickCount();
      }
    }
    watch.ended = wait(1);
  }
  watch.endedAt = GetTickCount();
  return watch;
}

}  // namespace e2e
