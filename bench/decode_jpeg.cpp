// Decode-only tool: reads a JPEG file and decodes it as the saver does, into
// the temporary bitmap's rows, nothing else, so that it can be timed as a
// process beside djpeg or decode_turbo. It links only the decoder, so that
// loading GL libraries does not count against it.
//
// Usage: decode_jpeg FILE.jpg
#include <cstdio>

#include "bench_util.hpp"
#include "support/bitmap_image.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE.jpg\n", argv[0]);
    return 2;
  }
  const pano::BitmapImage image = pano::BitmapImage::DecodeJpeg(bench::ReadFile(argv[1]));
  return image.empty() ? 1 : 0;
}
