#include "forms/file_services_win32.hpp"

#include <fcntl.h>
#include <io.h>

#include <string_view>
#include <vector>

#include "forms/util_win32.hpp"

namespace forms {
namespace {

constexpr DWORD kFolderAttribute = FILE_ATTRIBUTE_DIRECTORY;
constexpr DWORD kLinkAttribute = FILE_ATTRIBUTE_REPARSE_POINT;

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  Handle(Handle&& other) noexcept : h_(other.release()) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (valid()) CloseHandle(h_);
  }
  bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
  HANDLE get() const { return h_; }
  HANDLE release() {
    const HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    return h;
  }

 private:
  HANDLE h_;
};

std::wstring FullPath(const std::wstring& path) {
  const DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (n == 0) return {};
  std::wstring full(n, L'\0');
  const DWORD got = GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
  full.resize(got < n ? got : 0);
  return full;
}

std::wstring FolderOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash + 1);
}

// Attributes of what the handle reached, the link itself where there is one.
bool HandleAttributes(HANDLE h, DWORD& attributes) {
  FILE_ATTRIBUTE_TAG_INFO info{};
  if (!GetFileInformationByHandleEx(h, FileAttributeTagInfo, &info, sizeof info)) return false;
  attributes = info.FileAttributes;
  return true;
}

// The handle reached `path` itself, not a place that a link on the way
// leads to. Wine follows its links when it opens a path and shows where
// they led only in the final path.
bool ReachedItself(HANDLE h, const std::wstring& path) {
  const std::wstring expected = FullPath(path);
  wchar_t buffer[MAX_PATH + 8];
  const DWORD n =
      GetFinalPathNameByHandleW(h, buffer, MAX_PATH + 8, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
  if (n == 0 || n >= MAX_PATH + 8 || expected.empty()) return false;
  std::wstring_view final(buffer, n);
  if (final.starts_with(L"\\\\?\\")) final.remove_prefix(4);
  std::wstring_view wanted(expected);
  // A folder's full path may end in a backslash; its final path does not.
  if (wanted.size() > 3 && wanted.ends_with(L'\\')) wanted.remove_suffix(1);
  return CompareStringOrdinal(final.data(), static_cast<int>(final.size()), wanted.data(),
                              static_cast<int>(wanted.size()), TRUE) == CSTR_EQUAL;
}

// Opens a real folder, no link or junction and reached through none. Held
// without delete sharing, nobody can rename or remove it meanwhile.
Handle OpenRealFolder(const std::wstring& path, DWORD access) {
  // Wine shows its links as reparse points only here, by path.
  const DWORD byPath = GetFileAttributesW(path.c_str());
  if (byPath == INVALID_FILE_ATTRIBUTES || !(byPath & kFolderAttribute) ||
      (byPath & kLinkAttribute)) {
    return Handle(INVALID_HANDLE_VALUE);
  }
  Handle folder(CreateFileW(path.c_str(), access | FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  DWORD attributes = 0;
  if (!folder.valid() || !HandleAttributes(folder.get(), attributes) ||
      !(attributes & kFolderAttribute) || (attributes & kLinkAttribute) ||
      !ReachedItself(folder.get(), path)) {
    return Handle(INVALID_HANDLE_VALUE);
  }
  return folder;
}

}  // namespace

FileServices::~FileServices() { Release(); }

void FileServices::Release() {
  if (written_ != INVALID_HANDLE_VALUE) CloseHandle(written_);
  if (writtenFolder_ != INVALID_HANDLE_VALUE) CloseHandle(writtenFolder_);
  written_ = writtenFolder_ = INVALID_HANDLE_VALUE;
  writtenPath_.clear();
}

bool FileServices::RemoveFile(const std::string& path) {
  const std::wstring wide = Widen(path);
  const Handle folder = OpenRealFolder(FolderOf(wide), 0);
  if (!folder.valid()) return false;
  // Wine gives no attributes for its pipes and sockets, so they stay too
  // and are never opened.
  const DWORD byPath = GetFileAttributesW(wide.c_str());
  if (byPath == INVALID_FILE_ATTRIBUTES ||
      (byPath & (kFolderAttribute | kLinkAttribute | FILE_ATTRIBUTE_DEVICE))) {
    return false;
  }
  Handle file(CreateFileW(wide.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  DWORD attributes = 0;
  if (!file.valid() || GetFileType(file.get()) != FILE_TYPE_DISK ||
      !HandleAttributes(file.get(), attributes) ||
      (attributes & (kFolderAttribute | kLinkAttribute)) || !ReachedItself(file.get(), wide)) {
    return false;
  }
  // Deleted through the handle checked above: the file itself, never a
  // file that a link leads to.
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  return SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition,
                                    sizeof disposition) != FALSE;
}

bool FileServices::RemoveFolder(const std::string& path) {
  const std::wstring wide = Widen(path);
  Handle folder = OpenRealFolder(wide, DELETE);
  if (!folder.valid()) return false;
  // Removed through the handle checked above; fails while it holds anything.
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  return SetFileInformationByHandle(folder.get(), FileDispositionInfo, &disposition,
                                    sizeof disposition) != FALSE;
}

bool FileServices::MakeFolder(const std::string& path) {
  return CreateDirectoryW(Widen(path).c_str(), nullptr) != FALSE;
}

bool FileServices::WriteNewFile(const std::string& path, pano::ByteParts parts) {
  Release();
  const std::wstring wide = Widen(path);
  Handle folder = OpenRealFolder(FolderOf(wide), 0);
  if (!folder.valid()) return false;
  // A new file, shared for reading only: nobody can write it, delete it or
  // rename anything over it while it is held.
  Handle file(CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) {
    TraceLastError("CreateFileW");
    return false;
  }
  if (GetFileType(file.get()) != FILE_TYPE_DISK || !ReachedItself(file.get(), wide)) return false;
  written_ = file.release();
  writtenFolder_ = folder.release();
  writtenPath_ = path;

  for (const auto bytes : parts) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const std::size_t rest = bytes.size() - done;
      const DWORD chunk = rest > (DWORD{1} << 30) ? (DWORD{1} << 30) : static_cast<DWORD>(rest);
      DWORD wrote = 0;
      if (!WriteFile(written_, bytes.data() + done, chunk, &wrote, nullptr) || wrote == 0) {
        return false;
      }
      done += wrote;
    }
  }
  return true;
}

pano::FilePtr FileServices::OpenWrittenFile(const std::string& path) {
  if (written_ == INVALID_HANDLE_VALUE || path != writtenPath_) return nullptr;
  Handle file(written_);
  written_ = INVALID_HANDLE_VALUE;
  Release();
  LARGE_INTEGER start{};
  if (!SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN)) return nullptr;
  // The C stream takes the handle over and closes it.
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file.get()), _O_RDONLY | _O_BINARY);
  if (fd == -1) return nullptr;
  file.release();
  pano::FilePtr stream(_fdopen(fd, "rb"));
  if (stream == nullptr) _close(fd);
  return stream;
}

}  // namespace forms
