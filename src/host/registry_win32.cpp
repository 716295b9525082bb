// Registry and password routines; see ekran_koru_yordam.hpp.
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "host/ekran_koru_yordam_win32.hpp"
#include "support/number_reading.hpp"
#include "support/run_time_error.hpp"
#include "viewer/form1_win32.hpp"

namespace EkranKoruYordam {

namespace {

// The predefined roots run from HKEY_CLASSES_ROOT (0x80000000, the smallest
// signed 32-bit value) to HKEY_DYN_DATA (0x80000006).
constexpr std::int32_t kLastPredefinedRoot = static_cast<std::int32_t>(0x80000006u);
constexpr std::int32_t kCurrentUser = static_cast<std::int32_t>(0x80000001u);
constexpr DWORD kValueBufferSize = 255;  // bytes

// A REG_DWORD's first four bytes, low byte first and unsigned, as the text of
// a single-precision number with at least three digits.
std::string FormatDword(const std::string& buffer) {
  const auto c = [&buffer](std::size_t i) { return static_cast<unsigned char>(buffer[i]); };
  const std::int32_t low = c(0) + 256 * c(1) + 65536 * c(2);
  // Single precision keeps 24 significant bits: 999999999 becomes 1000000000.
  const float number = static_cast<float>(low + 16777216.0 * c(3));
  char text[16];
  std::snprintf(text, sizeof text, "%03.0f", static_cast<double>(number));
  return text;
}

}  // namespace

std::string ReadRegistryValue(const std::int32_t& root, const std::string& subKey,
                              const std::string& valueName) {
  // Any other value, an opened key's handle among them, is refused untouched.
  if (root > kLastPredefinedRoot) return {};
  HKEY key = nullptr;
  if (RegOpenKeyExA(reinterpret_cast<HKEY>(static_cast<INT_PTR>(root)), subKey.c_str(), 0, KEY_READ,
                    &key) != ERROR_SUCCESS) {
    return {};
  }
  std::string buffer(kValueBufferSize, ' ');
  DWORD size = kValueBufferSize;
  DWORD type = 0;
  const LONG result = RegQueryValueExA(key, valueName.c_str(), nullptr, &type,
                                       reinterpret_cast<BYTE*>(buffer.data()), &size);
  RegCloseKey(key);
  // Missing, or more than the buffer holds.
  if (result != ERROR_SUCCESS) return {};
  if (type == REG_DWORD) buffer = FormatDword(buffer);
  // The cut drops the last byte (a string's NUL); data of 0 bytes has nothing to cut.
  if (size == 0) return {};
  return buffer.substr(0, size - 1);
}

bool IsPasswordEnabled() {
  const std::string text =
      ReadRegistryValue(kCurrentUser, "Control Panel\\Desktop", "ScreenSaveUsePassword");
  const double number = pano::ReadNumber(text);
  // The reading's overflow (such as &H with more than 32 bits) is the caller's.
  if (std::isinf(number)) throw std::overflow_error("Run-time error 6: Overflow");
  return number != 0;
}

std::int16_t VerifyScreenSaverPassword() {
  pano::Form1& form = pano::Form1::Instance();
  if (!form.Loaded()) form.Load();
  return VerifyScreenSaverPasswordOn(form.hwnd());
}

std::int16_t VerifyScreenSaverPasswordOn(HWND window) {
  using VerifyScreenSavePwdFn = BOOL(WINAPI*)(HWND);
  // Loaded at run time, so a system without it fails here and not at start-up;
  // the failure goes to the caller as a run-time error would.
  HMODULE module = LoadLibraryA("password.cpl");
  if (!module) throw pano::RunTimeError(53, "File not found: password.cpl");
  const auto verify = reinterpret_cast<VerifyScreenSavePwdFn>(
      reinterpret_cast<void*>(GetProcAddress(module, "VerifyScreenSavePwd")));
  if (!verify) {
    FreeLibrary(module);
    throw pano::RunTimeError(453, "Can't find DLL entry point VerifyScreenSavePwd in password.cpl");
  }
  const BOOL result = verify(window);
  FreeLibrary(module);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(result));
}

}  // namespace EkranKoruYordam
