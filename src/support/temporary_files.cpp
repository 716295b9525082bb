#include "support/temporary_files.hpp"

#include <filesystem>
#include <system_error>

namespace pano {
namespace {

namespace fs = std::filesystem;

// The folder that holds `path` is a real folder, not a link to elsewhere.
bool InRealFolder(const fs::path& path) {
  std::error_code error;
  const fs::path parent = path.has_parent_path() ? path.parent_path() : fs::path(".");
  return fs::symlink_status(parent, error).type() == fs::file_type::directory;
}

}  // namespace

bool PortableTemporaryFiles::RemoveFile(const std::string& path) {
  std::error_code error;
  if (!InRealFolder(path) || fs::symlink_status(path, error).type() != fs::file_type::regular) {
    return false;
  }
  return fs::remove(path, error);
}

bool PortableTemporaryFiles::RemoveFolder(const std::string& path) {
  std::error_code error;
  if (fs::symlink_status(path, error).type() != fs::file_type::directory) return false;
  return fs::remove(path, error);  // fails while it holds anything
}

bool PortableTemporaryFiles::MakeFolder(const std::string& path) {
  std::error_code error;
  return fs::create_directory(path, error);
}

bool PortableTemporaryFiles::WriteNewFile(const std::string& path, ByteParts parts) {
  written_.reset();
  writtenPath_.clear();
  if (!InRealFolder(path)) return false;
  // "x": made here and now, never an existing file or the target of a link.
  FilePtr file(std::fopen(path.c_str(), "w+bx"));
  if (file == nullptr) return false;
  written_ = std::move(file);
  writtenPath_ = path;
  for (const auto part : parts) {
    // An empty part may have no storage at all; fwrite must not see its null.
    if (part.empty()) continue;
    if (std::fwrite(part.data(), 1, part.size(), written_.get()) != part.size()) return false;
  }
  return std::fflush(written_.get()) == 0;
}

FilePtr PortableTemporaryFiles::OpenWrittenFile(const std::string& path) {
  if (written_ == nullptr || path != writtenPath_) return nullptr;
  writtenPath_.clear();
  if (std::fseek(written_.get(), 0, SEEK_SET) != 0) {
    written_.reset();
    return nullptr;
  }
  return std::move(written_);
}

}  // namespace pano
