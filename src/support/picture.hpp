// A decoded picture and the JPEG decoder of the picture service.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pano {

struct Picture {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> bgr;  // top row first, 3 bytes a pixel, blue-green-red

  bool empty() const { return width <= 0 || height <= 0; }
};

// Decodes a baseline or progressive JPEG (restart intervals allowed).
// Gives an empty picture for data it cannot read.
Picture DecodeJpeg(std::span<const std::uint8_t> data);

}  // namespace pano
