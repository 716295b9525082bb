// Memory: the peak resident size of a process that loads the texture once,
// against one that only sets up the same offscreen context. Prints kB.
//
// Usage: bench_memory idle
//        bench_memory load PANORAMA_2048.jpg
//        bench_memory direct PANORAMA_2048.jpg
// "idle": the context alone. "load": LoadGLTextures, which decodes the
// picture itself. "direct": decode, then one glTexImage2D from the decoded
// rows, the least any viewer holds. The last two print peak_kb (the whole
// process), held_kb (resident before the load) and upload_peak_kb (the peak
// from there on).
#include <cstdio>
#include <string>
#include <vector>

#include "bench_util.hpp"
#include "offscreen.hpp"
#include "render/texture.hpp"
#include "support/picture.hpp"

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (!(argc == 2 && mode == "idle") && !(argc == 3 && (mode == "load" || mode == "direct"))) {
    std::fprintf(stderr, "usage: %s idle | load PANORAMA_2048.jpg | direct PANORAMA_2048.jpg\n",
                 argv[0]);
    return 2;
  }
  bench::OffscreenContext context;
  bench::TempFolder folder;
  if (mode == "idle") {
    std::printf("peak_kb %ld\n", bench::StatusKb("VmHWM"));
    return 0;
  }

  // Both keep the JPEG bytes, as the saver keeps them in its resources.
  const std::vector<std::uint8_t> jpeg = bench::ReadFile(argv[2]);
  std::vector<GLuint> names(1, 0);
  long decodePeak = 0;
  long held = 0;
  bool reset = false;
  if (mode == "load") {
    // The saver's way: the loader decodes the chosen picture itself and
    // releases it once the temporary bitmap is written.
    decodePeak = bench::StatusKb("VmHWM");
    reset = bench::ResetPeak();
    held = bench::StatusKb("VmRSS");
    pano::TextureSources sources;
    sources.large = [&jpeg] { return pano::DecodeJpeg(jpeg); };
    sources.folder = (folder.path() / "tarmesk").string();
    sources.file = (folder.path() / "tarmesk" / "nelvita.com").string();
    pano::LoadGLTextures(sources, names);
  } else {
    const pano::Picture picture = pano::DecodeJpeg(jpeg);
    if (picture.empty()) return 2;
    decodePeak = bench::StatusKb("VmHWM");
    reset = bench::ResetPeak();
    held = bench::StatusKb("VmRSS");
    glGenTextures(1, &names[0]);
    glBindTexture(GL_TEXTURE_2D, names[0]);
    glTexImage2D(GL_TEXTURE_2D, 0, 3, picture.width, picture.height, 0, GL_BGR_EXT,
                 GL_UNSIGNED_BYTE, picture.bgr.data());
  }
  glFinish();
  const long uploadPeak = bench::StatusKb("VmHWM");

  // The whole process's peak is the larger of the decode's and the upload's.
  std::printf("peak_kb %ld\n", uploadPeak > decodePeak ? uploadPeak : decodePeak);
  std::printf("held_kb %ld\n", held);
  // Without the reset the upload's own peak cannot be told from the decode's.
  if (reset) std::printf("upload_peak_kb %ld\n", uploadPeak);
  return 0;
}
