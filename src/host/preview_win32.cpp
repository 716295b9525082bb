#include <algorithm>
#include <cstdint>

#include "forms/app_win32.hpp"
#include "forms/util_win32.hpp"
#include "host/ekran_koru_yordam_win32.hpp"
#include "host/forms_host_win32.hpp"
#include "support/product_strings.hpp"
#include "support/rounding.hpp"
#include "viewer/form1_win32.hpp"

namespace pano {
namespace {

// The card's layout is kept in twips, as the form stores it.
using forms::Application;

forms::Form::Options PreviewOptions() {
  forms::Form::Options o;
  o.caption = kViewerCaption;
  o.border = forms::Form::Border::None;
  o.showInTaskbar = false;
  o.background = RGB(0, 0, 0);
  o.icon = forms::AppIcon();
  o.clientWidth = Application::TwipsToPixelsX(2370);
  o.clientHeight = Application::TwipsToPixelsY(2265);
  return o;
}

// The desktop is no host: attached there, the card would cover the whole
// screen and no host would ever close it. Such a handle is treated as one
// that is no window.
HWND UsableHost(HWND host) { return host == GetDesktopWindow() ? nullptr : host; }

}  // namespace

FrmÖnizleme& FrmÖnizleme::Instance() {
  static FrmÖnizleme form;
  return form;
}

FrmÖnizleme::FrmÖnizleme() : forms::Form(PreviewOptions()) {}

void FrmÖnizleme::CreateControls() {
  forms::PictureBox::Options box;
  box.border = false;
  box.background = RGB(0, 0, 0);
  Picture1.Create(hwnd(), box);
  Picture1.Move(0, 0, Application::TwipsToPixelsX(2055), Application::TwipsToPixelsY(1680));

  static HFONT large = forms::MakeFont(L"Times New Roman", 14.25, false, false, 162);
  static HFONT small = forms::MakeFont(L"Times New Roman", 9.75, false, false, 162);
  static HFONT bold = forms::MakeFont(L"Times New Roman", 14.25, true, false, 162);
  static HFONT boldItalic = forms::MakeFont(L"Times New Roman", 14.25, true, true, 162);
  const COLORREF white = RGB(255, 255, 255);
  struct Row {
    const wchar_t* caption;
    int left, top;  // twips
    HFONT font;
    COLORREF color;
  };
  // Label indexes 0, 1, 3, 5 and 4, top to bottom on the card.
  const Row rows[] = {
      {L"Orvento", 480, 0, large, white},
      {L" Panoramik", 480, 240, large, white},
      {L"Ekran Koruyucu", 480, 720, small, white},
      {kVersionCaption, 600, 960, small, white},
      {kMakerWebAddress, 240, 1320, bold, RGB(255, 0, 0)},
  };
  for (const Row& r : rows) {
    Picture1.AddLabel(forms::Label{r.caption, Application::TwipsToPixelsX(r.left),
                                   Application::TwipsToPixelsY(r.top), r.font, r.color});
  }
  // Label 2 lies on the hidden form and is empty.
  AddLabel(forms::Label{L"", 0, 0, boldItalic, white});

  Timer1 = &AddTimer(400, [this] { OnPreviewTimer(); });
}

void FrmÖnizleme::OnPreviewLoad() {
  using namespace EkranKoruYordam;
  const HWND host = UsableHost(forms::HandleFromInt32(HostWindow));
  HookPreviewWindow(Picture1.hwnd());
  GetClientRect(host, &HostClientRect);
  // The products are whole twips, as the form keeps them; clamp what no
  // screen can show rather than let it wrap.
  const std::int64_t widthTwips = std::clamp<std::int64_t>(
      static_cast<std::int64_t>(HostClientRect.right - HostClientRect.left) * TwipsPerPixelXCached,
      INT32_MIN, INT32_MAX);
  const std::int64_t heightTwips = std::clamp<std::int64_t>(
      static_cast<std::int64_t>(HostClientRect.bottom - HostClientRect.top) * TwipsPerPixelYCached,
      INT32_MIN, INT32_MAX);
  Picture1.Move(0, 0, widthTwips / static_cast<double>(forms::Application::TwipsPerPixelX()),
                heightTwips / static_cast<double>(forms::Application::TwipsPerPixelY()));
  SetParent(Picture1.hwnd(), host);
  PreviewAttached = -1;
}

void FrmÖnizleme::OnPreviewTimer() {
  using namespace EkranKoruYordam;
  const BOOL alive = IsWindow(UsableHost(forms::HandleFromInt32(HostWindow)));
  if (PreviewAttached != 0 && alive) return;
  Unload();
}

void FrmÖnizleme::OnPreviewUnload() { EkranKoruYordam::UnhookPreviewWindow(Picture1.hwnd()); }

}  // namespace pano

namespace EkranKoruYordam {

void HookPreviewWindow(const HWND& hwnd) {
  PreviewOldWndProc =
      SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PreviewWindowProc));
}

void UnhookPreviewWindow(const HWND& hwnd) {
  if (PreviewOldWndProc == 0) return;
  SetWindowLongPtrA(hwnd, GWLP_WNDPROC, PreviewOldWndProc);
  PreviewOldWndProc = 0;
}

LRESULT CALLBACK PreviewWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (PreviewOldWndProc == 0) return 0;
  if (msg != WM_CLOSE) {
    return CallWindowProcA(reinterpret_cast<WNDPROC>(PreviewOldWndProc), hwnd, msg, wParam, lParam);
  }
  // The host's close request: the box goes back into its hidden form.
  pano::FrmÖnizleme& form = pano::FrmÖnizleme::Instance();
  SetParent(form.Picture1.hwnd(), form.hwnd());
  PreviewAttached = 0;
  return 0;
}

}  // namespace EkranKoruYordam
