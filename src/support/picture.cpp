#include "support/picture.hpp"

#include <climits>
#include <cstdlib>

// Larger than any texture a driver takes; a header claiming more is corrupt
// or hostile, and stb_image refuses it before allocating.
#define STBI_MAX_DIMENSIONS 16384
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace pano {

Picture DecodeJpeg(std::span<const std::uint8_t> data) {
  Picture picture;
  if (data.empty() || data.size() > static_cast<std::size_t>(INT_MAX)) return picture;

  int width = 0, height = 0, channels = 0;
  stbi_uc* rgb = stbi_load_from_memory(data.data(), static_cast<int>(data.size()), &width, &height,
                                       &channels, 3);
  if (rgb == nullptr) return picture;
  if (width <= 0 || height <= 0) {
    stbi_image_free(rgb);
    return picture;
  }

  // stb gives top row first in RGB order; the picture service holds BGR.
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  picture.bgr.resize(count * 3);
  for (std::size_t p = 0; p < count; ++p) {
    picture.bgr[p * 3 + 0] = rgb[p * 3 + 2];
    picture.bgr[p * 3 + 1] = rgb[p * 3 + 1];
    picture.bgr[p * 3 + 2] = rgb[p * 3 + 0];
  }
  stbi_image_free(rgb);
  picture.width = width;
  picture.height = height;
  return picture;
}

}  // namespace pano
