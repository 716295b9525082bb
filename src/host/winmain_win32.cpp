#include <windows.h>

#include <exception>

#include "forms/app_win32.hpp"
#include "host/ekran_koru_yordam_win32.hpp"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  try {
    EkranKoruYordam::Main();
    // The program lives while one of its forms is loaded.
    return forms::Application::Run();
  } catch (const std::exception& error) {
    forms::Application::UnhandledError(error);
  }
}
