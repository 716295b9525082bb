#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <new>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "render/texture.hpp"
#include "render_gl_fixture.hpp"
#include "support/bitmap_image.hpp"
#include "support/bmp.hpp"

namespace pano {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A picture whose pixel (x, y), y counted from the top, is blue x, green y,
// red a tag that tells the pictures apart.
Picture Gradient(std::int32_t side, std::uint8_t tag) {
  Picture p;
  p.width = side;
  p.height = side;
  p.bgr.resize(static_cast<std::size_t>(side) * side * 3);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      std::uint8_t* px = &p.bgr[static_cast<std::size_t>(y * side + x) * 3];
      px[0] = static_cast<std::uint8_t>(x * 3);
      px[1] = static_cast<std::uint8_t>(y * 3);
      px[2] = tag;
    }
  }
  return p;
}

// A picture of noise, from a seed: no row repeats another.
Picture Noise(std::int32_t width, std::int32_t height, std::uint32_t seed) {
  Picture p;
  p.width = width;
  p.height = height;
  p.bgr.resize(static_cast<std::size_t>(width) * height * 3);
  std::uint32_t state = seed;
  for (std::uint8_t& b : p.bgr) {
    state = state * 1664525u + 1013904223u;
    b = static_cast<std::uint8_t>(state >> 24);
  }
  return p;
}

TEST(ChoosePanorama, OnlyExactly1024TakesTheSmallPicture) {
  struct Case {
    GLint maximum;
    PanoramaChoice choice;
  };
  for (const Case c : {Case{1024, PanoramaChoice::kSmall},
                       {0, PanoramaChoice::kLarge},
                       {512, PanoramaChoice::kLarge},
                       {1023, PanoramaChoice::kLarge},
                       {1025, PanoramaChoice::kLarge},
                       {2048, PanoramaChoice::kLarge},
                       {4096, PanoramaChoice::kLarge},
                       {16384, PanoramaChoice::kLarge},
                       {-1024, PanoramaChoice::kLarge}}) {
    EXPECT_EQ(ChoosePanorama(c.maximum), c.choice) << c.maximum;
  }
}

struct Level0 {
  GLint width = -1, height = -1, components = -1;
};

Level0 BoundLevel0() {
  Level0 l;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &l.width);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &l.height);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &l.components);
  return l;
}

// Level 0 of the bound texture as blue-green-red rows, row 0 first.
Bytes BoundTexels(int width, int height) {
  Bytes texels(static_cast<std::size_t>(width) * height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_BGR_EXT, GL_UNSIGNED_BYTE, texels.data());
  return texels;
}

Bytes PictureRow(const Picture& p, int y) {
  const auto from = p.bgr.begin() + static_cast<std::ptrdiff_t>(y) * p.width * 3;
  return Bytes(from, from + p.width * 3);
}

class TextureTest : public testing::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    if (HasFatalFailure()) return;
    root_ = fs::path(::testing::TempDir()) /
            ("pano_texture_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    sources_.large = [this] { return large_; };
    sources_.small = [this] { return small_; };
    sources_.showMediumNotice = [this] { notices_ += 'M'; };
    sources_.showLowNotice = [this] { notices_ += 'L'; };
    sources_.folder = (root_ / "tarmesk").string();
    sources_.file = (root_ / "tarmesk" / "nelvita.com").string();
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
    GlTest::TearDown();
  }

  Picture large_ = Gradient(64, 200);
  Picture small_ = Gradient(32, 100);
  TextureSources sources_;
  std::string notices_;
  std::vector<GLuint> names_{7, 7, 7};
  fs::path root_;
};

// The driver's real maximum is not 1024, so the large picture comes: bound,
// linear, its own size, bottom row first.
TEST_F(TextureTest, LoadsTheLargePictureBottomRowFirst) {
  GLint maximum = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maximum);
  ASSERT_NE(maximum, 1024);

  EXPECT_TRUE(LoadGLTextures(sources_, names_));
  EXPECT_EQ(notices_, "M");
  ASSERT_EQ(names_.size(), 2u);
  EXPECT_NE(names_[0], 0u);
  EXPECT_EQ(names_[1], 0u);
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(static_cast<GLuint>(bound), names_[0]);
  GLint filter = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
  EXPECT_EQ(filter, GL_LINEAR);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
  EXPECT_EQ(filter, GL_LINEAR);
  const Level0 level = BoundLevel0();
  EXPECT_EQ(level.width, 64);
  EXPECT_EQ(level.height, 64);
  EXPECT_EQ(level.components, 3);

  const Bytes texels = BoundTexels(64, 64);
  for (int row : {0, 1, 31, 63}) {
    const Bytes got(texels.begin() + row * 64 * 3, texels.begin() + (row + 1) * 64 * 3);
    EXPECT_EQ(got, PictureRow(large_, 63 - row)) << "texel row " << row;
  }
  EXPECT_FALSE(fs::exists(sources_.file));
  EXPECT_FALSE(fs::exists(sources_.folder));
}

// Rows larger than one band of the read-back reach level 0 whole and in
// order, also the last, partial band: every texel row is its picture row.
TEST_F(TextureTest, PicturesOfManyBandsArriveWhole) {
  const Picture tall = Noise(1024, 700, 12345);
  large_ = tall;

  EXPECT_TRUE(LoadGLTextures(sources_, names_, 4096));
  const Level0 level = BoundLevel0();
  ASSERT_EQ(level.width, 1024);
  ASSERT_EQ(level.height, 700);
  const Bytes texels = BoundTexels(1024, 700);
  for (int row = 0; row < 700; ++row) {
    const Bytes got(texels.begin() + row * 1024 * 3, texels.begin() + (row + 1) * 1024 * 3);
    ASSERT_EQ(got, PictureRow(tall, 699 - row)) << "texel row " << row;
  }
}

TEST_F(TextureTest, MaximumChoosesThePictureAndTheNotice) {
  struct Case {
    GLint maximum;
    const char* notice;
    int side;  // of level 0
  };
  for (const Case c : {Case{1024, "L", 32},
                       {0, "M", 64},
                       {2048, "M", 64},
                       {4096, "M", 64},
                       {64, "M", 64},
                       {512, "M", 64}}) {
    SCOPED_TRACE(c.maximum);
    notices_.clear();
    EXPECT_TRUE(LoadGLTextures(sources_, names_, c.maximum));
    EXPECT_EQ(notices_, c.notice);
    const Level0 level = BoundLevel0();
    EXPECT_EQ(level.width, c.side);
    EXPECT_EQ(level.height, c.side);
    const Picture& shown = c.side == 32 ? small_ : large_;
    const Bytes texels = BoundTexels(c.side, c.side);
    EXPECT_EQ(Bytes(texels.begin(), texels.begin() + c.side * 3), PictureRow(shown, c.side - 1));
    EXPECT_FALSE(fs::exists(sources_.folder));
  }
}

// A picture above the maximum is refused as the driver would refuse it: the
// texture exists, bound, but has no image.
TEST_F(TextureTest, PictureAboveTheMaximumLeavesAnEmptyTexture) {
  EXPECT_TRUE(LoadGLTextures(sources_, names_, 32));
  EXPECT_EQ(notices_, "M");
  EXPECT_NE(names_[0], 0u);
  const Level0 level = BoundLevel0();
  EXPECT_EQ(level.width, 0);
  EXPECT_EQ(level.height, 0);
  EXPECT_FALSE(fs::exists(sources_.folder));
}

// The earlier file and folder go before the save: the file the notice sees
// is a new one in a new folder.
TEST_F(TextureTest, EarlierFileAndFolderAreReplaced) {
  fs::create_directories(sources_.folder);
  {
    std::FILE* old = std::fopen(sources_.file.c_str(), "wb");
    ASSERT_NE(old, nullptr);
    const Bytes junk(100000, 0xAB);
    std::fwrite(junk.data(), 1, junk.size(), old);
    std::fclose(old);
  }
  // Held open, the old inodes cannot be handed to the new file and folder.
  std::FILE* oldFile = std::fopen(sources_.file.c_str(), "rb");
  std::FILE* oldFolder = std::fopen(sources_.folder.c_str(), "r");
  ASSERT_NE(oldFile, nullptr);
  ASSERT_NE(oldFolder, nullptr);
  struct stat oldFileStat {
  }, oldFolderStat{};
  ASSERT_EQ(::fstat(::fileno(oldFile), &oldFileStat), 0);
  ASSERT_EQ(::fstat(::fileno(oldFolder), &oldFolderStat), 0);

  bool checked = false;
  sources_.showMediumNotice = [&] {
    struct stat fileStat {
    }, folderStat{};
    ASSERT_EQ(::stat(sources_.file.c_str(), &fileStat), 0);
    ASSERT_EQ(::stat(sources_.folder.c_str(), &folderStat), 0);
    EXPECT_NE(fileStat.st_ino, oldFileStat.st_ino);
    EXPECT_NE(folderStat.st_ino, oldFolderStat.st_ino);
    EXPECT_EQ(fileStat.st_size, 54 + 64 * 64 * 3);
    checked = true;
  };
  EXPECT_TRUE(LoadGLTextures(sources_, names_, 4096));
  std::fclose(oldFile);
  std::fclose(oldFolder);
  EXPECT_TRUE(checked);
  EXPECT_EQ(BoundLevel0().width, 64);
  EXPECT_FALSE(fs::exists(sources_.file));
  EXPECT_FALSE(fs::exists(sources_.folder));
}

// A folder holding other files stays, with them; the bitmap is written into
// it and deleted again.
TEST_F(TextureTest, FolderWithOtherFilesIsKept) {
  fs::create_directories(sources_.folder);
  const fs::path other = fs::path(sources_.folder) / "other.txt";
  std::FILE* f = std::fopen(other.string().c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);

  EXPECT_TRUE(LoadGLTextures(sources_, names_, 1024));
  EXPECT_EQ(notices_, "L");
  EXPECT_EQ(BoundLevel0().width, 32);
  EXPECT_TRUE(fs::exists(other));
  EXPECT_FALSE(fs::exists(sources_.file));
}

// Nowhere to write: still true, still the notice, and a texture without image.
TEST_F(TextureTest, UnwritableFolderGivesAnEmptyTexture) {
  const fs::path blocker = root_ / "blocker";
  std::FILE* f = std::fopen(blocker.string().c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  sources_.folder = (blocker / "tarmesk").string();
  sources_.file = (blocker / "tarmesk" / "nelvita.com").string();

  EXPECT_TRUE(LoadGLTextures(sources_, names_, 2048));
  EXPECT_EQ(notices_, "M");
  EXPECT_NE(names_[0], 0u);
  EXPECT_EQ(BoundLevel0().width, 0);
  EXPECT_TRUE(fs::is_regular_file(blocker));
}

void WriteBytes(const fs::path& path, const Bytes& bytes) {
  std::FILE* f = std::fopen(path.string().c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

Bytes ReadBytes(const fs::path& path) {
  Bytes bytes;
  if (std::FILE* f = std::fopen(path.string().c_str(), "rb")) {
    for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<std::uint8_t>(c));
    std::fclose(f);
  }
  return bytes;
}

// What a person or another program may have left at the temporary paths.
// None of it is deleted, written or read through: the steps fail, the
// notice shows and the texture stays empty.
TEST_F(TextureTest, WhatLiesAtThePathIsNeverHarmedOrShown) {
  const fs::path folder = sources_.folder;
  const fs::path file = sources_.file;
  const fs::path elsewhere = root_ / "elsewhere";
  const Bytes picture = EncodeBmp24(Gradient(16, 50));
  struct Case {
    const char* what;
    std::function<void()> plant;
    std::vector<fs::path> survivors;  // compared byte for byte; folders by kind
  };
  const Case cases[] = {
      {"the folder's name is a person's file", [&] { WriteBytes(folder, picture); }, {folder}},
      {"the file's name is an empty folder", [&] { fs::create_directories(file); }, {file}},
      {"the folder is a link to another folder",
       [&] {
         fs::create_directories(elsewhere);
         WriteBytes(elsewhere / "nelvita.com", picture);
         fs::create_directory_symlink(elsewhere, folder);
       },
       {folder, elsewhere / "nelvita.com"}},
      {"the file is a link to a file elsewhere",
       [&] {
         fs::create_directories(elsewhere);
         WriteBytes(elsewhere / "picture.bmp", picture);
         fs::create_directories(folder);
         fs::create_symlink(elsewhere / "picture.bmp", file);
       },
       {file, elsewhere / "picture.bmp"}},
      {"the file is a pipe",
       [&] {
         fs::create_directories(folder);
         ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
       },
       {file}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder);
    fs::remove_all(elsewhere);
    c.plant();
    std::vector<std::pair<fs::file_status, Bytes>> before;
    for (const fs::path& p : c.survivors) {
      before.emplace_back(fs::symlink_status(p), fs::is_regular_file(p) ? ReadBytes(p) : Bytes{});
    }
    notices_.clear();
    EXPECT_TRUE(LoadGLTextures(sources_, names_, 4096));
    EXPECT_EQ(notices_, "M");
    EXPECT_EQ(BoundLevel0().width, 0);
    for (std::size_t k = 0; k < c.survivors.size(); ++k) {
      const fs::path& p = c.survivors[k];
      SCOPED_TRACE(p.string());
      EXPECT_EQ(fs::symlink_status(p).type(), before[k].first.type());
      if (fs::is_regular_file(p)) {
        EXPECT_EQ(ReadBytes(p), before[k].second);
      }
    }
    if (fs::exists(elsewhere)) {
      // Nothing was written through the link.
      EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 1);
    }
  }
}

// Another program renames a picture of its own over the file between the
// save and the read: the texture is still the picture that was saved.
TEST_F(TextureTest, PictureSwappedInAfterTheSaveIsNotRead) {
  const fs::path theirs = root_ / "theirs.bmp";
  WriteBytes(theirs, EncodeBmp24(Gradient(64, 7)));
  sources_.showMediumNotice = [&] {
    std::error_code error;
    fs::rename(theirs, sources_.file, error);
    EXPECT_FALSE(error) << error.message();
  };
  EXPECT_TRUE(LoadGLTextures(sources_, names_, 4096));
  ASSERT_EQ(BoundLevel0().width, 64);
  const Bytes texels = BoundTexels(64, 64);
  EXPECT_EQ(Bytes(texels.begin(), texels.begin() + 64 * 3), PictureRow(large_, 63));
}

// The portable services on a drive with room for `room` bytes: the file holds
// what fits of the bitmap and the save fails, as on a full drive. `headers`,
// when given, overwrite the first bytes the loader writes, as another program
// writing into the file would.
class SmallDrive final : public TemporaryFiles {
 public:
  SmallDrive(std::size_t room, Bytes headers) : room_(room), headers_(std::move(headers)) {}
  bool RemoveFile(const std::string& path) override { return files_.RemoveFile(path); }
  bool RemoveFolder(const std::string& path) override { return files_.RemoveFolder(path); }
  bool MakeFolder(const std::string& path) override { return files_.MakeFolder(path); }
  bool WriteNewFile(const std::string& path, ByteParts parts) override {
    Bytes all;
    for (const auto part : parts) all.insert(all.end(), part.begin(), part.end());
    std::copy(headers_.begin(), headers_.begin() + std::min(headers_.size(), all.size()),
              all.begin());
    const bool fits = all.size() <= room_;
    all.resize(std::min(all.size(), room_));
    const std::span<const std::uint8_t> held[] = {all};
    return files_.WriteNewFile(path, held) && fits;
  }
  FilePtr OpenWrittenFile(const std::string& path) override { return files_.OpenWrittenFile(path); }

 private:
  std::size_t room_;
  Bytes headers_;
  PortableTemporaryFiles files_;
};

// A drive too small for the whole bitmap: level 0 holds the rows that reached
// it, the bottom of the photograph first, and black for every byte the file
// does not hold, so the top rows show black. Headers that announce more than
// the loader wrote are not taken on trust: the texture then stays empty.
TEST_F(TextureTest, ShortFileShowsItsRowsAndBlackAbove) {
  const Picture tall = Noise(1024, 700, 777);  // rows across several bands of the read-back
  const BitmapImage larger(Gradient(1024, 1));
  const Bytes largerHeaders(larger.headers().begin(), larger.headers().end());
  constexpr std::size_t kHeaders = BitmapImage::kHeadersSize;
  const std::size_t row64 = 64 * 3, row1024 = 1024 * 3;
  struct Case {
    const char* what;
    Picture picture;
    std::size_t room;
    Bytes headers;
    bool empty;  // level 0 0 x 0
  };
  const Case cases[] = {
      {"room for 40 of the 64 rows", large_, kHeaders + 40 * row64, {}, false},
      {"room ends inside a row", large_, kHeaders + 40 * row64 + 100, {}, false},
      {"room for the headers alone", large_, kHeaders, {}, false},
      {"room ends after the bit count: the rest reads as zero", large_, 30, {}, false},
      {"room ends before the bit count", large_, 28, {}, true},
      {"room ends in the second of three bands", tall, kHeaders + 500 * row1024 + 1000, {}, false},
      {"headers not the loader's announce a larger picture", large_, SIZE_MAX, largerHeaders, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SmallDrive drive(c.room, c.headers);
    sources_.files = &drive;
    sources_.large = [&c] { return c.picture; };
    notices_.clear();
    EXPECT_TRUE(LoadGLTextures(sources_, names_, 4096));
    EXPECT_EQ(notices_, "M");
    EXPECT_FALSE(fs::exists(sources_.folder));
    const Level0 level = BoundLevel0();
    if (c.empty) {
      EXPECT_EQ(level.width, 0);
      EXPECT_EQ(level.height, 0);
      continue;
    }
    EXPECT_EQ(level.width, c.picture.width);
    EXPECT_EQ(level.height, c.picture.height);
    if (level.width != c.picture.width || level.height != c.picture.height) continue;
    const std::size_t rowBytes = static_cast<std::size_t>(c.picture.width) * 3;
    const Bytes texels = BoundTexels(c.picture.width, c.picture.height);
    const std::size_t held = c.room > kHeaders ? c.room - kHeaders : 0;
    // Texel row k is picture row height - 1 - k while the file holds it.
    std::size_t photo = 0;
    while (photo < texels.size()) {
      const std::size_t k = photo / rowBytes;
      const std::size_t y = static_cast<std::size_t>(c.picture.height) - 1 - k;
      if (texels[photo] != c.picture.bgr[y * rowBytes + photo % rowBytes]) break;
      ++photo;
    }
    std::size_t black = texels.size();
    while (black > 0 && texels[black - 1] == 0) --black;
    EXPECT_GE(photo, held) << "texel row " << photo / rowBytes << " is not the photograph's";
    EXPECT_LE(black, held) << "texel row " << (black - 1) / rowBytes << " is not black";
  }
}

// The portable services, with the read-back failing for want of memory.
class ReadBackOutOfMemory final : public TemporaryFiles {
 public:
  bool RemoveFile(const std::string& path) override { return files_.RemoveFile(path); }
  bool RemoveFolder(const std::string& path) override { return files_.RemoveFolder(path); }
  bool MakeFolder(const std::string& path) override { return files_.MakeFolder(path); }
  bool WriteNewFile(const std::string& path, ByteParts parts) override {
    return files_.WriteNewFile(path, parts);
  }
  FilePtr OpenWrittenFile(const std::string&) override { throw std::bad_alloc(); }

 private:
  PortableTemporaryFiles files_;
};

// A failed allocation while the picture is made or read back is passed over
// like any other failed step: the notice, an empty texture, no files left.
TEST_F(TextureTest, FailedAllocationIsPassedOver) {
  ReadBackOutOfMemory readBackOutOfMemory;
  struct Case {
    const char* what;
    std::function<Picture()> large;
    TemporaryFiles* files;
  };
  const Case cases[] = {
      {"making the picture", []() -> Picture { throw std::bad_alloc(); }, nullptr},
      {"reading it back", [this] { return large_; }, &readBackOutOfMemory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sources_.large = c.large;
    sources_.files = c.files;
    notices_.clear();
    EXPECT_TRUE(LoadGLTextures(sources_, names_, 4096));
    EXPECT_EQ(notices_, "M");
    EXPECT_NE(names_[0], 0u);
    EXPECT_EQ(BoundLevel0().width, 0);
    EXPECT_FALSE(fs::exists(sources_.folder));
  }
}

// Without a current context the file round trip and the notice still run,
// but no GL call is made.
TEST_F(TextureTest, WithoutAContextNoGlCallIsMade) {
  sources_.contextReady = false;
  EXPECT_TRUE(LoadGLTextures(sources_, names_));
  EXPECT_EQ(notices_, "M");  // the maximum stays 0
  EXPECT_EQ(names_, (std::vector<GLuint>{0, 0}));
  GLint bound = -1;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, 0);
  EXPECT_FALSE(glIsTexture(1));
  EXPECT_FALSE(fs::exists(sources_.folder));
}

// The guard in front of glTexImage2D, fed with what a hostile file gives.
TEST_F(TextureTest, UploadRefusesWhatTheBufferCannotHold) {
  struct Case {
    const char* what;
    std::int32_t width, height;
    std::size_t bufferSize;
    GLint maximum;
    GLint uploaded;  // side of level 0; 0 for the empty image
  };
  const Case cases[] = {
      {"24 bits, exact", 8, 8, 8 * 8 * 3, 4096, 8},
      {"32 bits: only the first bytes are taken", 8, 8, 8 * 8 * 4, 4096, 8},
      {"8 bits: buffer too short", 8, 8, 8 * 8, 4096, 0},
      {"16 bits: buffer too short", 8, 8, 8 * 8 * 2, 4096, 0},
      {"empty buffer", 8, 8, 0, 4096, 0},
      {"negative width", -8, 8, 0, 4096, 0},
      {"negative height", 8, -8, 0, 4096, 0},
      {"above the maximum", 16, 16, 16 * 16 * 3, 8, 0},
      {"above the fallback when the query gave 0", 16385, 1, 16385 * 3, 0, 0},
      {"largest signed sides", 0x7FFFFFFF, 0x7FFFFFFF, 16, 0x7FFFFFFF, 0},
      {"width not a multiple of 4", 5, 3, 5 * 3 * 3, 4096, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    TemporaryBitmap bitmap;
    bitmap.info.biWidth = c.width;
    bitmap.info.biHeight = c.height;
    bitmap.pixels.assign(c.bufferSize, 0x5A);
    UploadTemporaryBitmap(bitmap, c.maximum);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(BoundLevel0().width, c.uploaded);
    glDeleteTextures(1, &name);
  }
}

// Rows of an odd width start on 4-byte boundaries, as in the file; the last
// row reads past width x height x 3 and finds zeros, never foreign memory.
TEST_F(TextureTest, OddWidthRowsFollowTheUnpackAlignment) {
  TemporaryBitmap bitmap;
  bitmap.info.biWidth = 5;
  bitmap.info.biHeight = 3;
  bitmap.pixels.resize(45);
  for (std::size_t k = 0; k < 45; ++k) bitmap.pixels[k] = static_cast<std::uint8_t>(k + 1);
  UploadTemporaryBitmap(bitmap, 4096);
  ASSERT_EQ(bitmap.pixels.size(), 16u * 2 + 15);
  const Bytes texels = BoundTexels(5, 3);
  EXPECT_EQ(Bytes(texels.begin() + 15, texels.begin() + 30),
            Bytes(bitmap.pixels.begin() + 16, bitmap.pixels.begin() + 31));
  EXPECT_EQ(Bytes(texels.begin() + 30, texels.end()),
            Bytes(bitmap.pixels.begin() + 32, bitmap.pixels.end()));
  EXPECT_EQ(bitmap.pixels.back(), 0);
}

}  // namespace
}  // namespace pano
