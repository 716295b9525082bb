// The registry reader, the password test and check, and the install copy,
// against the real registry and file system of the Wine prefix.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/app_win32.hpp"
#include "forms/util_win32.hpp"
#include "host/ekran_koru_yordam_win32.hpp"
#include "support/rounding.hpp"
#include "support/run_time_error.hpp"
#include "viewer/form1_win32.hpp"

// What the copy of this program loaded as a fake password.cpl answers: the
// window handle's value, so the caller's cut to 16 bits shows.
extern "C" __declspec(dllexport) BOOL WINAPI VerifyScreenSavePwd(HWND window) {
  // Returning the handle's full value means the result the caller gets shows exactly which bits it
  // kept; the low-sixteen-bits test below relies on this, e.g. a handle of 0x12345678 must come
  // back as 0x5678.
  return static_cast<BOOL>(reinterpret_cast<INT_PTR>(window));
}

namespace {

// A box text for the failure messages.
std::string Utf8(const std::wstring& text) {
  // This first call passes a null buffer and size 0, so it only measures: it returns the number of
  // UTF-8 bytes the text needs, or 0 for empty text or on failure.
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                    nullptr, 0, nullptr, nullptr);
  // A count of zero or less gives an empty string, and the second call then converts nothing.
  std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

using EkranKoruYordam::ReadRegistryValue;

// SetUp and TearDown delete this parent as a whole tree, so values left by an aborted earlier run
// never reach a case.
constexpr char kTestRoot[] = "Software\\OrventoTest";
constexpr char kTestKey[] = "Software\\OrventoTest\\Registry";

// Keeps the bits of the unsigned root constant in the signed 32-bit form the reader takes;
// 0x80000001 becomes a negative int32.
std::int32_t Root(std::uint32_t value) { return static_cast<std::int32_t>(value); }
// Goes through INT_PTR, which sign-extends on 64-bit builds; the predefined roots have the top bit
// set, so their negative int32 form widens back to the full-width handle value.
HKEY KeyFromRoot(std::int32_t root) { return reinterpret_cast<HKEY>(static_cast<INT_PTR>(root)); }

// Little-endian, as REG_DWORD data is stored: 1234 = 0x4D2 gives the bytes D2 04 00 00.
std::string DwordBytes(std::uint32_t value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
          static_cast<char>((value >> 16) & 0xFF), static_cast<char>(value >> 24)};
}

// A string value as the system stores it: the text and its terminating NUL.
std::string Sz(const std::string& text) { return text + '\0'; }

// A failing ASSERT here ends only this helper, not the calling test; the value name is streamed so
// the message says which write failed.
void SetValue(HKEY key, const char* name, DWORD type, const std::string& data) {
  ASSERT_EQ(RegSetValueExA(key, name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                           static_cast<DWORD>(data.size())),
            ERROR_SUCCESS)
      << name;
}

// EXPECT rather than ASSERT because ASSERT cannot be used in a function that returns a value; on
// failure the key stays null, which every caller checks.
HKEY CreateKey(HKEY root, const char* subKey) {
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyExA(root, subKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS)
      << subKey;
  return key;
}

// The test's own key under HKEY_CURRENT_USER, removed again afterwards.
class RegistryValueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegDeleteTreeA(HKEY_CURRENT_USER, kTestRoot);
    key_ = CreateKey(HKEY_CURRENT_USER, kTestKey);
    ASSERT_NE(key_, nullptr);
  }
  void TearDown() override {
    if (key_) RegCloseKey(key_);
    RegDeleteTreeA(HKEY_CURRENT_USER, kTestRoot);
  }
  // Every read goes through the current-user root and the test key, so the cases only vary the
  // value name.
  std::string Read(const std::string& valueName) {
    return ReadRegistryValue(Root(0x80000001), kTestKey, valueName);
  }

  HKEY key_ = nullptr;
};

TEST_F(RegistryValueTest, ReadsEachTypeAsTextCutToItsSize) {
  struct Case {
    const char* name;
    DWORD type;
    std::string data;
    std::string expected;
  };
  const std::string text254(254, 'x');
  // As the table shows, a DWORD reads as three characters, its four bytes less the last: 1 gives
  // "001" and 1234 gives "123".
  const std::vector<Case> cases = {
      {"dword 0", REG_DWORD, DwordBytes(0), "000"},
      {"dword 1", REG_DWORD, DwordBytes(1), "001"},
      {"dword 999", REG_DWORD, DwordBytes(999), "999"},
      {"dword 1234", REG_DWORD, DwordBytes(1234), "123"},
      // Single precision rounds it to 1000000000.
      {"dword 999999999", REG_DWORD, DwordBytes(999999999), "100"},
      // Unsigned: 4294967295, not -1.
      {"dword all ones", REG_DWORD, DwordBytes(0xFFFFFFFF), "429"},
      {"string 1", REG_SZ, Sz("1"), "1"},
      {"string hello", REG_SZ, Sz("hello"), "hello"},
      {"string empty", REG_SZ, Sz(""), ""},
      // 254 characters and the NUL fill the 255-byte buffer exactly.
      {"string 254", REG_SZ, Sz(text254), text254},
      {"string 255", REG_SZ, Sz(std::string(255, 'x')), ""},
      {"string 300", REG_SZ, Sz(std::string(300, 'x')), ""},
      // Every type loses its last byte.
      {"binary abc", REG_BINARY, "abc", "ab"},
      {"binary 0 bytes", REG_BINARY, "", ""},
      {"string 0 bytes", REG_SZ, "", ""},
  };
  // All values are written before any is read, so each read happens with every other case's value
  // present in the same key.
  for (const Case& c : cases) SetValue(key_, c.name, c.type, c.data);
  for (const Case& c : cases) {
    // Adds the case name to any failure reported in this pass of the loop.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.name), c.expected);
  }
}

TEST_F(RegistryValueTest, MissingValueOrKeyGivesEmptyText) {
  SetValue(key_, "present", REG_SZ, Sz("here"));
  struct Case {
    const char* what;
    std::string subKey;
    std::string valueName;
    std::string expected;
  };
  // A missing value and a missing key give the same empty text, so a caller cannot tell them apart
  // by the result.
  const std::vector<Case> cases = {
      {"present value", kTestKey, "present", "here"},
      {"missing value", kTestKey, "absent", ""},
      {"missing key", std::string(kTestKey) + "\\Nowhere", "present", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadRegistryValue(Root(0x80000001), c.subKey, c.valueName), c.expected);
  }
}

// Each refused root is one the platform itself opens with the same subkey, so
// the empty text shows the routine made no registry call.
TEST_F(RegistryValueTest, OnlyThePredefinedRootsAreRead) {
  // The value under the classes root holds "classes" and the user key holds "user", so each answer
  // shows which root the reader actually opened.
  constexpr char kClassesKey[] = "OrventoTest.Registry";
  HKEY classes = CreateKey(HKEY_CLASSES_ROOT, kClassesKey);
  ASSERT_NE(classes, nullptr);
  SetValue(classes, "probe", REG_SZ, Sz("classes"));
  RegCloseKey(classes);
  SetValue(key_, "probe", REG_SZ, Sz("user"));

  // A key handle that the platform handed out, in 32 bits as a caller holds it.
  const std::int32_t opened = static_cast<std::int32_t>(reinterpret_cast<INT_PTR>(key_));
  // If the handle's upper bits were lost in 32 bits, the "opened key" case would test a different
  // handle, so the test stops here.
  ASSERT_EQ(KeyFromRoot(opened), key_) << "the handle does not survive 32 bits";

  struct Case {
    const char* what;
    std::int32_t root;
    std::string subKey;
    std::string expected;
  };
  // The opened-key case passes an empty subkey; the control after the loop reads "user" through
  // that same handle, so an empty answer here means the reader refused the root rather than failed
  // to find the value.
  const std::vector<Case> cases = {
      {"classes root", Root(0x80000000), kClassesKey, "classes"},
      {"current user", Root(0x80000001), kTestKey, "user"},
      {"opened key", opened, "", ""},
      {"0x80000007", Root(0x80000007), kTestKey, ""},
      {"0", 0, kTestKey, ""},
      {"-1", -1, kTestKey, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ReadRegistryValue(c.root, c.subKey, "probe"), c.expected);
  }

  // The control: the opened key's handle reads the value when handed to the platform.
  HKEY again = nullptr;
  ASSERT_EQ(RegOpenKeyExA(KeyFromRoot(opened), "", 0, KEY_READ, &again), ERROR_SUCCESS);
  char data[16] = {};
  DWORD size = sizeof data;
  EXPECT_EQ(
      RegQueryValueExA(again, "probe", nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size),
      ERROR_SUCCESS);
  EXPECT_STREQ(data, "user");
  RegCloseKey(again);

  // The fixture's TearDown only cleans the current-user tree, so the classes-root key is deleted
  // here.
  RegDeleteTreeA(HKEY_CLASSES_ROOT, kClassesKey);
}

// Writes the desktop's ScreenSaveUsePassword and puts back what was there.
class PasswordEnabledTest : public ::testing::Test {
 protected:
  void SetUp() override {
    desktop_ = CreateKey(HKEY_CURRENT_USER, "Control Panel\\Desktop");
    ASSERT_NE(desktop_, nullptr);
    DWORD type = 0;
    DWORD size = 0;
    // The first query passes no buffer and only learns the type and size; the second fetches the
    // bytes.
    if (RegQueryValueExW(desktop_, kName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
      std::vector<BYTE> data(size);
      if (RegQueryValueExW(desktop_, kName, nullptr, &type, data.data(), &size) == ERROR_SUCCESS) {
        // The second call may report fewer bytes than the first, so the saved data is cut to what
        // was really read.
        data.resize(size);
        // A value is saved only when both queries succeed; otherwise TearDown treats it as absent
        // and deletes the value.
        saved_ = Saved{type, std::move(data)};
      }
    }
  }
  void TearDown() override {
    if (!desktop_) return;
    // Puts the earlier type and bytes back, or removes the value if there was none, so the desktop
    // setting is as before the test.
    if (saved_) {
      RegSetValueExW(desktop_, kName, 0, saved_->type, saved_->data.data(),
                     static_cast<DWORD>(saved_->data.size()));
    } else {
      RegDeleteValueW(desktop_, kName);
    }
    RegCloseKey(desktop_);
  }

  static constexpr wchar_t kName[] = L"ScreenSaveUsePassword";
  struct Saved {
    DWORD type;
    std::vector<BYTE> data;
  };
  HKEY desktop_ = nullptr;
  std::optional<Saved> saved_;
};

TEST_F(PasswordEnabledTest, TrueWhenTheValueReadsAsANonZeroNumber) {
  struct Case {
    const char* what;
    std::optional<DWORD> type;  // none: the value is missing
    std::string data;
    bool expected;
  };
  // As the table shows, the value is read as text and taken as a number: blanks are ignored, "&H"
  // marks hexadecimal, "0.5" counts as non-zero and text with no number is false.
  const std::vector<Case> cases = {
      {"dword 1", REG_DWORD, DwordBytes(1), true},
      {"dword 0", REG_DWORD, DwordBytes(0), false},
      // "100", the cut of "1000".
      {"dword 1000", REG_DWORD, DwordBytes(1000), true},
      {"string 1", REG_SZ, Sz("1"), true},
      {"string 0", REG_SZ, Sz("0"), false},
      {"string empty", REG_SZ, Sz(""), false},
      {"string 0.5", REG_SZ, Sz("0.5"), true},
      {"string with blanks", REG_SZ, Sz(" 1 "), true},
      {"string hexadecimal", REG_SZ, Sz("&H10"), true},
      {"string without a number", REG_SZ, Sz("yes"), false},
      {"missing", std::nullopt, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with no value, so the missing case really has none and no earlier case's
    // type lingers.
    RegDeleteValueW(desktop_, kName);
    if (c.type) SetValue(desktop_, "ScreenSaveUsePassword", *c.type, c.data);
    EXPECT_EQ(EkranKoruYordam::IsPasswordEnabled(), c.expected);
  }
}

TEST_F(PasswordEnabledTest, NumberOutOfRangeGoesToTheCaller) {
  // "&H1FFFFFFFF" needs more than 32 bits, and the test expects the resulting overflow_error to
  // reach the caller of IsPasswordEnabled.
  SetValue(desktop_, "ScreenSaveUsePassword", REG_SZ, Sz("&H1FFFFFFFF"));
  EXPECT_THROW(EkranKoruYordam::IsPasswordEnabled(), std::overflow_error);
}

// Only runtime_error is caught and its text returned; any other exception passes through to the
// test.
std::string WhatOf(HWND window) {
  try {
    EkranKoruYordam::VerifyScreenSaverPasswordOn(window);
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return "no failure";
}

TEST(PasswordCheckTest, MissingPasswordModuleIsReportedToTheCaller) {
  // If the module loads, the missing-module failure cannot be produced on this system; it is freed
  // at once and the test skipped.
  if (HMODULE module = LoadLibraryA("password.cpl")) {
    FreeLibrary(module);
    GTEST_SKIP() << "this system has password.cpl";
  }
  // The failure comes before the window is used.
  const std::string what = WhatOf(nullptr);
  // The failure text must carry both the error number 53 and the module's name.
  EXPECT_NE(what.find("53"), std::string::npos) << what;
  EXPECT_NE(what.find("password.cpl"), std::string::npos) << what;
}

std::filesystem::path ProgramPath() {
  wchar_t path[MAX_PATH] = {};
  // A path longer than MAX_PATH is cut to fit the buffer.
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

// A folder in the DLL search path holding a file named password.cpl.
class FakePasswordModule {
 public:
  explicit FakePasswordModule(const std::filesystem::path& source) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    folder_ = std::filesystem::path(temp) / L"orvento_password_test";
    std::filesystem::create_directories(folder_);
    // Overwriting lets a folder left by an earlier run be reused; SetDllDirectoryW then puts the
    // folder in the process-wide search path, so loading "password.cpl" finds this copy.
    std::filesystem::copy_file(source, folder_ / L"password.cpl",
                               std::filesystem::copy_options::overwrite_existing);
    SetDllDirectoryW(folder_.c_str());
  }
  // Passing null returns the search path to its default; the error_code form keeps a failed
  // removal from throwing in the destructor.
  ~FakePasswordModule() {
    SetDllDirectoryW(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  // Not copyable: two owners would reset the search path and remove the folder twice.
  FakePasswordModule(const FakePasswordModule&) = delete;
  FakePasswordModule& operator=(const FakePasswordModule&) = delete;

 private:
  std::filesystem::path folder_;
};

// This program's copy answers with the window handle's value.
TEST(PasswordCheckTest, ResultIsTheLowSixteenBitsSigned) {
  // This test program exports VerifyScreenSavePwd, so its own copy serves as a password.cpl that
  // has the entry point.
  FakePasswordModule module(ProgramPath());
  struct Case {
    INT_PTR window;
    std::int16_t expected;
  };
  const std::vector<Case> cases = {
      {0x1234, 0x1234}, {0x12345678, 0x5678}, {0x8000, -32768}, {0x1FFFF, -1}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    EXPECT_EQ(EkranKoruYordam::VerifyScreenSaverPasswordOn(reinterpret_cast<HWND>(c.window)),
              c.expected);
  }
  // After every call, no module of that name may remain loaded in the process.
  EXPECT_EQ(GetModuleHandleA("password.cpl"), nullptr) << "the module stays loaded";
}

TEST(PasswordCheckTest, ModuleWithoutTheEntryPointIsReportedToTheCaller) {
  wchar_t system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  // version.dll from the system folder loads as a library but has no VerifyScreenSavePwd, which
  // gives failure 453.
  FakePasswordModule module(std::filesystem::path(system) / L"version.dll");
  const std::string what = WhatOf(nullptr);
  EXPECT_NE(what.find("453"), std::string::npos) << what;
  EXPECT_NE(what.find("VerifyScreenSavePwd"), std::string::npos) << what;
}

// Where the install copy puts this program: the system folder, as .scr.
std::filesystem::path InstallTarget() {
  char buffer[MAX_PATH] = {};
  // The answer is the count of characters written, so the string is cut there and carries no
  // trailing NULs.
  const UINT n = GetSystemDirectoryA(buffer, MAX_PATH);
  return std::filesystem::path(std::string(buffer, n)) / (ProgramPath().stem().wstring() + L".scr");
}

TEST(InstallCopyTest, CopiesTheProgramIntoTheSystemFolderAsScr) {
  const std::filesystem::path target = InstallTarget();
  ASSERT_TRUE(std::filesystem::exists(target.parent_path())) << target.string();
  std::filesystem::remove(target);

  pano::Form1& viewer = pano::Form1::Instance();
  viewer.ekran_koruyucu_yap();
  // After the copy the viewer form is expected to be unloaded.
  EXPECT_FALSE(viewer.Loaded());

  ASSERT_TRUE(std::filesystem::exists(target)) << target.string();
  // Equal sizes show the whole running program was copied.
  EXPECT_EQ(std::filesystem::file_size(target), std::filesystem::file_size(ProgramPath()));
  std::filesystem::remove(target);
}

// A system folder whose name needs more than the 145-character buffer: the
// platform then writes nothing and answers the length it would need.
UINT WINAPI LongSystemFolder(LPSTR, UINT) { return 200; }

TEST(InstallCopyTest, SystemFolderNameThatDoesNotFitFailsToTheCaller) {
  // Where a copy would land if the routine used an empty folder name: the current folder; it is
  // removed before and after.
  const std::filesystem::path stray = ProgramPath().stem().wstring() + L".scr";
  std::filesystem::remove(stray);
  // SystemDirectory is replaceable; LongSystemFolder answers 200 and writes nothing, more than the
  // routine's buffer holds.
  pano::Form1::SystemDirectory = LongSystemFolder;
  int number = 0;
  try {
    pano::Form1::Instance().ekran_koruyucu_yap();
  } catch (const pano::RunTimeError& error) {
    number = error.number();
  }
  // The real function is put back before any check, so later tests use it.
  pano::Form1::SystemDirectory = GetSystemDirectoryA;
  // number stays 0 if no RunTimeError was thrown.
  EXPECT_EQ(number, 76) << "no run-time error";
  EXPECT_FALSE(std::filesystem::exists(stray)) << "copied into the current folder";
  std::filesystem::remove(stray);
}

// The text of the run time's box for the error a routine passes up.
std::wstring BoxTextOf(const std::function<void()>& routine) {
  try {
    routine();
  } catch (const std::exception& error) {
    // ReportOf turns the caught exception into an error number and description, and
    // RunTimeErrorText builds the box text from them.
    const forms::Application::ErrorReport report = forms::Application::ReportOf(error);
    return forms::Application::RunTimeErrorText(report.number, report.description);
  }
  return L"no error";
}

// A folder in the install copy's way: the copy cannot write its target.
class BlockedInstallTarget {
 public:
  BlockedInstallTarget() : target_(InstallTarget()) {
    // Any earlier copy is removed, then a folder takes the target's name so the copy cannot write
    // there.
    std::filesystem::remove(target_);
    std::filesystem::create_directory(target_);
  }
  ~BlockedInstallTarget() {
    std::error_code ignored;
    // remove deletes only an empty folder; the error_code form keeps the destructor from throwing.
    std::filesystem::remove(target_, ignored);
  }
  BlockedInstallTarget(const BlockedInstallTarget&) = delete;
  BlockedInstallTarget& operator=(const BlockedInstallTarget&) = delete;

 private:
  std::filesystem::path target_;
};

// The box names the error that happened, not one number for all.
TEST(RunTimeErrorBoxTest, ErrorsPassedUpKeepTheirNumberAndText) {
  // Checked once: where password.cpl exists the missing-module case cannot occur and is skipped in
  // the loop.
  const bool havePasswordModule = [] {
    HMODULE module = LoadLibraryA("password.cpl");
    if (module) FreeLibrary(module);
    return module != nullptr;
  }();
  wchar_t system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  const std::filesystem::path noEntryPoint = std::filesystem::path(system) / L"version.dll";

  struct Case {
    const char* what;
    std::function<void()> routine;
    std::wstring start;  // the box text begins so
    std::wstring names;  // and names this
  };
  const std::vector<Case> cases = {
      {"missing password.cpl", [] { EkranKoruYordam::VerifyScreenSaverPasswordOn(nullptr); },
       L"Run-time error '53':\n\n", L"password.cpl"},
      {"password.cpl without the entry point",
       [&] {
         // The module lives only inside the lambda, so the search path is reset and the folder
         // removed before the next case runs.
         FakePasswordModule module(noEntryPoint);
         EkranKoruYordam::VerifyScreenSaverPasswordOn(nullptr);
       },
       L"Run-time error '453':\n\n", L"VerifyScreenSavePwd"},
      {"install copy that cannot write",
       [] {
         BlockedInstallTarget blocked;
         pano::Form1::Instance().ekran_koruyucu_yap();
       },
       L"Run-time error '75':\n\n", L"Path/File access error"},
      {"overflow", [] { pano::AddChecked(INT32_MAX, 1); }, L"Run-time error '6':\n\n", L"Overflow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (havePasswordModule && c.names == L"password.cpl") continue;
    const std::wstring text = BoxTextOf(c.routine);
    // Each box must begin with the error's own heading and number.
    EXPECT_EQ(text.substr(0, c.start.size()), c.start) << Utf8(text);
    EXPECT_NE(text.find(c.names), std::wstring::npos) << Utf8(text);
    // Searching from position 1 finds a second heading, which would mean one error's text was
    // wrapped inside another's.
    EXPECT_EQ(text.find(L"Run-time error", 1), std::wstring::npos)
        << "another error inside: " << Utf8(text);
  }
}

}  // namespace
