#include "viewer/form1.hpp"

#include <exception>
#include <filesystem>

#include "forms/app.hpp"
#include "forms/file_services.hpp"
#include "forms/win32_util.hpp"
#include "render/gl_setup_win32.hpp"
#include "render/initial_state.hpp"
#include "render/texture.hpp"
#include "support/product_strings.hpp"
#include "viewer/controls.hpp"
#include "viewer/cursor.hpp"
#include "viewer/wheel_hook.hpp"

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

Picture EmbeddedPicture(const wchar_t* name) { return DecodeJpeg(forms::ResourceBytes(name)); }

}  // namespace

Form1& Form1::Instance() {
  static Form1 form;
  return form;
}

Form1::Form1() : forms::Form(ViewerOptions()), scene_(view, *this) {}

void Form1::CreateControls() {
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
  Picture2.SetPicture(EmbeddedPicture(L"HELP_PICTURE"));
  Foto_Orta_Mesaj.SetPicture(EmbeddedPicture(L"NOTICE_MEDIUM"));
  Foto_Dusuk_Mesaj.SetPicture(EmbeddedPicture(L"NOTICE_LOW"));
  // The panorama boxes are never shown: they keep their JPEG and decode it
  // when the texture loader asks, so 15 MB of pixels are not held for the run.
  Foto_Kucuk.SetPictureData(forms::ResourceBytes(L"PANORAMA_1024"));
  Foto_Buyuk.SetPictureData(forms::ResourceBytes(L"PANORAMA_2048"));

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
  Picture1.onPaint = [this] { scene_.RedrawScene(); };

  Timer1 = &AddTimer(1, [this] { OnTourTimer(view, *this); });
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
}

void Form1::opengl_ayarlar1() {
  try {
    SetInitialOrientation(view);
    GLinicializace::SetupPixelFormat(GetDC(Picture1.hwnd()));
    HGLRC context = wglCreateContext(GetDC(Picture1.hwnd()));
    const BOOL current = context ? wglMakeCurrent(GetDC(Picture1.hwnd()), context) : FALSE;
    // Without a current context no GL call may run; the viewer still starts.
    contextReady_ = context != nullptr && current;
    if (!contextReady_) forms::TraceLastError("wglCreateContext/wglMakeCurrent");
    if (contextReady_) SetInitialGlState();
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
  sources.large = [this] { return Foto_Buyuk.DecodedPicture(); };
  sources.small = [this] { return Foto_Kucuk.DecodedPicture(); };
  sources.showMediumNotice = [this] { Foto_Orta_Mesaj.SetVisible(true); };
  sources.showLowNotice = [this] { Foto_Dusuk_Mesaj.SetVisible(true); };
  sources.contextReady = contextReady_;
  forms::FileServices files;
  sources.files = &files;
  return pano::LoadGLTextures(sources, TextureNames);
}

void Form1::AfterShow() {
  Picture1.SyncWithContainer();
  for (forms::PictureBox* box : {&Foto_Orta_Mesaj, &Foto_Dusuk_Mesaj, &Picture2}) {
    box->SyncWithContainer();
  }
}

void Form1::OnViewerResize() {
  const double w = ScaleWidth(), h = ScaleHeight();
  Picture1.Move(0.0, 0.0, w, h);
  // The view set-up divides by the height and needs the context.
  if (contextReady_ && Picture1.InnerHeight() > 0.0) {
    scene_.otoc();
    scene_.Pohled();
    scene_.RedrawScene();
  }
  Foto_Dusuk_Mesaj.Move(w / 2 - 305, h / 2 - 40, 610, 80);
  Foto_Orta_Mesaj.Move(w / 2 - 305, h / 2 - 40, 610, 80);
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

void Form1::SwapSurfaceBuffers() { SwapBuffers(GetDC(Picture1.hwnd())); }

void Form1::ekran_koruyucu_yap() {
  char buffer[145] = {};
  const UINT n = GetSystemDirectoryA(buffer, sizeof buffer);
  const std::string system(buffer, n < sizeof buffer ? n : 0);
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  const std::filesystem::path program(path);
  const std::filesystem::path source = program.parent_path() / (program.stem().wstring() + L".exe");
  const std::filesystem::path target =
      std::filesystem::path(system) / (program.stem().wstring() + L".scr");
  // A failing copy is the caller's to handle, as any run-time error.
  std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace pano
