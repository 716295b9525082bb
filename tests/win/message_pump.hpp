// Delivers the test thread's messages while a test waits. WM_QUIT, posted
// when the last form unloads, is left to the test to notice.
#pragma once

#include <windows.h>

#include <algorithm>

// Delivers what is waiting now.
inline void DeliverWaiting() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// Delivers messages until `done` holds or `timeoutMs` has passed; returns
// whether it holds. The thread sleeps until a message comes. A condition that
// no message of this thread signals (the X server's pointer, say) gives a
// `recheckMs` so that it is looked at again at least that often.
template <class Condition>
bool PumpUntil(Condition done, DWORD timeoutMs, DWORD recheckMs = INFINITE) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  for (;;) {
    DeliverWaiting();
    if (done()) return true;
    const ULONGLONG now = GetTickCount64();
    if (now >= end) return false;
    const DWORD left = static_cast<DWORD>(end - now);
    MsgWaitForMultipleObjectsEx(0, nullptr, std::min(left, recheckMs), QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
  }
}

// Delivers messages for the whole time: only for showing that something
// does NOT happen within it.
inline void PumpFor(DWORD ms) {
  PumpUntil([] { return false; }, ms);
}
