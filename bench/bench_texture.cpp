// Texture load: the saver's whole path (decode, then LoadGLTextures with its
// bitmap round trip through the disk) against the least any viewer must do
// (decode, then upload the decoded pixels directly). Both in one process,
// alternating, so that the machine's drift cancels out of each pair's ratio.
//
// Usage: bench_texture PANORAMA_2048.jpg [PAIRS]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_util.hpp"
#include "offscreen.hpp"
#include "render/texture.hpp"
#include "support/picture.hpp"

namespace {

// Decode and LoadGLTextures, with the temporary folder in `folder`.
double SaverPath(const std::vector<std::uint8_t>& jpeg, const std::filesystem::path& folder) {
  const auto start = bench::Clock::now();
  pano::TextureSources sources;
  sources.large = [&jpeg] { return pano::DecodeJpeg(jpeg); };
  sources.folder = (folder / "tarmesk").string();
  sources.file = (folder / "tarmesk" / "nelvita.com").string();
  std::vector<GLuint> names;
  pano::LoadGLTextures(sources, names);
  glFinish();
  const double seconds = bench::Seconds(start, bench::Clock::now());
  glDeleteTextures(1, &names[0]);
  return seconds;
}

// Decode and one glTexImage2D from the decoded rows.
double DirectPath(const std::vector<std::uint8_t>& jpeg) {
  const auto start = bench::Clock::now();
  const pano::Picture picture = pano::DecodeJpeg(jpeg);
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, 3, picture.width, picture.height, 0, GL_BGR_EXT, GL_UNSIGNED_BYTE,
               picture.bgr.data());
  glFinish();
  const double seconds = bench::Seconds(start, bench::Clock::now());
  glDeleteTextures(1, &name);
  return seconds;
}

// Decode alone, to show which share of both paths the decoder takes.
double DecodeOnly(const std::vector<std::uint8_t>& jpeg) {
  const auto start = bench::Clock::now();
  const pano::Picture picture = pano::DecodeJpeg(jpeg);
  const double seconds = bench::Seconds(start, bench::Clock::now());
  if (picture.empty()) std::exit(3);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PANORAMA_2048.jpg [PAIRS]\n", argv[0]);
    return 2;
  }
  const int pairs = argc > 2 ? std::atoi(argv[2]) : 7;
  const std::vector<std::uint8_t> jpeg = bench::ReadFile(argv[1]);
  if (pano::DecodeJpeg(jpeg).width != 2048) {
    std::fprintf(stderr, "%s is not the 2048 panorama\n", argv[1]);
    return 2;
  }
  bench::OffscreenContext context;
  bench::TempFolder folder;

  SaverPath(jpeg, folder.path());  // warm-up: file cache, driver, allocator
  DirectPath(jpeg);
  std::vector<double> ratios, decodeShare;
  for (int i = 0; i < pairs; ++i) {
    // Which one goes first alternates, so neither always gets a warm cache.
    double saver = 0, direct = 0;
    if (i % 2 == 0) {
      saver = SaverPath(jpeg, folder.path());
      direct = DirectPath(jpeg);
    } else {
      direct = DirectPath(jpeg);
      saver = SaverPath(jpeg, folder.path());
    }
    ratios.push_back(saver / direct);
    decodeShare.push_back(DecodeOnly(jpeg) / direct);
  }
  std::printf("texture_load_ratio %.3f min %.3f max %.3f pairs %d\n", bench::Median(ratios),
              bench::Min(ratios), bench::Max(ratios), pairs);
  std::printf("decode_share_of_direct %.3f\n", bench::Median(decodeShare));
  return 0;
}
