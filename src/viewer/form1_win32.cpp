#include "viewer/form1_win32.hpp"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <new>
#include <span>
#include <system_error>
#include <vector>

#include "forms/app_win32.hpp"
#include "forms/file_services_win32.hpp"
#include "forms/util_win32.hpp"
#include "render/gl_setup_win32.hpp"
#include "render/initial_state.hpp"
#include "render/texture.hpp"
#include "render/wgl_context_win32.hpp"
#include "support/product_strings.hpp"
#include "support/run_time_error.hpp"
#include "support/startup_times.hpp"
#include "viewer/controls.hpp"
#include "viewer/cursor_win32.hpp"
#include "viewer/wheel_hook_win32.hpp"

namespace pano {
namespace {

forms::Form::Options ViewerOptions() {
  forms::Form::Options o;
  o.caption = kViewerCaption;
  o.border = forms::Form::Border::None;
  o.maximized = true;
  o.showInTaskbar = false;
  // Wine keeps a window with owned windows out of the topmost band unless it
  // starts there; on Windows this only moves the first Activate's effect to
  // the (hidden) creation.
  o.topmost = true;
  o.background = GetSysColor(COLOR_WINDOW);
  o.icon = forms::AppIcon();
  return o;
}

}  // namespace

Form1& Form1::Instance() {
  static Form1 form;
  return form;
}

Form1::Form1() : forms::Form(ViewerOptions()), scene_(view, *this) {}

void Form1::CreateControls() {
  startup_times::Mark("form window made");
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  forms::PictureBox::Options surface;
  surface.border = false;
  surface.ownDC = true;
  surface.overlay = true;
  surface.background = window;
  Picture1.Create(hwnd(), surface);

  // The help picture and the notices lie above the drawing surface, so they
  // are its owned windows; the help picture is placed in the form's pixels,
  // which are the surface's too.
  forms::PictureBox::Options hidden;
  hidden.visible = false;
  hidden.overlay = true;
  hidden.background = window;
  for (forms::PictureBox* box :
       {&Foto_Orta_Mesaj, &Foto_Dusuk_Mesaj, &Foto_Kucuk, &Foto_Buyuk, &Picture2}) {
    box->Create(Picture1.hwnd(), hidden);
  }
  // Every box keeps its JPEG and decodes it when first painted: the help
  // picture and the notice that is not chosen cost nothing at start. The
  // panorama boxes are never shown; the texture loader decodes their picture
  // when it asks, so 15 MB of pixels are not held for the run.
  Picture2.SetPictureData(forms::ResourceBytes(L"HELP_PICTURE"));
  Foto_Orta_Mesaj.SetPictureData(forms::ResourceBytes(L"NOTICE_MEDIUM"));
  Foto_Dusuk_Mesaj.SetPictureData(forms::ResourceBytes(L"NOTICE_LOW"));
  Foto_Kucuk.SetPictureData(forms::ResourceBytes(L"PANORAMA_1024"));
  Foto_Buyuk.SetPictureData(forms::ResourceBytes(L"PANORAMA_2048"));
  startup_times::Mark("picture boxes");

  // Label1 lies on the form's own surface, under Picture1: never seen.
  static HFONT labelFont = forms::MakeFont(L"MS Sans Serif", 8.25, false, false, 162);
  AddLabel(forms::Label{L"F1 = Yardım - F10 Çıkış", 8, 8, labelFont, RGB(0, 0, 0)});

  for (forms::PictureBox* box :
       {&Picture1, &Picture2, &Foto_Orta_Mesaj, &Foto_Dusuk_Mesaj, &Foto_Kucuk, &Foto_Buyuk}) {
    box->onKeyDown = [this](std::int16_t& keyCode, std::int16_t&) { key_isle(keyCode); };
    box->onMouseMove = [this] {
      OnPictureMouseMove(Fare::CursorPoint.x, Fare::CursorPoint.y, view, *this);
    };
  }
  Picture1.onPaint = [this] {
    startup_times::Mark("until paint");
    scene_.RedrawScene();
  };

  Timer1 = &AddTimer(1, [this] {
    startup_times::Mark("first tick");
    startup_times::FinishAndWrite();
    OnTourTimer(view, *this);
  });
  Timer2 = &AddTimer(5000, [this] { OnNoticeTimer(); });
}

void Form1::OnViewerLoad() {
  SetOuterSize(0, 0);
  SetInitialCamera(view);
  opengl_ayarlar1();
  GLinicializace::SetWheelHandler([this](const std::int32_t& wParam) { scroll_move(wParam); });
  GLinicializace::HookMouseWheel(Picture1.hwnd());
  forms::Application::SetTaskVisible(false);
  ShowCursor(FALSE);
  MoveTwips(0.0f, 0.0f, forms::Application::ScreenWidthTwips(),
            forms::Application::ScreenHeightTwips());
  startup_times::Mark("rest of load");
}

void Form1::StartPanoramaDecode() {
  if (largePanorama_.valid()) return;
  try {
    largePanorama_ = std::async(std::launch::async, [] {
      const auto begin = startup_times::Clock::now();
      BitmapImage image;
      // Out of memory gives no picture, as a failed decode does.
      try {
        // Read from the program file, not from its mapped image, so that the
        // 2 MB of JPEG are given back once decoded rather than held to the end;
        // the mapped image when the file is not to be had.
        const std::vector<std::uint8_t> copy = forms::ResourceCopy(L"PANORAMA_2048");
        image = BitmapImage::DecodeJpeg(copy.empty() ? forms::ResourceBytes(L"PANORAMA_2048")
                                                     : std::span<const std::uint8_t>(copy));
      } catch (const std::bad_alloc&) {
      }
      startup_times::Program().Alongside("panorama decode, on its own thread", begin,
                                         startup_times::Clock::now());
      return image;
    });
  } catch (const std::system_error&) {
    // No thread to be had: the loader decodes when it asks.
  }
}

void Form1::opengl_ayarlar1() {
  try {
    SetInitialOrientation(view);
    GLinicializace::SetupPixelFormat(context_.Attach(Picture1.hwnd()));
    startup_times::Mark("pixel format");
    context_.Create();
    context_.MakeCurrent();
    startup_times::Mark("context");
    // Without a current context no GL call may run; the viewer still starts.
    if (context_.Current()) SetInitialGlState();
  } catch (const std::exception&) {
    forms::Application::MsgBox(std::wstring(L"Hata Oluştu - ") + kContactTelephone +
                                   L" Telefona bildire bildirebilirsiniz?",
                               MB_OK, forms::Application::Title());
    forms::Application::End();
  }
  LoadGLTextures();
}

bool Form1::LoadGLTextures() {
  TextureSources sources;
  sources.large = [this] {
    startup_times::Mark("folder steps");
    if (largePanorama_.valid()) {
      BitmapImage image = largePanorama_.get();
      startup_times::Mark("waiting for the panorama decode");
      return image;
    }
    BitmapImage image(Foto_Buyuk.DecodedPicture());
    startup_times::Mark("panorama decode");
    return image;
  };
  sources.small = [this] {
    // The large picture decoded in vain: let it go before the small one.
    if (largePanorama_.valid()) largePanorama_ = {};
    return BitmapImage(Foto_Kucuk.DecodedPicture());
  };
  sources.showMediumNotice = [this] { Foto_Orta_Mesaj.SetVisible(true); };
  sources.showLowNotice = [this] { Foto_Dusuk_Mesaj.SetVisible(true); };
  sources.contextReady = context_.Current();
  forms::FileServices files;
  sources.files = &files;
  return pano::LoadGLTextures(sources, TextureNames);
}

// The drawing surface lies at 0, 0 and Resize stretches it over the whole
// form before anything is drawn: the form's own surface is never seen, and
// the first paint of the shown form comes before that Resize.
RECT Form1::CoveredClientArea() const {
  RECT client{};
  if (Picture1.hwnd()) GetClientRect(hwnd(), &client);
  return client;
}

void Form1::OnViewerResize() {
  startup_times::Mark("until resize");
  const double w = ScaleWidth(), h = ScaleHeight();
  Picture1.Move(0.0, 0.0, w, h);
  // The surface shows with its form before the scene is drawn on it, not
  // after: what Resize draws is then seen at once.
  Picture1.SyncWithContainer();
  // The notices are windows of their own over the surface: the visible one
  // is placed and painted before the scene, so no frame of the photograph
  // reaches the screen without it.
  for (forms::PictureBox* notice : {&Foto_Dusuk_Mesaj, &Foto_Orta_Mesaj}) {
    notice->Move(w / 2 - 305, h / 2 - 40, 610, 80);
    notice->SyncWithContainer();
    if (notice->Visible()) UpdateWindow(notice->hwnd());
  }
  // The view set-up divides by the height and needs the context.
  if (context_.Current() && Picture1.ScaleHeight() > 0.0) {
    scene_.otoc();
    scene_.Pohled();
    scene_.RedrawScene();
  }
}

void Form1::OnViewerActivate() {
  SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  Picture1.SetFocus();
}

void Form1::OnNoticeTimer() {
  Foto_Orta_Mesaj.SetVisible(false);
  Foto_Dusuk_Mesaj.SetVisible(false);
  Timer2->SetEnabled(false);
  Timer1->SetEnabled(true);
  Picture1.SetFocus();
}

void Form1::OnViewerDeactivate() { ExitViewer(); }
void Form1::OnViewerUnload(std::int16_t&) { ExitViewer(); }
void Form1::OnViewerTerminate() { ExitViewer(); }

void Form1::ExitViewer() {
  GLinicializace::UnhookMouseWheel(Picture1.hwnd());
  ShowCursor(TRUE);
  // The context goes before the end, as at any unload of its surface.
  context_.Release();
  forms::Application::End();
}

void Form1::EndProgram() { forms::Application::End(); }

void Form1::key_isle(std::int16_t& KeyCode) { pano::key_isle(KeyCode, view, *this); }

void Form1::scroll_move(const std::int32_t& wParam) { pano::scroll_move(wParam, view, *this); }

void Form1::PlaceHelp(float left, float top, int width, int height) {
  Picture2.Move(left, top, width, height);
}

std::uintptr_t Form1::ActiveWindow() { return reinterpret_cast<std::uintptr_t>(GetActiveWindow()); }

void Form1::MoveCursor(std::int32_t x, std::int32_t y) { SetCursorPos(x, y); }

void Form1::UpdateCursorPoint() { Fare::UpdateCursorPoint(); }

void Form1::SwapSurfaceBuffers() {
  startup_times::Mark("draw");
  context_.Swap();
  startup_times::Mark("swap");
}

void Form1::ekran_koruyucu_yap() {
  char buffer[145] = {};
  const UINT n = SystemDirectory(buffer, sizeof buffer);
  // A name that does not fit leaves the buffer empty: no folder to copy into.
  if (n == 0 || n >= sizeof buffer) throw RunTimeError(76, "Path not found");
  const std::string system(buffer, n);
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  const std::filesystem::path program(path);
  const std::filesystem::path source = program.parent_path() / (program.stem().wstring() + L".exe");
  const std::filesystem::path target =
      std::filesystem::path(system) / (program.stem().wstring() + L".scr");
  // A failing copy is the caller's to handle, as any run-time error.
  std::error_code failed;
  std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing,
                             failed);
  if (!failed) return;
  if (!std::filesystem::exists(source)) throw RunTimeError(53, "File not found");
  throw RunTimeError(75, "Path/File access error");
}

}  // namespace pano
