// Plays another program at the saver's temporary file, or at the saver's
// own program file, for the end-to-end tests:
//   rival hold <path> <ms>      keeps the file open, shared for reading only,
//                               so that nobody can delete, write or replace it
//   rival swap <path> <picture> <ms>
//                               whenever <path> exists, renames a copy of its
//                               own picture over it, again and again
//   rival update <program> <other> <ms>
//                               starts <program> /s and, once its image is
//                               mapped, renames <program> aside and a copy
//                               of <other> to its name, again and again, as
//                               an updater would, until the viewer window
//                               shows; then waits for <program> to end, and
//                               ends it itself when <ms> have passed
// Each runs until killed or for <ms> at most, and prints what it did.
#include <windows.h>
#define PSAPI_VERSION 2  // EnumProcessModules from kernel32
#include <psapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Say(const char* text) {
  std::printf("%s\n", text);
  std::fflush(stdout);
}

int Hold(const wchar_t* path, DWORD ms) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::printf("failed %lu\n", GetLastError());
    return 1;
  }
  Say("held");
  Sleep(ms);
  CloseHandle(file);
  return 0;
}

int Swap(const wchar_t* path, const wchar_t* picture, DWORD ms) {
  const std::wstring copy = std::wstring(picture) + L".next";
  unsigned long tries = 0, swaps = 0;
  bool ready = false;
  Say("ready");
  const DWORD start = GetTickCount();
  DWORD lastReport = start;
  while (GetTickCount() - start < ms) {
    if (!ready) ready = CopyFileW(picture, copy.c_str(), FALSE) != FALSE;
    if (ready && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES) {
      ++tries;
      if (MoveFileExW(copy.c_str(), path, MOVEFILE_REPLACE_EXISTING)) {
        ++swaps;
        ready = false;
      }
    }
    if (GetTickCount() - lastReport >= 100) {
      std::printf("tries=%lu swaps=%lu\n", tries, swaps);
      std::fflush(stdout);
      lastReport = GetTickCount();
    }
    Sleep(0);
  }
  std::printf("tries=%lu swaps=%lu\n", tries, swaps);
  return 0;
}

bool ViewerShown() {
  HWND viewer = FindWindowW(nullptr, L"Orvento Panoramik Ekran Koruyucusu");
  return viewer && IsWindowVisible(viewer);
}

int Update(const wchar_t* program, const wchar_t* other, DWORD ms) {
  std::wstring command = L"\"" + std::wstring(program) + L"\" /s";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(program, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi)) {
    std::printf("failed %lu\n", GetLastError());
    return 1;
  }
  CloseHandle(pi.hThread);
  Say("started");
  const DWORD start = GetTickCount();
  auto running = [&] {
    return GetTickCount() - start < ms && WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT;
  };
  // Renamed before the image is mapped, the other program would be the one
  // that starts: wait until the process lists its first module.
  HMODULE first = nullptr;
  DWORD needed = 0;
  while (running() && !EnumProcessModules(pi.hProcess, &first, sizeof first, &needed)) Sleep(1);
  const DWORD mapped = GetTickCount() - start;
  // A program in use cannot be replaced, but it can be renamed: the file at
  // the path goes aside first, then the copy takes its name.
  const std::wstring copy = std::wstring(other) + L".next";
  unsigned long swaps = 0;
  DWORD lastSwap = 0, error = 0;
  while (running() && !ViewerShown()) {
    const std::wstring aside = std::wstring(program) + L"." + std::to_wstring(swaps) + L".old";
    if (CopyFileW(other, copy.c_str(), FALSE) && MoveFileExW(program, aside.c_str(), 0) &&
        MoveFileExW(copy.c_str(), program, 0)) {
      ++swaps;
      lastSwap = GetTickCount() - start;
    } else {
      error = GetLastError();
    }
  }
  std::printf("swapped mapped=%lu swaps=%lu last=%lu shown=%lu error=%lu\n", mapped, swaps,
              lastSwap, GetTickCount() - start, error);
  std::fflush(stdout);
  const DWORD spent = GetTickCount() - start;
  bool ended = WaitForSingleObject(pi.hProcess, spent < ms ? ms - spent : 0) == WAIT_OBJECT_0;
  if (!ended) {
    TerminateProcess(pi.hProcess, 1);
    WaitForSingleObject(pi.hProcess, INFINITE);
  }
  std::printf("ended by=%s\n", ended ? "itself" : "rival");
  CloseHandle(pi.hProcess);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring mode = argc > 1 ? argv[1] : L"";
  if (mode == L"hold" && argc == 4) return Hold(argv[2], std::wcstoul(argv[3], nullptr, 10));
  if (mode == L"swap" && argc == 5)
    return Swap(argv[2], argv[3], std::wcstoul(argv[4], nullptr, 10));
  if (mode == L"update" && argc == 5)
    return Update(argv[2], argv[3], std::wcstoul(argv[4], nullptr, 10));
  Say("usage: rival hold <path> <ms> | rival swap <path> <picture> <ms> |"
      " rival update <program> <other> <ms>");
  return 2;
}
