// A decoded picture held as the temporary bitmap file holds it: the 54 header
// bytes, then the rows bottom first, blue-green-red, each filled to a multiple
// of 4 bytes. Saving it writes both parts as they are, so a decoded panorama
// never exists twice at full size.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "support/picture.hpp"

namespace pano {

class BitmapImage {
 public:
  static constexpr std::size_t kHeadersSize = 54;

  // A 0 x 0 bitmap: headers only, as the save of a missing picture gives.
  BitmapImage();
  // The picture's rows turned bottom first and filled; a picture without its
  // pixels, or too large for the format's 32-bit sizes, gives 0 x 0.
  BitmapImage(const Picture& picture);  // NOLINT: a picture is a bitmap to the loader

  // Decodes a baseline or progressive JPEG straight into the bitmap's rows:
  // the decoder's own output buffer is turned in place when the rows need no
  // fill bytes. Data it cannot read gives 0 x 0.
  static BitmapImage DecodeJpeg(std::span<const std::uint8_t> jpeg);

  std::int32_t width() const { return width_; }
  std::int32_t height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  // The file's first 54 bytes: file header and information header.
  std::span<const std::uint8_t> headers() const { return headers_; }
  // The pixel rows as the file holds them after the headers.
  std::span<const std::uint8_t> rows() const { return {rows_.get(), rowsSize_}; }

 private:
  struct FreeRows {
    void (*release)(void*) = nullptr;
    void operator()(std::uint8_t* p) const {
      if (p && release) release(p);
    }
  };
  using Rows = std::unique_ptr<std::uint8_t[], FreeRows>;

  BitmapImage(std::int32_t width, std::int32_t height, Rows rows, std::size_t rowsSize);

  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::array<std::uint8_t, kHeadersSize> headers_{};
  Rows rows_;
  std::size_t rowsSize_ = 0;
};

}  // namespace pano
