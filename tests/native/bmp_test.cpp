#include "support/bmp.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "support/bitmap_image.hpp"
#include "support/temporary_files.hpp"

namespace pano {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A picture whose every byte tells where it came from.
Picture Pattern(std::int32_t width, std::int32_t height) {
  Picture p;
  p.width = width;
  p.height = height;
  p.bgr.resize(static_cast<std::size_t>(width) * height * 3);
  for (std::size_t k = 0; k < p.bgr.size(); ++k) p.bgr[k] = static_cast<std::uint8_t>(k * 7 + 1);
  return p;
}

std::uint32_t U32(const Bytes& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(const Bytes& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Writes EncodeBmp24 to a path; false when the file cannot be written.
bool SavePictureAsBmp(const Picture& picture, const std::string& path) {
  const Bytes bytes = EncodeBmp24(picture);
  File file(std::fopen(path.c_str(), "wb"));
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  return written && std::fclose(file.release()) == 0;
}

// An anonymous temporary file holding exactly these bytes, read from its start.
File FileWith(const Bytes& bytes) {
  File f(std::tmpfile());
  if (f == nullptr) return f;
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f.get());
  std::rewind(f.get());
  return f;
}

TEST(EncodeBmp24, LaysOutHeadersAndBottomUpRowsWithFill) {
  const Picture picture = Pattern(3, 2);  // rows of 9 bytes, filled to 12
  const Bytes file = EncodeBmp24(picture);
  ASSERT_EQ(file.size(), 54u + 2 * 12);

  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(U32(file, 2), file.size());  // bfSize
  EXPECT_EQ(U32(file, 6), 0u);           // both reserved fields
  EXPECT_EQ(U32(file, 10), 54u);         // bfOffBits
  EXPECT_EQ(U32(file, 14), 40u);         // biSize
  EXPECT_EQ(U32(file, 18), 3u);          // width
  EXPECT_EQ(U32(file, 22), 2u);          // height, positive: bottom row first
  EXPECT_EQ(U16(file, 26), 1u);          // planes
  EXPECT_EQ(U16(file, 28), 24u);         // bits per pixel
  EXPECT_EQ(U32(file, 30), 0u);          // uncompressed
  EXPECT_EQ(U32(file, 34), 24u);         // image size
  EXPECT_EQ(U32(file, 46), 0u);          // no colour table

  const Bytes bottom(picture.bgr.begin() + 9, picture.bgr.end());
  const Bytes top(picture.bgr.begin(), picture.bgr.begin() + 9);
  EXPECT_EQ(Bytes(file.begin() + 54, file.begin() + 63), bottom);
  EXPECT_EQ(Bytes(file.begin() + 63, file.begin() + 66), Bytes(3, 0));
  EXPECT_EQ(Bytes(file.begin() + 66, file.begin() + 75), top);
  EXPECT_EQ(Bytes(file.begin() + 75, file.end()), Bytes(3, 0));
}

TEST(EncodeBmp24, PicturesWithoutTheirPixelsBecomeEmptyBitmaps) {
  Picture missing = Pattern(4, 4);
  missing.bgr.resize(47);
  Picture negative = Pattern(2, 2);
  negative.height = -2;
  for (const Picture& p : {Picture{}, missing, negative}) {
    const Bytes file = EncodeBmp24(p);
    ASSERT_EQ(file.size(), 54u);
    EXPECT_EQ(U32(file, 2), 54u);
    EXPECT_EQ(U32(file, 18), 0u);
    EXPECT_EQ(U32(file, 22), 0u);
  }
}

TEST(TemporaryBitmap, SavedPictureReadsBackByteForByte) {
  const Picture picture = Pattern(8, 5);
  const std::string path = ::testing::TempDir() + "pano_bmp_roundtrip.bmp";
  ASSERT_TRUE(SavePictureAsBmp(picture, path));
  File in(std::fopen(path.c_str(), "rb"));
  ASSERT_NE(in, nullptr);
  const TemporaryBitmap bitmap = ReadTemporaryBitmap(in.get(), 16384);
  in.reset();
  std::remove(path.c_str());

  EXPECT_EQ(bitmap.file.bfType, 0x4D42);
  EXPECT_EQ(bitmap.file.bfSize, 54u + 8 * 5 * 3);
  EXPECT_EQ(bitmap.file.bfOffBits, 54u);
  EXPECT_EQ(bitmap.info.biSize, 40);
  EXPECT_EQ(bitmap.info.biWidth, 8);
  EXPECT_EQ(bitmap.info.biHeight, 5);
  EXPECT_EQ(bitmap.info.biPlanes, 1);
  EXPECT_EQ(bitmap.info.biBitCount, 24);
  ASSERT_EQ(bitmap.pixels.size(), 8u * 5 * 3);
  // Row 0 of the buffer is the picture's bottom row.
  for (int row = 0; row < 5; ++row) {
    const auto from = picture.bgr.begin() + (4 - row) * 24;
    EXPECT_EQ(Bytes(bitmap.pixels.begin() + row * 24, bitmap.pixels.begin() + row * 24 + 24),
              Bytes(from, from + 24))
        << row;
  }

  EXPECT_FALSE(SavePictureAsBmp(picture, ::testing::TempDir() + "no/such/folder/x.bmp"));
}

// What the bitmap file holds: the headers, then the rows as they are.
Bytes FileBytes(const BitmapImage& image) {
  Bytes b(image.headers().begin(), image.headers().end());
  b.insert(b.end(), image.rows().begin(), image.rows().end());
  return b;
}

// A picture turned into the bitmap's layout gives the very bytes the
// encoder writes, fill bytes and empty bitmaps included.
TEST(BitmapImage, FromPictureHoldsWhatTheEncoderWrites) {
  Picture missing = Pattern(4, 4);
  missing.bgr.resize(47);
  Picture negative = Pattern(2, 2);
  negative.height = -2;
  struct Case {
    const char* what;
    Picture picture;
  };
  for (const Case& c : {Case{"rows filled from 9 to 12 bytes", Pattern(3, 2)},
                        {"rows without fill", Pattern(4, 3)},
                        {"one pixel", Pattern(1, 1)},
                        {"odd height", Pattern(5, 7)},
                        {"no picture", Picture{}},
                        {"pixels missing", missing},
                        {"negative height", negative}}) {
    SCOPED_TRACE(c.what);
    const BitmapImage image(c.picture);
    EXPECT_EQ(FileBytes(image), EncodeBmp24(c.picture));
    EXPECT_EQ(image.empty(), EncodeBmp24(c.picture).size() == 54u);
  }
}

// The loader writes the headers and the rows as two parts of one new file:
// the file holds what the encoder would have written.
TEST(BitmapImage, WrittenInTwoPartsIsWhatTheEncoderWrites) {
  const std::string path = ::testing::TempDir() + "pano_bitmap_image.bmp";
  for (const Picture& picture : {Pattern(6, 5), Pattern(7, 2), Picture{}}) {
    std::remove(path.c_str());
    const BitmapImage image(picture);
    const std::span<const std::uint8_t> parts[] = {image.headers(), image.rows()};
    PortableTemporaryFiles files;
    ASSERT_TRUE(files.WriteNewFile(path, parts));
    const FilePtr in = files.OpenWrittenFile(path);
    ASSERT_NE(in, nullptr);
    Bytes written(EncodeBmp24(picture).size() + 1);
    written.resize(std::fread(written.data(), 1, written.size(), in.get()));
    EXPECT_EQ(written, EncodeBmp24(picture)) << picture.width << 'x' << picture.height;
  }
  std::remove(path.c_str());
  const BitmapImage image(Pattern(2, 2));
  const std::span<const std::uint8_t> parts[] = {image.headers(), image.rows()};
  PortableTemporaryFiles files;
  EXPECT_FALSE(files.WriteNewFile(::testing::TempDir() + "no/such/folder/x.bmp", parts));
}

// Builds a file: the two headers, then `tail`.
Bytes Headers(std::int32_t width, std::int32_t height, std::int16_t bitCount,
              std::int32_t clrUsed = 0) {
  Bytes b(54, 0);
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(width));
  put32(22, static_cast<std::uint32_t>(height));
  b[26] = 1;
  b[28] = static_cast<std::uint8_t>(bitCount & 0xFF);
  b[29] = static_cast<std::uint8_t>((bitCount >> 8) & 0xFF);
  put32(46, static_cast<std::uint32_t>(clrUsed));
  return b;
}

Bytes Counting(std::size_t n) {
  Bytes b(n);
  for (std::size_t k = 0; k < n; ++k) b[k] = static_cast<std::uint8_t>(k % 251 + 1);
  return b;
}

Bytes Join(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Small malformed files: nothing crashes or overflows, the buffer ends where
// the file does, and sizes out of reach give an empty buffer.
TEST(TemporaryBitmap, MalformedFiles) {
  constexpr std::size_t kPastTheEnd = std::size_t{1} << 30;
  struct Case {
    const char* what;
    Bytes file;
    std::int32_t maxDimension;
    std::size_t size;    // of the pixel buffer the headers announce
    std::size_t dataAt;  // where in the file the buffer's bytes start
  };
  const Bytes pixels = Counting(4 * 4 * 4 + 64);
  const Bytes headers = Headers(4, 4, 24);
  const Case cases[] = {
      {"empty file", {}, 16384, 0, 0},
      {"short file header", Bytes{'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8}, 16384, 0, 0},
      {"headers cut inside the width", Bytes(headers.begin(), headers.begin() + 20), 16384, 0, 0},
      {"24 bits, pixels cut short", Join(headers, Bytes(pixels.begin(), pixels.begin() + 20)),
       16384, 48, 54},
      {"24 bits, longer file", Join(headers, pixels), 16384, 48, 54},
      {"32 bits: 4 bytes a pixel", Join(Headers(4, 4, 32), pixels), 16384, 64, 54},
      {"16 bits: one table entry, 2 bytes a pixel", Join(Headers(4, 4, 16), pixels), 16384, 32, 58},
      {"12 bits rounds to 2 bytes", Join(Headers(4, 4, 12), pixels), 16384, 32, 58},
      {"8 bits with 3 colours: 4 table entries", Join(Headers(4, 4, 8, 3), pixels), 16384, 16, 70},
      {"8 bits, negative colour count skips nothing", Join(Headers(4, 4, 8, -5), pixels), 16384, 16,
       54},
      {"8 bits, colour table past the end", Join(Headers(4, 4, 8, 0x7FFFFFFF), pixels), 16384, 16,
       kPastTheEnd},
      {"4 bits: no bytes a pixel", Join(Headers(4, 4, 4), pixels), 16384, 0, 0},
      {"1 bit", Join(Headers(4, 4, 1), pixels), 16384, 0, 0},
      {"negative bit count", Join(Headers(4, 4, -24), pixels), 16384, 0, 0},
      {"bit count beyond any BMP", Join(Headers(4, 4, 32767), pixels), 16384, 0, 0},
      {"negative width", Join(Headers(-4, 4, 24), pixels), 16384, 0, 0},
      {"negative height (top-down rows)", Join(Headers(4, -4, 24), pixels), 16384, 0, 0},
      {"zero width", Join(Headers(0, 4, 24), pixels), 16384, 0, 0},
      {"zero height", Join(Headers(4, 0, 24), pixels), 16384, 0, 0},
      {"width beyond the maximum", Join(Headers(100000, 1, 24), pixels), 16384, 0, 0},
      {"height beyond the maximum", Join(Headers(1, 100000, 24), pixels), 16384, 0, 0},
      {"just above a small maximum", Join(Headers(33, 2, 24), pixels), 32, 0, 0},
      {"at a small maximum", Join(Headers(32, 1, 24), pixels), 32, 96, 54},
      {"65536 x 65536 overflows 32 bits", Join(Headers(65536, 65536, 24), pixels), 0x7FFFFFFF, 0,
       0},
      {"40000 x 20000 x 3 overflows 32 bits", Join(Headers(40000, 20000, 24), pixels), 65536, 0, 0},
      {"largest signed sides", Join(Headers(0x7FFFFFFF, 0x7FFFFFFF, 32), pixels), 0x7FFFFFFF, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    File f = FileWith(c.file);
    ASSERT_NE(f, nullptr);
    const TemporaryBitmap bitmap = ReadTemporaryBitmap(f.get(), c.maxDimension);
    // The announced size, cut to what the file holds from where the rows start.
    Bytes expected;
    for (std::size_t k = 0; k < c.size && c.dataAt + k < c.file.size(); ++k) {
      expected.push_back(c.file[c.dataAt + k]);
    }
    EXPECT_EQ(bitmap.pixels, expected);
  }
}

// A header that announces far more than the file holds costs no more than
// the file: 16384 x 16384 at 24 or 32 bits would be 0.8 or 1 GB of zeros.
TEST(TemporaryBitmap, BufferIsBoundedByWhatTheFileHolds) {
  struct Case {
    const char* what;
    std::int32_t width, height;
    std::int16_t bits;
    std::size_t dataBytes;  // after the headers
  };
  const Case cases[] = {
      {"16384 x 16384 x 24 with a little data", 16384, 16384, 24, 100},
      {"16384 x 16384 x 32 with a little data", 16384, 16384, 32, 100},
      {"16384 x 16384 x 24 with no data", 16384, 16384, 24, 0},
      {"16384 x 1 x 24 with one pixel short", 16384, 1, 24, 16384 * 3 - 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes data = Counting(c.dataBytes);
    File f = FileWith(Join(Headers(c.width, c.height, c.bits), data));
    ASSERT_NE(f, nullptr);
    const TemporaryBitmap bitmap = ReadTemporaryBitmap(f.get(), 16384);
    EXPECT_EQ(bitmap.info.biWidth, c.width);
    EXPECT_EQ(bitmap.info.biHeight, c.height);
    EXPECT_EQ(bitmap.pixels, data);
    EXPECT_LE(bitmap.pixels.capacity(), c.dataBytes + (std::size_t{1} << 20));
  }
}

// Header fields are read as far as the file goes, and no further.
TEST(TemporaryBitmap, ShortHeadersKeepWhatWasRead) {
  Bytes file = Headers(0x01020304, 7, 24);
  file.resize(21);  // ends inside biWidth
  File f = FileWith(file);
  ASSERT_NE(f, nullptr);
  const TemporaryBitmap bitmap = ReadTemporaryBitmap(f.get(), 16384);
  EXPECT_EQ(bitmap.file.bfType, 0x4D42);
  EXPECT_EQ(bitmap.file.bfOffBits, 54u);
  EXPECT_EQ(bitmap.info.biSize, 40);
  EXPECT_EQ(bitmap.info.biWidth, 0x020304);  // three of its four bytes
  EXPECT_EQ(bitmap.info.biHeight, 0);
  EXPECT_EQ(bitmap.info.biBitCount, 0);
  EXPECT_TRUE(bitmap.pixels.empty());

  EXPECT_TRUE(ReadTemporaryBitmap(nullptr, 16384).pixels.empty());
}

}  // namespace
}  // namespace pano
