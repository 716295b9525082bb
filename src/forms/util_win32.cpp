/*
 * Holds Win32 helpers: UTF-8 to UTF-16 conversion, tracing the last error to the debugger, and
 * access to the program's RCDATA resources and icon. ResourceCopy builds on ResourceBytes. It
 * turns the mapped resource's address into an RVA, finds where that RVA lies in the program file
 * through the section table, checks with IsModuleFile that the file at the module's path is the
 * running image, and reads the bytes from that file.
 */
#include "forms/util_win32.hpp"

#include <cstdint>

namespace forms {

std::wstring Widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  // The first call, with no buffer, returns the UTF-16 length; the second fills a string of
  // exactly that size. A failing call returns 0 and so gives an empty string.
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

void TraceLastError(const char* what) {
  const DWORD code = GetLastError();
  wchar_t* text = nullptr;
  // The system allocates text and LocalFree releases it below; text stays null when there is no
  // message for the code.
  FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring line = Widen(what) + L" failed: " + (text ? text : L"unknown error") + L"\n";
  OutputDebugStringW(line.c_str());
  if (text) LocalFree(text);
}

}  // namespace forms

namespace forms {

std::span<const std::uint8_t> ResourceBytes(const wchar_t* name) {
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC info = FindResourceW(module, name, reinterpret_cast<LPCWSTR>(RT_RCDATA));
  if (!info) return {};
  HGLOBAL handle = LoadResource(module, info);
  const void* data = handle ? LockResource(handle) : nullptr;
  if (!data) return {};
  // The span points into the mapped image, with no copy made, and stays valid while the module is
  // loaded.
  return {static_cast<const std::uint8_t*>(data), SizeofResource(module, info)};
}

namespace {

// Where the image's bytes at `rva` lie in the program file; -1 outside every
// section's file data.
std::int64_t FileOffsetOf(HMODULE module, std::uint64_t rva, std::uint64_t size) {
  const auto* base = reinterpret_cast<const std::uint8_t*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
  for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
    const std::uint64_t start = section->VirtualAddress;
    // The whole range must lie in the section's raw data, since bytes past SizeOfRawData exist
    // only in memory. For example, with a section at RVA 8192 whose file data starts at 1024, RVA
    // 8200 is file offset 1032.
    if (rva >= start && rva + size <= start + section->SizeOfRawData) {
      return static_cast<std::int64_t>(section->PointerToRawData + (rva - start));
    }
  }
  return -1;
}

}  // namespace

// A view of the open file and the image are asked whether they map the same
// file.
bool IsModuleFile(HMODULE module, HANDLE file) {
  using SameFileFn = LONG(NTAPI*)(PVOID image, PVOID view);
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  // The function is looked up in ntdll at run time; without it the answer is false.
  const auto same = ntdll ? reinterpret_cast<SameFileFn>(reinterpret_cast<void*>(
                                GetProcAddress(ntdll, "NtAreMappedFilesTheSame")))
                          : nullptr;
  if (!same) return false;
  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (!mapping) return false;
  // One page is mapped and never touched.
  void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 1);
  // Zero is the success status: the image and the view map the same file.
  const bool result = view && same(module, view) == 0;  // STATUS_SUCCESS
  if (view) UnmapViewOfFile(view);
  CloseHandle(mapping);
  return result;
}

std::vector<std::uint8_t> ResourceCopy(const wchar_t* name) {
  const std::span<const std::uint8_t> mapped = ResourceBytes(name);
  if (mapped.empty()) return {};
  HMODULE module = GetModuleHandleW(nullptr);
  const auto rva =
      static_cast<std::uint64_t>(mapped.data() - reinterpret_cast<const std::uint8_t*>(module));
  const std::int64_t offset = FileOffsetOf(module, rva, mapped.size());
  wchar_t path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameW(module, path, MAX_PATH);
  // A path cut off at MAX_PATH makes n equal MAX_PATH and is refused.
  if (offset < 0 || n == 0 || n >= MAX_PATH) return {};
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::vector<std::uint8_t> copy;
  // Once proven, the handle stays on that file whatever is renamed later.
  if (IsModuleFile(module, file)) {
    copy.resize(mapped.size());
    LARGE_INTEGER at{};
    at.QuadPart = offset;
    DWORD got = 0;
    // A failed seek, a failed read or a short read leaves an empty copy, the same result as a
    // missing resource.
    if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN) ||
        !ReadFile(file, copy.data(), static_cast<DWORD>(copy.size()), &got, nullptr) ||
        got != copy.size()) {
      copy = {};
    }
  }
  CloseHandle(file);
  return copy;
}

HICON AppIcon() {
  // The static is initialised once, on the first call, and every form shares the same handle; a
  // failed load stays null.
  static HICON icon = static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, 48, 48, 0));
  return icon;
}

}  // namespace forms
