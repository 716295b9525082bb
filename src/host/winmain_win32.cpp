#include <windows.h>

#include <exception>

#include "forms/app_win32.hpp"
#include "host/ekran_koru_yordam_win32.hpp"
#include "render/gl_setup_win32.hpp"
#include "viewer/cursor_win32.hpp"
#include "viewer/form1_win32.hpp"

namespace {

// Routines the program offers though nothing in it calls them. Without a
// reference the linker would leave them out of the program file.
const void* const kOfferedRoutines[] = {
    reinterpret_cast<const void*>(&EkranKoruYordam::ReadRegistryValue),
    reinterpret_cast<const void*>(&EkranKoruYordam::IsPasswordEnabled),
    reinterpret_cast<const void*>(&EkranKoruYordam::VerifyScreenSaverPassword),
    reinterpret_cast<const void*>(+[] { pano::Form1::Instance().ekran_koruyucu_yap(); }),
    reinterpret_cast<const void*>(&GLinicializace::SetupPalette),
    reinterpret_cast<const void*>(&Fare::SetMousePosition),
    reinterpret_cast<const void*>(&FareÖğren::GetCursorX),
    reinterpret_cast<const void*>(&FareÖğren::GetCursorY),
    reinterpret_cast<const void*>(&FareGösterGizle::HideMouseCursor),
    reinterpret_cast<const void*>(&FareGösterGizle::ShowMouseCursor),
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // The table's address escapes through a volatile store, so neither the
  // compiler nor the linker can drop it.
  const void* const* volatile offered = kOfferedRoutines;
  static_cast<void>(offered);
  try {
    EkranKoruYordam::Main();
    // The program lives while one of its forms is loaded.
    return forms::Application::Run();
  } catch (const std::exception& error) {
    forms::Application::UnhandledError(error);
  }
}
