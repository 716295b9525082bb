// Decode-only tool: reads a JPEG file and decodes it with the saver's decoder,
// nothing else, so that it can be timed as a process beside djpeg. It links
// only the decoder, so that loading GL libraries does not count against it.
//
// Usage: decode_jpeg FILE.jpg
#include <cstdio>

#include "bench_util.hpp"
#include "support/picture.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE.jpg\n", argv[0]);
    return 2;
  }
  const pano::Picture picture = pano::DecodeJpeg(bench::ReadFile(argv[1]));
  return picture.empty() ? 1 : 0;
}
