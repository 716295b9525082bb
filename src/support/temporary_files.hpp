// The file services that the texture loader takes from the platform: delete
// a file, remove and make a folder, write the bitmap, open it for reading.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

namespace pano {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// A file's bytes as consecutive parts, written one after the other.
using ByteParts = std::span<const std::span<const std::uint8_t>>;

// Each call reports failure instead of doing harm: none deletes, writes or
// reads through a link to another place, and none deletes a folder as a
// file or a file as a folder.
class TemporaryFiles {
 public:
  virtual ~TemporaryFiles() = default;

  // Deletes a plain file; fails for anything else at the path.
  virtual bool RemoveFile(const std::string& path) = 0;
  // Removes an empty folder; fails for anything else at the path.
  virtual bool RemoveFolder(const std::string& path) = 0;
  // Makes a folder; fails when anything is at the path.
  virtual bool MakeFolder(const std::string& path) = 0;
  // Writes a new file of the parts in order; fails when anything is at the path. The file stays
  // held until OpenWrittenFile, so that nobody changes or replaces it.
  virtual bool WriteNewFile(const std::string& path, ByteParts parts) = 0;
  // What WriteNewFile wrote at the path, from its start; null when it wrote
  // nothing there.
  virtual FilePtr OpenWrittenFile(const std::string& path) = 0;
};

// The same with the standard library, for systems with POSIX links and
// exclusive creation.
class PortableTemporaryFiles final : public TemporaryFiles {
 public:
  bool RemoveFile(const std::string& path) override;
  bool RemoveFolder(const std::string& path) override;
  bool MakeFolder(const std::string& path) override;
  bool WriteNewFile(const std::string& path, ByteParts parts) override;
  FilePtr OpenWrittenFile(const std::string& path) override;

 private:
  FilePtr written_;  // open for reading and writing since it was made
  std::string writtenPath_;
};

}  // namespace pano
