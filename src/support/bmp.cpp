#include "support/bmp.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "support/rounding.hpp"

namespace pano {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kHeadersSize = kFileHeaderSize + kInfoHeaderSize;

// Bit counts above this are no BMP; refusing them keeps the buffer bounded.
constexpr std::int16_t kMaxBitCount = 32;

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint16_t Get16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t Get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Reads up to `size` bytes into `dest`; whatever the file does not hold stays
// as it was (zero).
void ReadBlock(std::FILE* file, std::uint8_t* dest, std::size_t size) {
  if (file == nullptr || size == 0) return;
  (void)std::fread(dest, 1, size, file);
}

// Passes over `count` bytes by reading them, so that a count far beyond the
// end of the file costs no more than the file's length.
void SkipBytes(std::FILE* file, std::int64_t count) {
  std::array<std::uint8_t, 4096> scratch;
  while (count > 0) {
    const std::size_t chunk = count < static_cast<std::int64_t>(scratch.size())
                                  ? static_cast<std::size_t>(count)
                                  : scratch.size();
    const std::size_t got = std::fread(scratch.data(), 1, chunk, file);
    if (got < chunk) return;
    count -= static_cast<std::int64_t>(got);
  }
}

// Reads up to `limit` bytes, as many as the file holds.
std::vector<std::uint8_t> ReadUpTo(std::FILE* file, std::size_t limit) {
  std::vector<std::uint8_t> out;
  const std::int64_t left = BytesLeftIn(file);
  if (left >= 0) {
    out.resize(std::min(limit, static_cast<std::size_t>(left)));
    out.resize(std::fread(out.data(), 1, out.size(), file));
    return out;
  }
  // A stream that cannot seek: a chunk at a time.
  constexpr std::size_t kChunk = std::size_t{1} << 20;
  while (out.size() < limit) {
    const std::size_t at = out.size();
    const std::size_t want = std::min(kChunk, limit - at);
    out.resize(at + want);
    const std::size_t got = std::fread(out.data() + at, 1, want, file);
    out.resize(at + got);
    if (got < want) break;
  }
  return out;
}

}  // namespace

std::int64_t BytesLeftIn(std::FILE* file) {
#ifdef _WIN32
  const std::int64_t at = _ftelli64(file);
  if (at < 0 || _fseeki64(file, 0, SEEK_END) != 0) return -1;
  const std::int64_t end = _ftelli64(file);
  if (_fseeki64(file, at, SEEK_SET) != 0) return -1;
#else
  const std::int64_t at = ftello(file);
  if (at < 0 || fseeko(file, 0, SEEK_END) != 0) return -1;
  const std::int64_t end = ftello(file);
  if (fseeko(file, at, SEEK_SET) != 0) return -1;
#endif
  return end >= at ? end - at : 0;
}

std::vector<std::uint8_t> EncodeBmp24(const Picture& picture) {
  // A picture whose pixels are missing, or too large for the format's 32-bit
  // sizes, is written as a 0 x 0 bitmap.
  std::int64_t width = picture.width;
  std::int64_t height = picture.height;
  const std::int64_t stride = (width * 3 + 3) / 4 * 4;  // sides below 2^31: no overflow
  if (picture.empty() || static_cast<std::int64_t>(picture.bgr.size() / 3) < width * height ||
      stride * height > static_cast<std::int64_t>(UINT32_MAX - kHeadersSize)) {
    width = height = 0;
  }
  const std::int64_t imageSize = width == 0 ? 0 : stride * height;

  std::vector<std::uint8_t> out;
  out.reserve(kHeadersSize + static_cast<std::size_t>(imageSize));
  Put16(out, 0x4D42);  // "BM"
  Put32(out, static_cast<std::uint32_t>(kHeadersSize + imageSize));
  Put16(out, 0);
  Put16(out, 0);
  Put32(out, kHeadersSize);
  Put32(out, kInfoHeaderSize);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height));
  Put16(out, 1);   // planes
  Put16(out, 24);  // bits per pixel
  Put32(out, 0);   // BI_RGB, uncompressed
  Put32(out, static_cast<std::uint32_t>(imageSize));
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);

  // Bottom row first; each row filled up to a multiple of 4 bytes.
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  for (std::int64_t y = height - 1; y >= 0; --y) {
    const auto row = picture.bgr.begin() +
                     static_cast<std::ptrdiff_t>(y) * static_cast<std::ptrdiff_t>(rowBytes);
    out.insert(out.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
    out.resize(out.size() + static_cast<std::size_t>(stride) - rowBytes, 0);
  }
  return out;
}

std::int64_t ReadTemporaryBitmapHeaders(std::FILE* file, TemporaryBitmap& bitmap,
                                        std::int32_t maxDimension) {
  bitmap = {};
  if (file == nullptr) return -1;

  std::array<std::uint8_t, kFileHeaderSize> fh{};
  ReadBlock(file, fh.data(), fh.size());
  bitmap.file.bfType = Get16(&fh[0]);
  bitmap.file.bfSize = Get32(&fh[2]);
  bitmap.file.bfReserved1 = Get16(&fh[6]);
  bitmap.file.bfReserved2 = Get16(&fh[8]);
  bitmap.file.bfOffBits = Get32(&fh[10]);

  std::array<std::uint8_t, kInfoHeaderSize> ih{};
  ReadBlock(file, ih.data(), ih.size());
  BitmapInfoHeader& info = bitmap.info;
  info.biSize = static_cast<std::int32_t>(Get32(&ih[0]));
  info.biWidth = static_cast<std::int32_t>(Get32(&ih[4]));
  info.biHeight = static_cast<std::int32_t>(Get32(&ih[8]));
  info.biPlanes = static_cast<std::int16_t>(Get16(&ih[12]));
  info.biBitCount = static_cast<std::int16_t>(Get16(&ih[14]));
  info.biCompression = static_cast<std::int32_t>(Get32(&ih[16]));
  info.biSizeImage = static_cast<std::int32_t>(Get32(&ih[20]));
  info.biXPelsPerMeter = static_cast<std::int32_t>(Get32(&ih[24]));
  info.biYPelsPerMeter = static_cast<std::int32_t>(Get32(&ih[28]));
  info.biClrUsed = static_cast<std::int32_t>(Get32(&ih[32]));
  info.biClrImportant = static_cast<std::int32_t>(Get32(&ih[36]));

  // Below 24 bits a colour table of biClrUsed + 1 four-byte entries comes
  // first (a single entry when biClrUsed is 0); a negative count skips none.
  if (info.biBitCount < 24 && info.biClrUsed >= 0) {
    SkipBytes(file, (static_cast<std::int64_t>(info.biClrUsed) + 1) * 4);
  }

  // Bytes per pixel: bits / 8 to the nearest whole number, halves to even,
  // so 24 gives 3, 4 gives 0 and 12 gives 2.
  const std::int64_t bytesPerPixel = ToInt16(info.biBitCount / 8.0).value_or(0);

  // The size in 64 bits. What the format's 32-bit arithmetic could not hold,
  // negative sizes, sides beyond maxDimension and bit counts no BMP has give
  // an empty buffer; nothing is read into it then.
  const std::int64_t width = info.biWidth;
  const std::int64_t height = info.biHeight;
  if (width < 0 || height < 0 || width > maxDimension || height > maxDimension ||
      bytesPerPixel < 0 || info.biBitCount > kMaxBitCount) {
    return -1;
  }
  // Both sides are below 2^31 here, so their product fits in 64 bits.
  const std::int64_t pixelCount = width * height;
  if (bytesPerPixel > 0 && pixelCount > INT32_MAX / bytesPerPixel) return -1;
  return pixelCount * bytesPerPixel;
}

TemporaryBitmap ReadTemporaryBitmap(std::FILE* file, std::int32_t maxDimension) {
  TemporaryBitmap bitmap;
  const std::int64_t size = ReadTemporaryBitmapHeaders(file, bitmap, maxDimension);
  if (size < 0) return bitmap;

  // Rows are taken unchanged from straight after the headers and the table.
  // The buffer holds no more than the file does: a short file with a large
  // header would otherwise cost gigabytes of zeros that no upload takes.
  ReadPixelBuffer(file, bitmap, size);
  return bitmap;
}

void ReadPixelBuffer(std::FILE* file, TemporaryBitmap& bitmap, std::int64_t size) {
  bitmap.pixels.clear();
  if (file == nullptr || size <= 0) return;
  bitmap.pixels = ReadUpTo(file, static_cast<std::size_t>(size));
}

}  // namespace pano
