// The scene: display list 1 (SceneList), the two drawing paths and the camera.
#pragma once

#include <cstdint>

#include "render/gl.hpp"
#include "render/view_state.hpp"

namespace pano {

// The drawing surface Picture1 as the renderer sees it.
class DrawingSurface {
 public:
  virtual ~DrawingSurface() = default;
  virtual double SurfaceWidth() const = 0;   // inner width, pixels, may be fractional
  virtual double SurfaceHeight() const = 0;  // inner height, pixels
  virtual void SwapSurfaceBuffers() = 0;     // SwapBuffers on Picture1's own DC
  virtual bool ContextReady() const = 0;     // a rendering context is current
};

class Scene {
 public:
  static constexpr GLuint SceneList = 1;

  Scene(const ViewState& view, DrawingSurface& surface) : view_(view), surface_(surface) {}

  void Objekt();       // emits the textured sphere
  void RedrawScene();  // rebuilds SceneList while drawing it, then swaps
  void ReplayScene();  // model-view from the view state, replays SceneList, swaps
  void otoc();         // model-view from the view state, then RedrawScene
  void Pohled();       // viewport and projection, then kamera
  void kamera();       // perspective and look-at onto the current matrix

  // The drawing sequences the controls ask for.
  void FullRedraw() {
    otoc();
    Pohled();
    RedrawScene();
  }
  void LightingRedraw(std::int16_t keyCode);  // preset, otoc, Pohled

 private:
  void LoadModelView();

  const ViewState& view_;
  DrawingSurface& surface_;
};

}  // namespace pano
