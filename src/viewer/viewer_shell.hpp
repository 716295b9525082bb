// What the controls ask of the viewer window: the drawing sequences of the
// scene and a few window services. The Win32 viewer implements it with the
// real scene; tests implement it with a recorder.
#pragma once

#include <cstdint>

namespace pano {

class DrawingSequences {
 public:
  virtual ~DrawingSequences() = default;
  // otoc, Pohled, RedrawScene: a changed field of view or a new size.
  virtual void FullRedraw() = 0;
  // The lighting preset of an F3..F8 key code, then otoc and Pohled.
  virtual void LightingRedraw(std::int16_t keyCode) = 0;
  // ReplayScene: turning and scaling steps.
  virtual void Replay() = 0;
};

class ViewerShell : public DrawingSequences {
 public:
  // Inner size of Form1 in pixels, read afresh at every use.
  virtual double InnerWidth() const = 0;
  virtual double InnerHeight() const = 0;

  // The help picture Picture2: place (pixels of the form), size, visibility.
  virtual void PlaceHelp(float left, float top, int width, int height) = 0;
  virtual void SetHelpVisible(bool visible) = 0;
  virtual bool HelpVisible() const = 0;

  // Leaves the viewer (unhook, cursor shown, end). The program never returns
  // from it; a recorder does, and callers then return at once.
  virtual void ExitViewer() = 0;
  // Ends the program at once without ExitViewer's steps.
  virtual void EndProgram() = 0;

  // Keyboard focus to Picture1.
  virtual void FocusSurface() = 0;
  // GetActiveWindow of the program's thread; 0 when none.
  virtual std::uintptr_t ActiveWindow() = 0;

  // Cursor services of mouse-look, screen pixels.
  virtual void MoveCursor(std::int32_t x, std::int32_t y) = 0;  // SetCursorPos
  virtual void UpdateCursorPoint() = 0;  // samples the cursor into CursorPoint
};

}  // namespace pano
