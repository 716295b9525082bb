// The host's two small forms: the preview card and the settings window.
#pragma once

#include <windows.h>

#include "forms/form_win32.hpp"
#include "forms/picture_box_win32.hpp"

namespace pano {

// The preview: loaded, never shown; its black box with the title card is
// moved into the host's preview window.
class FrmÖnizleme final : public forms::Form {
 public:
  static FrmÖnizleme& Instance();

  forms::PictureBox Picture1;
  forms::Timer* Timer1 = nullptr;  // 400 ms

 private:
  FrmÖnizleme();
  void CreateControls() override;
  void OnLoad() override { OnPreviewLoad(); }
  void OnUnload(std::int16_t&) override { OnPreviewUnload(); }

  void OnPreviewLoad();
  void OnPreviewTimer();
  void OnPreviewUnload();
};

// The settings window: a fixed window that shows the help picture.
class FrmAyarlar final : public forms::Form {
 public:
  static FrmAyarlar& Instance();

  forms::PictureBox Picture1;

 private:
  FrmAyarlar();
  void CreateControls() override;
};

}  // namespace pano
