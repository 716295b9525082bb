// The run time's file services on Win32, for the texture loader's temporary
// bitmap: files and folders are removed only as what they are, links and
// junctions are never followed, and the bitmap is read back through the
// handle that wrote it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>

#include "support/temporary_files.hpp"

namespace forms {

class FileServices final : public pano::TemporaryFiles {
 public:
  FileServices() = default;
  FileServices(const FileServices&) = delete;
  FileServices& operator=(const FileServices&) = delete;
  ~FileServices() override;

  bool RemoveFile(const std::string& path) override;
  bool RemoveFolder(const std::string& path) override;
  bool MakeFolder(const std::string& path) override;
  bool WriteNewFile(const std::string& path, pano::ByteParts parts) override;
  pano::FilePtr OpenWrittenFile(const std::string& path) override;

 private:
  void Release();

  // From WriteNewFile until OpenWrittenFile: the new file, which nobody else
  // may write, delete or rename, and its folder, which nobody may rename.
  HANDLE written_ = INVALID_HANDLE_VALUE;
  HANDLE writtenFolder_ = INVALID_HANDLE_VALUE;
  std::string writtenPath_;
};

}  // namespace forms
