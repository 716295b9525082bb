#include "render/sphere.hpp"

#include "render/scene.hpp"

namespace pano {
namespace {

// Hands the sphere straight to the current GL context.
struct GlEmitter {
  void begin(GLenum mode) { glBegin(mode); }
  void color(float r, float g, float b) { glColor3f(r, g, b); }
  void texcoord(float s, float t) { glTexCoord2f(s, t); }
  void vertex(float x, float y, float z) { glVertex3f(x, y, z); }
  void end() { glEnd(); }
};

}  // namespace

// Emits the sphere; RedrawScene calls it while SceneList is being compiled.
void Scene::Objekt() {
  if (!surface_.ContextReady()) return;
  GlEmitter gl;
  EmitSphere(gl);
}

}  // namespace pano
