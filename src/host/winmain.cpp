#include <windows.h>

#include "forms/app.hpp"
#include "host/ekran_koru_yordam.hpp"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  EkranKoruYordam::Main();
  // The program lives while one of its forms is loaded.
  return forms::Application::Run();
}
