// Small Win32 helpers shared by the forms and the shell.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

std::wstring Widen(std::string_view utf8);

// Writes "<what> failed: <GetLastError text>" to the debugger output; the
// program carries on. Used where a failed call is passed over on purpose.
void TraceLastError(const char* what);

// Window handles travel as signed 32-bit values on the command line; on x64
// Windows keeps them in the low 32 bits, sign-extended.
inline HWND HandleFromInt32(std::int32_t value) {
  return reinterpret_cast<HWND>(static_cast<INT_PTR>(value));
}

}  // namespace forms

namespace forms {

// The bytes of an RCDATA resource of the program; empty when missing.
std::span<const std::uint8_t> ResourceBytes(const wchar_t* name);

// A copy of an RCDATA resource, read from the program file rather than from
// the mapped image: the mapped pages are never touched, so the copy can be
// given back to the system once used. Empty when the resource is missing,
// or when the file at the program's path cannot be read or is not the one
// the program runs from; ResourceBytes then serves.
std::vector<std::uint8_t> ResourceCopy(const wchar_t* name);

// Whether an open file is the one the module's image was mapped from. The
// file at the program's path need not be: a running program file can be
// renamed away and another put in its place, as updaters do.
bool IsModuleFile(HMODULE module, HANDLE file);

// The program's icon (icon group 1), shared by its forms.
HICON AppIcon();

}  // namespace forms
