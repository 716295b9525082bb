// Frames: a ReplayScene frame against a RedrawScene frame and a full redraw
// (otoc, Pohled, RedrawScene), in one 1024 x 768 offscreen context with the
// panorama texture loaded. Each frame ends with glFinish inside its timer.
//
// Usage: bench_frames PANORAMA_2048.jpg [ROUNDS] [FRAMES_PER_ROUND]
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "bench_util.hpp"
#include "offscreen.hpp"
#include "render/scene.hpp"
#include "render/texture.hpp"
#include "render/view_state.hpp"
#include "support/picture.hpp"

namespace {

// The offscreen buffer has nothing to swap; the timer's glFinish ends a frame.
class OffscreenSurface : public pano::DrawingSurface {
 public:
  double SurfaceWidth() const override { return bench::OffscreenContext::kWidth; }
  double SurfaceHeight() const override { return bench::OffscreenContext::kHeight; }
  void SwapSurfaceBuffers() override {}
  bool ContextReady() const override { return true; }
};

// Seconds for `frames` frames drawn by `draw`, turning the view a degree
// before each, as the tour does.
double TimeFrames(int frames, pano::ViewState& view, const std::function<void()>& draw) {
  double total = 0;
  for (int f = 0; f < frames; ++f) {
    view.RotationY += 1.0f;
    const auto start = bench::Clock::now();
    draw();
    glFinish();
    total += bench::Seconds(start, bench::Clock::now());
  }
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PANORAMA_2048.jpg [ROUNDS] [FRAMES_PER_ROUND]\n", argv[0]);
    return 2;
  }
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
  const int frames = argc > 3 ? std::atoi(argv[3]) : 10;

  bench::OffscreenContext context;
  const pano::Picture picture = pano::DecodeJpeg(bench::ReadFile(argv[1]));
  if (picture.empty()) return 2;
  bench::TempFolder folder;
  pano::TextureSources sources;
  sources.large = [&picture] { return picture; };
  sources.folder = (folder.path() / "tarmesk").string();
  sources.file = (folder.path() / "tarmesk" / "nelvita.com").string();
  std::vector<GLuint> names;
  pano::LoadGLTextures(sources, names);

  // The view after the viewer's load.
  pano::ViewState view;
  pano::SetInitialCamera(view);
  pano::SetInitialOrientation(view);
  OffscreenSurface surface;
  pano::Scene scene(view, surface);
  scene.FullRedraw();  // SceneList exists from here on, as after the first resize
  glFinish();

  const std::function<void()> replay = [&] { scene.ReplayScene(); };
  const std::function<void()> redraw = [&] { scene.RedrawScene(); };
  const std::function<void()> full = [&] { scene.FullRedraw(); };
  TimeFrames(frames, view, replay);  // warm-up
  TimeFrames(frames, view, redraw);
  TimeFrames(frames, view, full);

  std::vector<double> replayVsRedraw, replayVsFull;
  for (int r = 0; r < rounds; ++r) {
    // The order turns each round, so that no kind always follows another.
    double replayTime = 0, redrawTime = 0, fullTime = 0;
    for (int k = 0; k < 3; ++k) {
      switch ((k + r) % 3) {
        case 0:
          replayTime = TimeFrames(frames, view, replay);
          break;
        case 1:
          redrawTime = TimeFrames(frames, view, redraw);
          break;
        default:
          fullTime = TimeFrames(frames, view, full);
          break;
      }
    }
    replayVsRedraw.push_back(replayTime / redrawTime);
    replayVsFull.push_back(replayTime / fullTime);
  }
  std::printf("replay_vs_redraw %.3f min %.3f max %.3f\n", bench::Median(replayVsRedraw),
              bench::Min(replayVsRedraw), bench::Max(replayVsRedraw));
  std::printf("replay_vs_full %.3f min %.3f max %.3f\n", bench::Median(replayVsFull),
              bench::Min(replayVsFull), bench::Max(replayVsFull));
  std::printf("rounds %d frames_per_round %d\n", rounds, frames);
  glDeleteTextures(1, &names[0]);
  return 0;
}
