// The panorama texture: choice of picture, the temporary bitmap round trip,
// and the upload.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "render/gl.hpp"
#include "support/bitmap_image.hpp"
#include "support/bmp.hpp"
#include "support/picture.hpp"
#include "support/temporary_files.hpp"

namespace pano {

struct TextureSources {
  // The pictures of Foto_Buyuk (2048 x 2048) and Foto_Kucuk (1024 x 1024),
  // as the bitmap file holds them, asked for only when chosen and released
  // once saved: the load then never holds the decoded picture, the pixels
  // read back and the texture at once.
  std::function<BitmapImage()> large;
  std::function<BitmapImage()> small;
  std::function<void()> showMediumNotice;  // Foto_Orta_Mesaj visible
  std::function<void()> showLowNotice;     // Foto_Dusuk_Mesaj visible
  bool contextReady = true;                // without a current context no GL call is made
  TemporaryFiles* files = nullptr;         // the platform's file services; null: portable ones
  std::string folder = "C:\\tarmesk";
  std::string file = "C:\\tarmesk\\nelvita.com";
};

// Runs with a current context and GL_TEXTURE_2D enabled. Every step passes
// over its own failure; the result is always true.
bool LoadGLTextures(const TextureSources& sources, std::vector<GLuint>& TextureNames);

// The same with the maximum texture size already known (0 when the query
// gave nothing): the steps after the query.
bool LoadGLTextures(const TextureSources& sources, std::vector<GLuint>& TextureNames,
                    GLint maxTextureSize);

// Which embedded panorama, and which notice, a maximum texture size calls for.
enum class PanoramaChoice {
  kLarge,  // Foto_Buyuk with the medium-quality notice
  kSmall,  // Foto_Kucuk with the low-quality notice: only at exactly 1024
};
PanoramaChoice ChoosePanorama(GLint maxTextureSize);

// Sides above the driver's maximum, or above this when the query gave 0, are
// refused before the upload, as the driver would refuse them.
inline constexpr GLint kFallbackMaxTextureSize = 16384;

// Level 0 of the bound texture from the bitmap read back. A size the driver
// would refuse, or a buffer shorter than what the upload reads, gives an
// empty 0 x 0 image instead. May grow `bitmap.pixels` with zeros.
void UploadTemporaryBitmap(TemporaryBitmap& bitmap, GLint maxTextureSize);

}  // namespace pano
