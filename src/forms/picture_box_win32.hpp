// A picture box: a child window that shows its picture unscaled from its
// inner top-left corner, draws the labels that lie on it, and raises the
// KeyDown, MouseMove and Paint events.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "forms/window_win32.hpp"
#include "support/picture.hpp"

namespace forms {

// A label: text drawn by its container with a transparent background.
struct Label {
  std::wstring caption;
  int left = 0;  // pixels in the container's inner area
  int top = 0;
  HFONT font = nullptr;  // not owned
  COLORREF color = RGB(0, 0, 0);
};

// Draws labels onto a device context (shared by forms and picture boxes).
void DrawLabels(HDC dc, const std::vector<Label>& labels);

// A font by face, point size and style, for the screen's logical DPI.
HFONT MakeFont(const wchar_t* face, double points, bool bold, bool italic, BYTE charset);

class PictureBox : public Window {
 public:
  struct Options {
    bool border = true;  // the single-line border
    bool ownDC = false;  // keeps one private device context (drawing surfaces)
    bool visible = true;
    // Its own window owned by the container rather than a child of it, kept
    // over the container's client area. Needed above and on an OpenGL
    // surface: Wine draws OpenGL only into windows that have no parent and
    // no children, so the surface and whatever lies on it are owned windows.
    bool overlay = false;
    COLORREF background = GetSysColor(COLOR_WINDOW);
  };

  PictureBox() = default;

  void Create(HWND parent, const Options& options);
  // Shows or hides an overlay box with its container: call after the
  // container's window was shown or hidden.
  void SyncWithContainer();

  void SetPicture(pano::Picture picture);
  const pano::Picture& picture() const { return picture_; }
  // A picture kept as its JPEG bytes (not copied: they must outlive the box,
  // as resources do) and decoded on demand.
  void SetPictureData(std::span<const std::uint8_t> jpeg);
  // The picture decoded: the kept one, or a fresh decode of the kept bytes.
  pano::Picture DecodedPicture() const;

  // Place and size in pixels of the container; halves go to the even pixel.
  void Move(double left, double top, double width, double height);
  void SetVisible(bool visible);
  bool Visible() const;
  void SetFocus();

  void AddLabel(Label label) { labels_.push_back(std::move(label)); }

  std::function<void(std::int16_t& keyCode, std::int16_t& shift)> onKeyDown;
  std::function<void()> onMouseMove;
  std::function<void()> onPaint;  // when set, replaces the picture's painting

 private:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void PaintPicture(HDC dc);

  HWND container_ = nullptr;
  bool overlay_ = false;
  bool visible_ = false;  // the Visible property; an overlay shows only with its container
  pano::Picture picture_;
  std::span<const std::uint8_t> pictureData_;
  std::vector<Label> labels_;
};

}  // namespace forms
