// The 24-bit Windows BMP layout of the temporary bitmap, written and read
// field by field.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "support/picture.hpp"

namespace pano {

struct BitmapFileHeader {  // 14 bytes
  std::uint16_t bfType = 0;
  std::uint32_t bfSize = 0;
  std::uint16_t bfReserved1 = 0;
  std::uint16_t bfReserved2 = 0;
  std::uint32_t bfOffBits = 0;
};

struct BitmapInfoHeader {  // 40 bytes
  std::int32_t biSize = 0;
  std::int32_t biWidth = 0;
  std::int32_t biHeight = 0;
  std::int16_t biPlanes = 0;
  std::int16_t biBitCount = 0;
  std::int32_t biCompression = 0;
  std::int32_t biSizeImage = 0;
  std::int32_t biXPelsPerMeter = 0;
  std::int32_t biYPelsPerMeter = 0;
  std::int32_t biClrUsed = 0;
  std::int32_t biClrImportant = 0;
};

// The whole file: 14 + 40 header bytes, then rows bottom first, BGR, padded to 4.
std::vector<std::uint8_t> EncodeBmp24(const Picture& picture);

// What the texture loader reads back. Whatever cannot be read stays zero.
struct TemporaryBitmap {
  BitmapFileHeader file;
  BitmapInfoHeader info;
  std::vector<std::uint8_t> pixels;  // the pixel buffer, as far as the file holds it
};

// Reads the headers field by field, skips a colour table below 24 bits, and
// reads a pixel buffer of width x height x bytes-per-pixel, or of what the
// file still holds when that is less. Sizes that are negative, overflow 32
// bits or exceed maxDimension per side, and bit counts above 32, give an
// empty buffer.
TemporaryBitmap ReadTemporaryBitmap(std::FILE* file, std::int32_t maxDimension);

// The first half of ReadTemporaryBitmap: the headers and any colour table,
// leaving the file at the pixel rows. Gives the pixel buffer's size, or -1
// where ReadTemporaryBitmap would give an empty buffer.
std::int64_t ReadTemporaryBitmapHeaders(std::FILE* file, TemporaryBitmap& bitmap,
                                        std::int32_t maxDimension);

// The second half: the pixel buffer of that size, or of what the file still
// holds when that is less.
void ReadPixelBuffer(std::FILE* file, TemporaryBitmap& bitmap, std::int64_t size);

// Bytes from the file's position to its end; -1 when it cannot tell.
std::int64_t BytesLeftIn(std::FILE* file);

}  // namespace pano
