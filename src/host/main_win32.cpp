#include <string>

#include "forms/app_win32.hpp"
#include "forms/util_win32.hpp"
#include "host/ekran_koru_yordam_win32.hpp"
#include "host/forms_host_win32.hpp"
#include "support/command_line.hpp"
#include "support/product_strings.hpp"
#include "support/rounding.hpp"
#include "support/startup_times.hpp"
#include "viewer/form1_win32.hpp"

namespace EkranKoruYordam {

std::int32_t HostWindow = 0;
std::int16_t TwipsPerPixelXCached = 0;
std::int16_t TwipsPerPixelYCached = 0;
std::int16_t PreviewAttached = 0;
RECT HostClientRect{};
LONG_PTR PreviewOldWndProc = 0;

namespace {

std::u16string_view View(const std::wstring& text) {
  return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

// The handle after the switch; out of 32-bit range is the run time's overflow.
std::int32_t ReadHandleFromCommandLine() {
  const std::wstring command = forms::Application::Command();
  const auto handle = pano::ReadWindowHandle(View(command));
  if (!handle) forms::Application::RunTimeError(6, L"Overflow");
  return *handle;
}

std::int16_t WholeTwips(float twipsPerPixel) { return pano::ToInt16(twipsPerPixel).value_or(15); }

// The caption test alone lets starts at the same moment all pass it before
// any has made its window. The first full-screen start takes this lock and
// keeps it for its life; a start that finds it taken is a second instance.
bool TakeViewerLock() {
  HANDLE lock = CreateMutexW(nullptr, FALSE, L"OrventoPanoramikEkranKoruyucusu.Viewer");
  if (!lock) return false;
  const DWORD taken = WaitForSingleObject(lock, 0);
  if (taken == WAIT_OBJECT_0 || taken == WAIT_ABANDONED) return true;
  CloseHandle(lock);
  return false;
}

}  // namespace

void Main() {
  pano::startup_times::StartFromEnvironment();
  TwipsPerPixelXCached = WholeTwips(forms::Application::TwipsPerPixelX());
  TwipsPerPixelYCached = WholeTwips(forms::Application::TwipsPerPixelY());
  const std::wstring command = forms::Application::Command();
  switch (pano::ParseMode(View(command))) {
    case pano::SaverMode::Settings:
      pano::FrmAyarlar::Instance().Show();
      break;
    case pano::SaverMode::FullScreen:
      if (TakeViewerLock() && IsFirstInstance(pano::kViewerCaption)) {
        pano::Form1::Instance().StartPanoramaDecode();
        pano::Form1::Instance().Show();
      }
      break;
    case pano::SaverMode::Preview:
      HostWindow = ReadHandleFromCommandLine();
      pano::FrmÖnizleme::Instance().Load();
      break;
    case pano::SaverMode::Password:
      ChangeScreenSaverPassword();
      break;
    case pano::SaverMode::None:
      break;
  }
}

bool IsFirstInstance(const std::wstring& caption) {
  const int n = WideCharToMultiByte(CP_ACP, 0, caption.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<std::size_t>(n > 0 ? n : 1), '\0');
  WideCharToMultiByte(CP_ACP, 0, caption.c_str(), -1, ansi.data(), n, nullptr, nullptr);
  return FindWindowA(nullptr, ansi.c_str()) == nullptr;
}

void ChangeScreenSaverPassword() {
  HostWindow = ReadHandleFromCommandLine();
  using PwdChangePasswordFn = DWORD(WINAPI*)(LPCSTR, HWND, UINT, UINT);
  // Loaded at run time: a system without it gets the run time's error box.
  HMODULE mpr = LoadLibraryA("mpr.dll");
  auto change = mpr ? reinterpret_cast<PwdChangePasswordFn>(
                          reinterpret_cast<void*>(GetProcAddress(mpr, "PwdChangePasswordA")))
                    : nullptr;
  if (!change) {
    forms::Application::RunTimeError(453, L"Can't find DLL entry point PwdChangePasswordA in mpr");
  }
  change("SCRSAVE", forms::HandleFromInt32(HostWindow), 0, 0);
}

}  // namespace EkranKoruYordam
