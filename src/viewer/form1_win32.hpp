// Form1: the full-screen viewer with its OpenGL drawing surface, notices,
// help picture and the two timers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <future>
#include <vector>

#include "forms/form_win32.hpp"
#include "forms/picture_box_win32.hpp"
#include "render/scene.hpp"
#include "render/view_state.hpp"
#include "render/wgl_context_win32.hpp"
#include "support/bitmap_image.hpp"
#include "viewer/viewer_shell.hpp"

namespace pano {

class Form1 final : public forms::Form, public ViewerShell, public DrawingSurface {
 public:
  // The program's one viewer, created on first use.
  static Form1& Instance();

  ViewState view;
  std::vector<GLuint> TextureNames;

  forms::PictureBox Picture1;          // the OpenGL drawing surface
  forms::PictureBox Picture2;          // the help picture
  forms::PictureBox Foto_Orta_Mesaj;   // medium-quality notice
  forms::PictureBox Foto_Dusuk_Mesaj;  // low-quality notice
  forms::PictureBox Foto_Kucuk;        // carries the 1024 x 1024 panorama
  forms::PictureBox Foto_Buyuk;        // carries the 2048 x 2048 panorama
  forms::Timer* Timer1 = nullptr;      // the tour, 1 ms
  forms::Timer* Timer2 = nullptr;      // the notice, 5000 ms

  // Starts decoding the large panorama on a thread of its own, so that it is
  // ready when the texture loader saves it. Main calls it once it knows the
  // viewer will show; the large picture is the choice unless the driver's
  // maximum texture size is exactly 1024, which only the context can tell.
  void StartPanoramaDecode();

  void opengl_ayarlar1();
  bool LoadGLTextures();
  void key_isle(std::int16_t& KeyCode);
  void scroll_move(const std::int32_t& wParam);
  void ekran_koruyucu_yap();
  // Where ekran_koruyucu_yap asks for the system folder; tests put in others.
  static inline UINT(WINAPI* SystemDirectory)(LPSTR, UINT) = GetSystemDirectoryA;
  bool ContextReady() const override { return context_.Current(); }

  // ViewerShell
  void FullRedraw() override { scene_.FullRedraw(); }
  void LightingRedraw(std::int16_t keyCode) override { scene_.LightingRedraw(keyCode); }
  void Replay() override { scene_.ReplayScene(); }
  double InnerWidth() const override { return ScaleWidth(); }
  double InnerHeight() const override { return ScaleHeight(); }
  void PlaceHelp(float left, float top, int width, int height) override;
  void SetHelpVisible(bool visible) override { Picture2.SetVisible(visible); }
  bool HelpVisible() const override { return Picture2.Visible(); }
  [[noreturn]] void ExitViewer() override;
  [[noreturn]] void EndProgram() override;
  void FocusSurface() override { Picture1.SetFocus(); }
  std::uintptr_t ActiveWindow() override;
  void MoveCursor(std::int32_t x, std::int32_t y) override;
  void UpdateCursorPoint() override;

  // DrawingSurface
  double SurfaceWidth() const override { return Picture1.ScaleWidth(); }
  double SurfaceHeight() const override { return Picture1.ScaleHeight(); }
  void SwapSurfaceBuffers() override;

 private:
  Form1();

  void CreateControls() override;
  void OnLoad() override { OnViewerLoad(); }
  void OnResize() override { OnViewerResize(); }
  void OnActivate() override { OnViewerActivate(); }
  void OnDeactivate() override { OnViewerDeactivate(); }
  void OnUnload(std::int16_t& cancel) override { OnViewerUnload(cancel); }
  void OnTerminate() override { OnViewerTerminate(); }
  RECT CoveredClientArea() const override;

  void OnViewerLoad();
  void OnViewerResize();
  void OnViewerActivate();
  void OnViewerDeactivate();
  void OnViewerUnload(std::int16_t& Cancel);
  void OnViewerTerminate();
  void OnNoticeTimer();

  Scene scene_;
  // The context on Picture1; declared after it, so it goes first.
  WglContext context_;
  std::future<BitmapImage> largePanorama_;
};

}  // namespace pano
