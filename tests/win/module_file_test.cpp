// Whether an open file is the one a module's image was mapped from: only the
// running program's own file is, not a copy of it at another path, nor the
// file that was renamed into its place.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "forms/util_win32.hpp"

namespace {

namespace fs = std::filesystem;

std::wstring OwnPath() {
  wchar_t path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return n > 0 && n < MAX_PATH ? path : L"";
}

bool OpenedIsModuleFile(HMODULE module, const fs::path& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(file, INVALID_HANDLE_VALUE) << path.string();
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool same = forms::IsModuleFile(module, file);
  CloseHandle(file);
  return same;
}

class ModuleFile : public ::testing::Test {
 protected:
  void SetUp() override {
    own_ = OwnPath();
    ASSERT_FALSE(own_.empty());
    wchar_t temp[MAX_PATH] = {};
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    folder_ = fs::path(temp) / ("orvento-module-file-" + std::to_string(GetCurrentProcessId()));
    fs::remove_all(folder_);
    ASSERT_TRUE(fs::create_directories(folder_));
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  fs::path own_;
  fs::path folder_;
};

TEST_F(ModuleFile, OnlyTheFileTheImageWasMappedFrom) {
  HMODULE program = GetModuleHandleW(nullptr);
  HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  const fs::path copy = folder_ / "copy.exe";
  const fs::path empty = folder_ / "empty.exe";
  const fs::path text = folder_ / "text.exe";
  fs::copy_file(own_, copy);
  fs::copy_file(own_, empty);
  fs::resize_file(empty, 0);
  {
    HANDLE file = CreateFileW(text.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, "not a program", 13, &written, nullptr);
    CloseHandle(file);
  }
  struct Case {
    const char* name;
    HMODULE module;
    fs::path file;
    bool same;
  };
  const Case cases[] = {
      {"its own file", program, own_, true},
      {"a byte-for-byte copy elsewhere", program, copy, false},
      {"an empty file", program, empty, false},
      {"a file that is no program", program, text, false},
      {"another module's image", kernel32, own_, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpenedIsModuleFile(c.module, c.file), c.same) << c.name;
  }
}

TEST_F(ModuleFile, TheFileRenamedIntoTheLoadedOnesPlace) {
  // A copy of this program loaded as a module, then renamed away and a
  // second copy put at its path: the path's file is not the module's.
  const fs::path loaded = folder_ / "loaded.exe";
  const fs::path aside = folder_ / "loaded.old";
  const fs::path other = folder_ / "other.exe";
  fs::copy_file(own_, loaded);
  fs::copy_file(own_, other);
  HMODULE module = LoadLibraryExW(loaded.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(OpenedIsModuleFile(module, loaded));
  ASSERT_TRUE(MoveFileExW(loaded.c_str(), aside.c_str(), 0));
  ASSERT_TRUE(MoveFileExW(other.c_str(), loaded.c_str(), 0));
  EXPECT_FALSE(OpenedIsModuleFile(module, loaded));
  EXPECT_TRUE(OpenedIsModuleFile(module, aside));
  FreeLibrary(module);
}

}  // namespace
