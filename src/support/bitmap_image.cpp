#include "support/bitmap_image.hpp"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

// Declarations only: the decoder itself is built in picture.cpp.
#include <stb_image.h>

namespace pano {
namespace {

std::int64_t Stride(std::int64_t width) { return (width * 3 + 3) / 4 * 4; }

// Sides whose rows the format's 32-bit sizes can hold.
bool Fits(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 &&
         Stride(width) * height <=
             static_cast<std::int64_t>(UINT32_MAX - BitmapImage::kHeadersSize);
}

void Put16(std::uint8_t*& p, std::uint16_t v) {
  *p++ = static_cast<std::uint8_t>(v & 0xFF);
  *p++ = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::uint8_t*& p, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) *p++ = static_cast<std::uint8_t>(v >> shift);
}

void StbFree(void* p) { stbi_image_free(p); }

}  // namespace

BitmapImage::BitmapImage() : BitmapImage(0, 0, Rows(nullptr, FreeRows{}), 0) {}

BitmapImage::BitmapImage(std::int32_t width, std::int32_t height, Rows rows, std::size_t rowsSize)
    : width_(width), height_(height), rows_(std::move(rows)), rowsSize_(rowsSize) {
  const std::uint32_t imageSize = static_cast<std::uint32_t>(rowsSize_);
  std::uint8_t* p = headers_.data();
  Put16(p, 0x4D42);  // "BM"
  Put32(p, static_cast<std::uint32_t>(kHeadersSize) + imageSize);
  Put16(p, 0);
  Put16(p, 0);
  Put32(p, kHeadersSize);
  Put32(p, 40);  // information header size
  Put32(p, static_cast<std::uint32_t>(width_));
  Put32(p, static_cast<std::uint32_t>(height_));
  Put16(p, 1);   // planes
  Put16(p, 24);  // bits per pixel
  Put32(p, 0);   // BI_RGB, uncompressed
  Put32(p, imageSize);
  Put32(p, 0);
  Put32(p, 0);
  Put32(p, 0);
  Put32(p, 0);
}

BitmapImage::BitmapImage(const Picture& picture) : BitmapImage() {
  const std::int64_t width = picture.width, height = picture.height;
  if (!Fits(width, height) || static_cast<std::int64_t>(picture.bgr.size() / 3) < width * height) {
    return;
  }
  const std::size_t stride = static_cast<std::size_t>(Stride(width));
  const std::size_t size = stride * static_cast<std::size_t>(height);
  Rows rows(static_cast<std::uint8_t*>(std::calloc(size, 1)), FreeRows{&std::free});
  if (!rows) return;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
    std::memcpy(rows.get() + (static_cast<std::size_t>(height) - 1 - y) * stride,
                picture.bgr.data() + y * rowBytes, rowBytes);
  }
  *this = BitmapImage(picture.width, picture.height, std::move(rows), size);
}

BitmapImage BitmapImage::DecodeJpeg(std::span<const std::uint8_t> jpeg) {
  if (jpeg.empty() || jpeg.size() > static_cast<std::size_t>(INT_MAX)) return {};
  int w = 0, h = 0, channels = 0;
  Rows decoded(
      stbi_load_from_memory(jpeg.data(), static_cast<int>(jpeg.size()), &w, &h, &channels, 3),
      FreeRows{&StbFree});
  if (!decoded || !Fits(w, h)) return {};

  // stb gives the rows top first, red-green-blue, without fill bytes.
  const std::size_t width = static_cast<std::size_t>(w), height = static_cast<std::size_t>(h);
  const std::size_t rowBytes = width * 3;
  const std::size_t stride = static_cast<std::size_t>(Stride(w));
  if (stride != rowBytes) {
    // Fill bytes make the rows longer than the decoder's: one copy, only for
    // widths that are not a multiple of 4 (never the panoramas).
    const std::size_t size = stride * height;
    Rows rows(static_cast<std::uint8_t*>(std::calloc(size, 1)), FreeRows{&std::free});
    if (!rows) return {};
    for (std::size_t y = 0; y < height; ++y) {
      const std::uint8_t* from = decoded.get() + y * rowBytes;
      std::uint8_t* to = rows.get() + (height - 1 - y) * stride;
      for (std::size_t x = 0; x < rowBytes; x += 3) {
        to[x] = from[x + 2];
        to[x + 1] = from[x + 1];
        to[x + 2] = from[x];
      }
    }
    return BitmapImage(w, h, std::move(rows), size);
  }

  // In place: swap row y with row h-1-y, turning red-green-blue into
  // blue-green-red on the way; the middle row of an odd height only turns.
  std::uint8_t* base = decoded.get();
  for (std::size_t top = 0, bottom = height - 1; top <= bottom; ++top, --bottom) {
    std::uint8_t* a = base + top * rowBytes;
    std::uint8_t* b = base + bottom * rowBytes;
    if (a == b) {
      for (std::size_t x = 0; x < rowBytes; x += 3) std::swap(a[x], a[x + 2]);
      break;
    }
    for (std::size_t x = 0; x < rowBytes; x += 3) {
      const std::uint8_t ar = a[x], ag = a[x + 1], ab = a[x + 2];
      a[x] = b[x + 2];
      a[x + 1] = b[x + 1];
      a[x + 2] = b[x];
      b[x] = ab;
      b[x + 1] = ag;
      b[x + 2] = ar;
    }
    if (bottom == 0) break;
  }
  return BitmapImage(w, h, std::move(decoded), rowBytes * height);
}

}  // namespace pano
