// Fuzz target: the temporary bitmap reader on any file, and the writer and
// reader together on small pictures made from the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz_check.hpp"
#include "support/bmp.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Buffers larger than this are legal for large limits and large inputs, but
// reading them for every input would make the fuzzer crawl.
constexpr std::int64_t kBufferBudget = std::int64_t{1} << 16;

constexpr std::int32_t kLimits[] = {-1, 0, 1, 5, 64, 1024, 16384, 0x7FFFFFFF};

// A little-endian field of the file; bytes past its end read as zero.
std::uint32_t Field(const Bytes& file, std::size_t at, std::size_t length) {
  std::uint32_t value = 0;
  for (std::size_t k = 0; k < length; ++k) {
    if (at + k < file.size()) value |= static_cast<std::uint32_t>(file[at + k]) << (8 * k);
  }
  return value;
}

// A read-only stream over the bytes (kept alive by the caller).
std::FILE* Open(Bytes& bytes) {
  const std::size_t size = bytes.size();
  if (bytes.empty()) bytes.push_back(0);  // fmemopen wants a buffer, even for no bytes
  std::FILE* file = fmemopen(bytes.data(), size, "rb");
  FUZZ_CHECK(file != nullptr);
  return file;
}

// Bits per pixel over 8, to the nearest whole number, halves to even.
std::int64_t BytesPerPixel(std::int16_t bits) {
  std::int64_t q = bits >= 0 ? bits / 8 : -((-bits + 7) / 8);  // floor
  const std::int64_t r = bits - q * 8;                         // 0..7
  if (r > 4 || (r == 4 && q % 2 != 0)) ++q;
  return q;
}

void CheckReader(const Bytes& input, std::int32_t maxDimension) {
  const auto width = static_cast<std::int32_t>(Field(input, 18, 4));
  const auto height = static_cast<std::int32_t>(Field(input, 22, 4));
  const auto bits = static_cast<std::int16_t>(Field(input, 28, 2));
  const auto colours = static_cast<std::int32_t>(Field(input, 46, 4));
  const std::int64_t bpp = BytesPerPixel(bits);

  // The buffer the headers allow: nothing for sizes out of reach, else w x h x bytes.
  std::int64_t expected = 0;
  if (width >= 0 && height >= 0 && width <= maxDimension && height <= maxDimension && bpp >= 0 &&
      bits <= 32) {
    // Below 2^62 pixels of at most 4 bytes: the product fits in 64 unsigned bits.
    const std::uint64_t size = static_cast<std::uint64_t>(width) *
                               static_cast<std::uint64_t>(height) * static_cast<std::uint64_t>(bpp);
    if (size <= 0x7FFFFFFF) expected = static_cast<std::int64_t>(size);
  }
  // The rows come straight after the headers and any colour table, and the
  // buffer ends where the file does.
  std::int64_t dataAt = 54;
  if (bits < 24 && colours >= 0) dataAt += (std::int64_t{colours} + 1) * 4;
  const std::int64_t held = static_cast<std::int64_t>(input.size()) - dataAt;
  expected = std::min(expected, std::max<std::int64_t>(held, 0));
  if (expected > kBufferBudget) return;

  Bytes copy = input;
  std::FILE* file = Open(copy);
  const pano::TemporaryBitmap bitmap = pano::ReadTemporaryBitmap(file, maxDimension);
  std::fclose(file);

  FUZZ_CHECK(bitmap.file.bfType == Field(input, 0, 2));
  FUZZ_CHECK(bitmap.file.bfSize == Field(input, 2, 4));
  FUZZ_CHECK(bitmap.file.bfOffBits == Field(input, 10, 4));
  FUZZ_CHECK(bitmap.info.biWidth == width);
  FUZZ_CHECK(bitmap.info.biHeight == height);
  FUZZ_CHECK(bitmap.info.biBitCount == bits);
  FUZZ_CHECK(bitmap.info.biClrUsed == colours);
  FUZZ_CHECK(bitmap.info.biClrImportant == static_cast<std::int32_t>(Field(input, 50, 4)));

  FUZZ_CHECK(static_cast<std::int64_t>(bitmap.pixels.size()) == expected);
  if (!bitmap.pixels.empty()) {
    // What the texture upload relies on: the buffer never holds more than the sides allow.
    FUZZ_CHECK(bitmap.pixels.size() <= static_cast<std::uint64_t>(width) * height * 4);
  }
  for (std::size_t k = 0; k < bitmap.pixels.size(); ++k) {
    FUZZ_CHECK(bitmap.pixels[k] == input[dataAt + static_cast<std::int64_t>(k)]);
  }
}

// A picture of up to 16 x 16 from the input: first byte width, second height, third
// flags (negative sides, pixels filled to size or taken as they come).
void CheckRoundTrip(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return;
  pano::Picture picture;
  picture.width = data[0] % 17;
  picture.height = data[1] % 17;
  const std::uint8_t flags = data[2];
  const std::size_t need = static_cast<std::size_t>(picture.width) * picture.height * 3;
  if (flags & 1) {
    for (std::size_t k = 0; k < need; ++k) {
      picture.bgr.push_back(size > 3 ? data[3 + k % (size - 3)] : static_cast<std::uint8_t>(k));
    }
  } else {
    picture.bgr.assign(data + 3, data + size);
  }
  if (flags & 2) picture.width = -picture.width;
  if (flags & 4) picture.height = -picture.height;

  const bool drawable = !picture.empty() && picture.bgr.size() >= need;
  const std::int64_t width = drawable ? picture.width : 0;
  const std::int64_t height = drawable ? picture.height : 0;
  const std::int64_t stride = (width * 3 + 3) / 4 * 4;

  const Bytes file = pano::EncodeBmp24(picture);
  FUZZ_CHECK(static_cast<std::int64_t>(file.size()) == 54 + stride * height);
  FUZZ_CHECK(file[0] == 'B' && file[1] == 'M');
  FUZZ_CHECK(Field(file, 2, 4) == file.size());
  FUZZ_CHECK(Field(file, 10, 4) == 54 && Field(file, 14, 4) == 40);
  FUZZ_CHECK(Field(file, 18, 4) == width && Field(file, 22, 4) == height);
  FUZZ_CHECK(Field(file, 26, 2) == 1 && Field(file, 28, 2) == 24);
  FUZZ_CHECK(Field(file, 34, 4) == file.size() - 54);

  // Bottom row first, each row filled with zeros to a multiple of four bytes.
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  for (std::int64_t y = 0; y < height; ++y) {
    const std::size_t at = 54 + static_cast<std::size_t>((height - 1 - y) * stride);
    for (std::size_t k = 0; k < static_cast<std::size_t>(stride); ++k) {
      const std::uint8_t want = k < rowBytes ? picture.bgr[y * rowBytes + k] : 0;
      FUZZ_CHECK(file[at + k] == want);
    }
  }

  // Read back: the headers as written, and width x height x 3 bytes from the rows.
  for (const std::int32_t limit : {16, 15}) {
    Bytes copy = file;
    std::FILE* in = Open(copy);
    const pano::TemporaryBitmap bitmap = pano::ReadTemporaryBitmap(in, limit);
    std::fclose(in);
    FUZZ_CHECK(bitmap.info.biWidth == width && bitmap.info.biHeight == height);
    FUZZ_CHECK(bitmap.info.biBitCount == 24);
    const bool fits = width <= limit && height <= limit;
    const std::size_t want = fits ? static_cast<std::size_t>(width * height * 3) : 0;
    FUZZ_CHECK(bitmap.pixels.size() == want);
    for (std::size_t k = 0; k < want; ++k) FUZZ_CHECK(bitmap.pixels[k] == file[54 + k]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Bytes input(data, data + size);
  for (const std::int32_t limit : kLimits) CheckReader(input, limit);
  CheckRoundTrip(data, size);
  return 0;
}
