#include "render/texture.hpp"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "support/startup_times.hpp"

namespace pano {
namespace {

GLint SideLimit(GLint maxTextureSize) {
  return maxTextureSize > 0 ? maxTextureSize : kFallbackMaxTextureSize;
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
// there, a drive that cannot be written, a file that cannot be read.
bool LoadGLTextures(const TextureSources& sources, std::vector<GLuint>& TextureNames,
                    GLint maxTextureSize) {
  namespace fs = std::filesystem;
  const fs::path folder(sources.folder);
  const fs::path file(sources.file);
  std::error_code ignored;

  fs::remove(file, ignored);
  fs::remove(folder, ignored);  // fails while it holds other files
  fs::create_directory(folder, ignored);

  if (ChoosePanorama(maxTextureSize) == PanoramaChoice::kSmall) {
    if (sources.small) SaveBitmapImage(sources.small(), sources.file);
    if (sources.showLowNotice) sources.showLowNotice();
  } else {
    if (sources.large) SaveBitmapImage(sources.large(), sources.file);
    if (sources.showMediumNotice) sources.showMediumNotice();
  }

  TemporaryBitmap bitmap;
  if (std::FILE* in = std::fopen(sources.file.c_str(), "rb")) {
    bitmap = ReadTemporaryBitmap(in, SideLimit(maxTextureSize));
    std::fclose(in);
  }

  startup_times::Mark("bitmap write and read");
  TextureNames.assign(2, 0);
  // Without a current context the GL steps fail, as they would in a missing
  // context, and no texture exists.
  if (sources.contextReady) {
    glGenTextures(1, &TextureNames[0]);
    glBindTexture(GL_TEXTURE_2D, TextureNames[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    UploadTemporaryBitmap(bitmap, maxTextureSize);
    startup_times::Mark("upload");
  }

  fs::remove(file, ignored);
  fs::remove(folder, ignored);
  return true;
}

}  // namespace pano
