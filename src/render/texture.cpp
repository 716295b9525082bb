#include "render/texture.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "support/pass_over.hpp"
#include "support/startup_times.hpp"
#include "support/temporary_files.hpp"

namespace pano {
namespace {

GLint SideLimit(GLint maxTextureSize) {
  return maxTextureSize > 0 ? maxTextureSize : kFallbackMaxTextureSize;
}

// Rows go to GL in bands of about this many bytes.
constexpr std::int64_t kBandBytes = std::int64_t{1} << 20;

// The sides of the picture the loader saved; 0 x 0 when it saved none.
struct SavedSides {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// The picture the loader writes itself, 24 bits with rows that need no fill
// for the unpack alignment, goes to GL a band of rows at a time: the pixel
// buffer then never exists at full size, and level 0 ends up the same as
// from one upload of the whole buffer. A file cut short, on a drive too
// small for it, gives black for the rows it lacks, as the unread end of a
// zeroed buffer would. Only headers that announce the picture saved are
// trusted that far; other headers need a file that holds every row. False,
// with nothing done, for anything else.
bool UploadRowsInBands(const TemporaryBitmap& headers, std::int64_t size, std::FILE* file,
                       SavedSides saved, GLint maxTextureSize) {
  const std::int64_t limit = SideLimit(maxTextureSize);
  const std::int64_t width = headers.info.biWidth;
  const std::int64_t height = headers.info.biHeight;
  if (file == nullptr || headers.info.biBitCount != 24 || width <= 0 || height <= 0 ||
      width > limit || height > limit) {
    return false;
  }
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  const std::int64_t rowBytes = width * 3;
  if (alignment < 1 || rowBytes % alignment != 0 || size != rowBytes * height) return false;
  const bool announcesTheSaved = width == saved.width && height == saved.height;
  if (!announcesTheSaved && BytesLeftIn(file) < size) return false;

  glTexImage2D(GL_TEXTURE_2D, 0, 3, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0,
               GL_BGR_EXT, GL_UNSIGNED_BYTE, nullptr);
  const std::int64_t bandRows = std::min(height, std::max<std::int64_t>(1, kBandBytes / rowBytes));
  std::vector<std::uint8_t> band(static_cast<std::size_t>(bandRows * rowBytes));
  for (std::int64_t y = 0; y < height; y += bandRows) {
    const std::int64_t rows = std::min(bandRows, height - y);
    const auto bytes = static_cast<std::size_t>(rows * rowBytes);
    const std::size_t got = std::fread(band.data(), 1, bytes, file);
    // Rows the file no longer holds stay black, as an unread end would.
    std::fill(band.begin() + static_cast<std::ptrdiff_t>(got),
              band.begin() + static_cast<std::ptrdiff_t>(bytes), std::uint8_t{0});
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<GLint>(y), static_cast<GLsizei>(width),
                    static_cast<GLsizei>(rows), GL_BGR_EXT, GL_UNSIGNED_BYTE, band.data());
  }
  return true;
}

}  // namespace

PanoramaChoice ChoosePanorama(GLint maxTextureSize) {
  return maxTextureSize == 1024 ? PanoramaChoice::kSmall : PanoramaChoice::kLarge;
}

void UploadTemporaryBitmap(TemporaryBitmap& bitmap, GLint maxTextureSize) {
  const std::int64_t limit = SideLimit(maxTextureSize);
  const std::int64_t width = bitmap.info.biWidth;
  const std::int64_t height = bitmap.info.biHeight;
  // The upload reads width x height blue-green-red triples; below 24 bits the
  // buffer holds fewer bytes than that.
  const bool fits = width >= 0 && height >= 0 && width <= limit && height <= limit &&
                    static_cast<std::int64_t>(bitmap.pixels.size() / 3) >= width * height;
  if (!fits) {
    // The sphere then shows without the photograph.
    glTexImage2D(GL_TEXTURE_2D, 0, 3, 0, 0, 0, GL_BGR_EXT, GL_UNSIGNED_BYTE, nullptr);
    return;
  }
  if (width > 0 && height > 0) {
    // GL starts each row at a multiple of the unpack alignment. Widths that
    // are not a multiple of 4 make it read past width x height x 3 bytes, so
    // the buffer grows to that with zeros, like any unread end.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    if (alignment < 1) alignment = 1;
    const std::int64_t stride = (width * 3 + alignment - 1) / alignment * alignment;
    const std::int64_t needed = stride * (height - 1) + width * 3;
    if (needed > static_cast<std::int64_t>(bitmap.pixels.size())) {
      bitmap.pixels.resize(static_cast<std::size_t>(needed), 0);
    }
  }
  glTexImage2D(GL_TEXTURE_2D, 0, 3, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0,
               GL_BGR_EXT, GL_UNSIGNED_BYTE,
               bitmap.pixels.empty() ? nullptr : bitmap.pixels.data());
}

bool LoadGLTextures(const TextureSources& sources, std::vector<GLuint>& TextureNames) {
  GLint maxTextureSize = 0;  // stays 0 when the query cannot run
  if (sources.contextReady) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
  return LoadGLTextures(sources, TextureNames, maxTextureSize);
}

// The picture goes to the disk as a BMP and comes back as raw rows. Each
// step passes over its own failure: an earlier file or folder that is not
// there, a drive that cannot be written, a file that cannot be read, memory
// that cannot be had.
bool LoadGLTextures(const TextureSources& sources, std::vector<GLuint>& TextureNames,
                    GLint maxTextureSize) {
  PortableTemporaryFiles portable;
  TemporaryFiles& files = sources.files != nullptr ? *sources.files : portable;

  PassOver([&] { files.RemoveFile(sources.file); });
  PassOver([&] { files.RemoveFolder(sources.folder); });  // fails while it holds other files
  PassOver([&] { files.MakeFolder(sources.folder); });

  const bool small = ChoosePanorama(maxTextureSize) == PanoramaChoice::kSmall;
  SavedSides saved;
  PassOver([&] {
    const auto& picture = small ? sources.small : sources.large;
    if (!picture) return;
    // Written as decoded and released right after, before the read-back.
    const BitmapImage image = picture();
    saved = {image.width(), image.height()};
    const std::span<const std::uint8_t> parts[] = {image.headers(), image.rows()};
    files.WriteNewFile(sources.file, parts);
  });
  const auto& showNotice = small ? sources.showLowNotice : sources.showMediumNotice;
  if (showNotice) showNotice();

  // Only the file written above is read: whatever else lies at the path
  // counts as a file that cannot be read.
  TemporaryBitmap bitmap;
  FilePtr in;
  std::int64_t size = -1;  // of the pixel buffer; -1 when there is none to read
  PassOver([&] {
    in = files.OpenWrittenFile(sources.file);
    size = ReadTemporaryBitmapHeaders(in.get(), bitmap, SideLimit(maxTextureSize));
  });

  startup_times::Mark("bitmap write");
  TextureNames.assign(2, 0);
  // Without a current context the GL steps fail, as they would in a missing
  // context, and no texture exists.
  if (sources.contextReady) {
    glGenTextures(1, &TextureNames[0]);
    glBindTexture(GL_TEXTURE_2D, TextureNames[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    PassOver([&] {
      if (UploadRowsInBands(bitmap, size, in.get(), saved, maxTextureSize)) return;
      ReadPixelBuffer(in.get(), bitmap, size);
      UploadTemporaryBitmap(bitmap, maxTextureSize);
    });
    startup_times::Mark("bitmap read and upload");
  }

  in.reset();  // closed before the file can be deleted
  PassOver([&] { files.RemoveFile(sources.file); });
  PassOver([&] { files.RemoveFolder(sources.folder); });
  return true;
}

}  // namespace pano
