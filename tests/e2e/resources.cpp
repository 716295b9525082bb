// Prints what Windows reads from a saver file without running it: the name
// the screen-saver list shows, the icon group and its image, the version.
#include <windows.h>

#include <cstdio>
#include <string_view>

namespace {

#pragma pack(push, 2)
// Packed to two-byte alignment so each entry is 14 bytes and the id follows the DWORD with no
// padding, as the resource stores it.
struct GroupEntry {  // one entry of an RT_GROUP_ICON directory
  BYTE width, height, colours, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  // Loading as a data file maps the saver only to read its resources, so none of its code runs.
  HMODULE file = LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!file) {
    std::printf("error=load %lu\n", GetLastError());
    return 1;
  }
  wchar_t name[256] = {};
  LoadStringW(file, 1, name, 256);
  char utf8[512] = {};
  WideCharToMultiByte(CP_UTF8, 0, name, -1, utf8, sizeof utf8, nullptr, nullptr);
  std::printf("string1=%s\n", utf8);

  HRSRC group = FindResourceW(file, MAKEINTRESOURCEW(1), reinterpret_cast<LPCWSTR>(RT_GROUP_ICON));
  if (group) {
    const auto* dir = static_cast<const WORD*>(LockResource(LoadResource(file, group)));
    // The group directory opens with three WORDs (reserved, type, count), so the count is the
    // third and the entries begin right after them.
    const WORD count = dir[2];
    const auto* entries = reinterpret_cast<const GroupEntry*>(dir + 3);
    for (WORD i = 0; i < count; ++i) {
      HRSRC image =
          FindResourceW(file, MAKEINTRESOURCEW(entries[i].id), reinterpret_cast<LPCWSTR>(RT_ICON));
      // found is the size of the RT_ICON resource the entry names, or 0 when none exists, so it
      // can be checked against the entry's declared bytes.
      std::printf("icon id=%u size=%ux%u bits=%u bytes=%lu found=%lu\n", entries[i].id,
                  entries[i].width, entries[i].height, entries[i].bitCount, entries[i].bytes,
                  image ? SizeofResource(file, image) : 0UL);
    }
  }
  HRSRC version = FindResourceW(file, MAKEINTRESOURCEW(1), reinterpret_cast<LPCWSTR>(RT_VERSION));
  std::printf("version=%lu\n", version ? SizeofResource(file, version) : 0UL);
  HRSRC manifest = FindResourceW(file, MAKEINTRESOURCEW(1), reinterpret_cast<LPCWSTR>(RT_MANIFEST));
  if (manifest) {
    const char* text = static_cast<const char*>(LockResource(LoadResource(file, manifest)));
    const DWORD size = SizeofResource(file, manifest);
    // The manifest is not null-terminated, so the search is limited to its resource size.
    std::printf("dpiaware=%d\n",
                text && std::string_view(text, size).find("<dpiAware") != std::string_view::npos);
  }
  return 0;
}
