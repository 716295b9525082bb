// Plays another program at the saver's temporary file for the end-to-end
// tests:
//   rival hold <path> <ms>      keeps the file open, shared for reading only,
//                               so that nobody can delete, write or replace it
//   rival swap <path> <picture> <ms>
//                               whenever <path> exists, renames a copy of its
//                               own picture over it, again and again
// Each runs until killed or for <ms> at most, and prints what it did.
#include <windows.h>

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

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring mode = argc > 1 ? argv[1] : L"";
  if (mode == L"hold" && argc == 4) return Hold(argv[2], std::wcstoul(argv[3], nullptr, 10));
  if (mode == L"swap" && argc == 5)
    return Swap(argv[2], argv[3], std::wcstoul(argv[4], nullptr, 10));
  Say("usage: rival hold <path> <ms> | rival swap <path> <picture> <ms>");
  return 2;
}
