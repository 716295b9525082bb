/*
 * Builds the settings window: a fixed, centred, white form held in one function-local static,
 * holding a bordered picture box that shows the JPEG decoded from the HELP_PICTURE resource.
 */
#include "forms/app.hpp"
#include "forms/win32_util.hpp"
#include "host/forms_host.hpp"
#include "support/rounding.hpp"
#include "viewer/form1.hpp"

namespace pano {
namespace {

// Divides by the screen's twips per pixel, then rounds with RoundHalfEven: 9750 twips at 15 per
// pixel give 650 pixels.
int TwipsX(double twips) {
  return static_cast<int>(RoundHalfEven(twips / forms::Application::TwipsPerPixelX()));
}
int TwipsY(double twips) {
  return static_cast<int>(RoundHalfEven(twips / forms::Application::TwipsPerPixelY()));
}

forms::Form::Options SettingsOptions() {
  forms::Form::Options o;
  o.caption = kViewerCaption;
  o.border = forms::Form::Border::FixedSingle;
  o.centerScreen = true;
  o.background = RGB(255, 255, 255);
  o.icon = forms::AppIcon();
  o.clientWidth = TwipsX(9750);
  o.clientHeight = TwipsY(3615);
  return o;
}

}  // namespace

FrmAyarlar& FrmAyarlar::Instance() {
  static FrmAyarlar form;
  return form;
}

FrmAyarlar::FrmAyarlar() : forms::Form(SettingsOptions()) {}

void FrmAyarlar::CreateControls() {
  forms::PictureBox::Options box;
  box.border = true;
  box.background = GetSysColor(COLOR_WINDOW);
  Picture1.Create(hwnd(), box);
  // At 15 twips per pixel the box is 649 pixels wide inside a 650-pixel client area.
  Picture1.Move(0, 0, TwipsX(9735), TwipsY(3615));
  Picture1.SetPicture(DecodeJpeg(forms::ResourceBytes(L"HELP_PICTURE")));
}

}  // namespace pano
