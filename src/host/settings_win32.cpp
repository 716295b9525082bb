/*
 * Builds the settings window: one function-local static form, fixed and centred on white, whose
 * CreateControls lays a bordered picture box holding the HELP_PICTURE JPEG over it. Twip sizes
 * become pixels through Application's converters.
 */
#include "forms/app_win32.hpp"
#include "forms/util_win32.hpp"
#include "host/forms_host_win32.hpp"
#include "support/product_strings.hpp"
#include "viewer/form1_win32.hpp"

namespace pano {
namespace {

forms::Form::Options SettingsOptions() {
  forms::Form::Options o;
  o.caption = kViewerCaption;
  o.border = forms::Form::Border::FixedSingle;
  o.centerScreen = true;
  o.background = RGB(255, 255, 255);
  o.icon = forms::AppIcon();
  o.clientWidth = forms::Application::TwipsToPixelsX(9750);
  o.clientHeight = forms::Application::TwipsToPixelsY(3615);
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
  // The box is 9735 twips wide against the form's 9750, one pixel narrower at 15 twips per pixel.
  Picture1.Move(0, 0, forms::Application::TwipsToPixelsX(9735),
                forms::Application::TwipsToPixelsY(3615));
  Picture1.SetPicture(DecodeJpeg(forms::ResourceBytes(L"HELP_PICTURE")));
}

}  // namespace pano
