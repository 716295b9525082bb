// libjpeg-turbo's side of the decode comparison, for machines without djpeg:
// reads a JPEG file and decodes it into blue-green-red rows in memory with
// the system's libjpeg-turbo, nothing else.
//
// Usage: decode_turbo FILE.jpg
// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>
#include <vector>

// after the standard headers
#include <jpeglib.h>

#include "bench_util.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE.jpg\n", argv[0]);
    return 2;
  }
  const std::vector<std::uint8_t> data = bench::ReadFile(argv[1]);
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);  // exits on a broken file
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&info);
  const std::size_t row = static_cast<std::size_t>(info.output_width) * 3;
  std::vector<unsigned char> pixels(row * info.output_height);
  while (info.output_scanline < info.output_height) {
    unsigned char* at = pixels.data() + row * info.output_scanline;
    jpeg_read_scanlines(&info, &at, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return pixels.empty() ? 1 : 0;
}
