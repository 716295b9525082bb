// The forms layer's events, in the order the viewer and the host's forms
// rely on: Load before the first show, Resize and Activate when shown,
// Activate and Deactivate only between the program's own forms, Unload then
// Terminate, timers from the load on, and the loop's end with the last form.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "forms/app_win32.hpp"
#include "forms/form_win32.hpp"
#include "forms/window_win32.hpp"
#include "message_pump.hpp"

namespace {

class RecordingForm : public forms::Form {
 public:
  explicit RecordingForm(std::vector<std::string>& log, const std::string& name, int size = 200)
      : forms::Form(Options(size)), log_(log), name_(name) {}

  std::int16_t cancelUnload = 0;

 private:
  static Options Options(int size) {
    forms::Form::Options o;
    o.caption = L"Forms layer test";
    o.border = forms::Form::Border::FixedSingle;
    o.clientWidth = size;
    o.clientHeight = size;
    return o;
  }
  void Record(const char* event) { log_.push_back(name_ + "." + event); }
  void OnLoad() override { Record("Load"); }
  void OnResize() override { Record("Resize"); }
  void OnActivate() override { Record("Activate"); }
  void OnDeactivate() override { Record("Deactivate"); }
  void OnUnload(std::int16_t& cancel) override {
    Record("Unload");
    cancel = cancelUnload;
  }
  void OnTerminate() override { Record("Terminate"); }

  std::vector<std::string>& log_;
  std::string name_;
};

int Count(const std::vector<std::string>& log, const std::string& entry) {
  int n = 0;
  for (const std::string& e : log) n += e == entry;
  return n;
}

TEST(FormsTest, LoadComesFirstThenResizeAndActivateWhenShown) {
  std::vector<std::string> log;
  RecordingForm form(log, "A");
  form.Load();
  PumpFor(50);  // a hidden form raises nothing more: nothing to wait for
  EXPECT_EQ(log, (std::vector<std::string>{"A.Load"}));
  EXPECT_FALSE(IsWindowVisible(form.hwnd()));
  EXPECT_EQ(form.ScaleWidth(), 200);

  form.Show();
  ASSERT_TRUE(PumpUntil([&] { return Count(log, "A.Activate") > 0; }, 5000));
  PumpFor(100);  // and no second Activate follows
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[1], "A.Resize");
  EXPECT_EQ(Count(log, "A.Activate"), 1);
  EXPECT_TRUE(IsWindowVisible(form.hwnd()));

  form.Unload();
  EXPECT_EQ(log[log.size() - 2], "A.Unload");
  EXPECT_EQ(log.back(), "A.Terminate");
  EXPECT_FALSE(form.Loaded());
  EXPECT_TRUE(forms::Application::LoadedForms().empty());
}

TEST(FormsTest, ActivationMovingBetweenOwnFormsRaisesActivateAndDeactivate) {
  std::vector<std::string> log;
  RecordingForm a(log, "A"), b(log, "B", 100);
  a.Show();
  ASSERT_TRUE(PumpUntil([&] { return Count(log, "A.Activate") == 1; }, 5000));
  b.Show();
  ASSERT_TRUE(PumpUntil(
      [&] { return Count(log, "B.Activate") == 1 && Count(log, "A.Deactivate") == 1; }, 5000));
  SetActiveWindow(a.hwnd());
  ASSERT_TRUE(PumpUntil(
      [&] { return Count(log, "A.Activate") == 2 && Count(log, "B.Deactivate") == 1; }, 5000))
      << ::testing::PrintToString(log);
  EXPECT_EQ(Count(log, "A.Activate"), 2) << ::testing::PrintToString(log);
  EXPECT_EQ(Count(log, "A.Deactivate"), 1);
  EXPECT_EQ(Count(log, "B.Activate"), 1);
  EXPECT_EQ(Count(log, "B.Deactivate"), 1);
  b.Unload();
  a.Unload();
}

TEST(FormsTest, ACancelledUnloadKeepsTheForm) {
  std::vector<std::string> log;
  RecordingForm form(log, "A");
  form.Show();
  form.cancelUnload = 1;
  SendMessageW(form.hwnd(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(form.Loaded());
  EXPECT_EQ(Count(log, "A.Terminate"), 0);
  form.cancelUnload = 0;
  SendMessageW(form.hwnd(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(form.Loaded());
  EXPECT_EQ(Count(log, "A.Terminate"), 1);
}

// A close request that reaches a picture box, also an overlay surface or a
// box lying on one, is the form's: it unloads the form.
TEST(FormsTest, ACloseRequestToABoxUnloadsItsForm) {
  const struct {
    const char* box;  // "child", "surface" (an overlay) or "on surface"
    UINT msg;
    WPARAM wParam;
  } cases[] = {
      {"child", WM_CLOSE, 0},      {"child", WM_SYSCOMMAND, SC_CLOSE},
      {"surface", WM_CLOSE, 0},    {"surface", WM_SYSCOMMAND, SC_CLOSE},
      {"on surface", WM_CLOSE, 0}, {"on surface", WM_SYSCOMMAND, SC_CLOSE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.box << ", message 0x" << std::hex << c.msg);
    std::vector<std::string> log;
    RecordingForm form(log, "A");
    form.Load();  // hidden: Wine takes its time to destroy a shown window
    forms::PictureBox child, surface, box;
    child.Create(form.hwnd(), forms::PictureBox::Options{});
    forms::PictureBox::Options overlay;
    overlay.overlay = true;
    surface.Create(form.hwnd(), overlay);
    box.Create(surface.hwnd(), overlay);
    const std::string where = c.box;
    const HWND target = where == "child"     ? child.hwnd()
                        : where == "surface" ? surface.hwnd()
                                             : box.hwnd();
    SendMessageW(target, c.msg, c.wParam, 0);
    EXPECT_EQ(Count(log, "A.Unload"), 1);
    EXPECT_FALSE(form.Loaded());
  }
}

TEST(FormsTest, TimersRunFromTheLoadAndStopWhenDisabled) {
  std::vector<std::string> log;
  RecordingForm form(log, "A");
  int ticks = 0;
  forms::Timer& timer = form.AddTimer(10, [&ticks] { ++ticks; });
  PumpFor(60);  // six intervals in which no tick may come
  EXPECT_EQ(ticks, 0) << "a timer of a form that is not loaded ran";
  form.Load();  // loaded, not shown: the timer runs all the same
  EXPECT_TRUE(PumpUntil([&ticks] { return ticks > 2; }, 5000));
  timer.SetEnabled(false);
  PumpFor(30);  // ticks already on their way may land
  const int stopped = ticks;
  PumpFor(100);  // ten intervals in which no tick may come
  EXPECT_EQ(ticks, stopped);
  form.Unload();
}

// A window of the base that records what reaches its object.
class ProbeWindow : public forms::Window {
 public:
  bool Make(HWND owner = nullptr) {
    Creation c;
    c.className = L"WindowBaseProbe";
    c.style = WS_POPUP;
    c.width = 40;
    c.height = 30;
    c.parent = owner;
    return CreateHwnd(c);
  }
  void Destroy() { DestroyHwnd(); }

  std::vector<UINT> seen;
  HWND handleAtFirst = nullptr;

 private:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (seen.empty()) handleAtFirst = hwnd();
    seen.push_back(msg);
    return DefWindowProcW(hwnd(), msg, wParam, lParam);
  }
};

bool Saw(const std::vector<UINT>& seen, UINT msg) {
  return std::find(seen.begin(), seen.end(), msg) != seen.end();
}

TEST(WindowBaseTest, TheCreationMessagesReachTheObject) {
  ProbeWindow window;
  ASSERT_TRUE(window.Make());
  ASSERT_FALSE(window.seen.empty());
  EXPECT_EQ(window.seen.front(), static_cast<UINT>(WM_NCCREATE));
  EXPECT_EQ(window.handleAtFirst, window.hwnd());
  EXPECT_TRUE(Saw(window.seen, WM_CREATE));
  EXPECT_EQ(window.ScaleWidth(), 40);
  EXPECT_EQ(window.ScaleHeight(), 30);

  // The object's own destruction passes it nothing more.
  window.seen.clear();
  const HWND hwnd = window.hwnd();
  window.Destroy();
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(window.hwnd(), nullptr);
  EXPECT_TRUE(window.seen.empty());
}

// A window that goes with its owner leaves its object no dead handle and
// no brush.
TEST(WindowBaseTest, AWindowGoneWithItsOwnerIsLetGo) {
  ProbeWindow owner, owned;
  ASSERT_TRUE(owner.Make());
  ASSERT_TRUE(owned.Make(owner.hwnd()));
  const HBRUSH brush = owned.BackgroundBrush();
  ASSERT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
  owner.Destroy();
  EXPECT_EQ(owned.hwnd(), nullptr);
  EXPECT_EQ(owned.BackgroundBrush(), nullptr);
  EXPECT_EQ(GetObjectType(brush), 0u) << "the brush outlived its window";
}

TEST(FormsTest, AFormLoadedAgainKeepsNoFormerBrush) {
  std::vector<std::string> log;
  RecordingForm form(log, "A");
  form.Load();
  forms::PictureBox box;
  box.Create(form.hwnd(), forms::PictureBox::Options{});
  const HBRUSH formBrush = form.BackgroundBrush(), boxBrush = box.BackgroundBrush();
  ASSERT_EQ(GetObjectType(formBrush), static_cast<DWORD>(OBJ_BRUSH));
  ASSERT_EQ(GetObjectType(boxBrush), static_cast<DWORD>(OBJ_BRUSH));
  form.Unload();
  EXPECT_EQ(GetObjectType(formBrush), 0u) << "the unloaded form's brush is still held";
  EXPECT_EQ(GetObjectType(boxBrush), 0u) << "the brush of a box gone with its form is still held";
  form.Load();
  EXPECT_EQ(GetObjectType(form.BackgroundBrush()), static_cast<DWORD>(OBJ_BRUSH));
  form.Unload();
}

bool g_boxSeen = false;
bool g_boxTopmost = false;

// Runs inside the box's own message loop: looks at the box, then answers it.
void CALLBACK LookAtTheBoxAndAnswerIt(HWND, UINT, UINT_PTR id, DWORD) {
  HWND box = FindWindowW(L"#32770", L"A box over the viewer");
  if (box == nullptr) return;
  KillTimer(nullptr, id);
  g_boxSeen = true;
  g_boxTopmost = (GetWindowLongPtrW(box, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
  PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// A box the program opens while its full-screen viewer is up stands above
// that topmost window: the keys answer the box, so the user must see it.
TEST(FormsTest, ABoxStandsAboveATopmostWindow) {
  HWND cover = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"STATIC", L"",
                               WS_POPUP | WS_VISIBLE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                               GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(cover, nullptr);
  // The last unload of an earlier test left the loop's quit message; the box
  // would end on it at once.
  MSG quit;
  while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  g_boxSeen = g_boxTopmost = false;
  SetTimer(nullptr, 0, 50, &LookAtTheBoxAndAnswerIt);
  forms::Application::MsgBox(L"Run-time error", MB_OK, L"A box over the viewer");
  DestroyWindow(cover);
  EXPECT_TRUE(g_boxSeen);
  EXPECT_TRUE(g_boxTopmost);
}

TEST(FormsTest, TwipsFollowTheScreensPixelsPerInch) {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  EXPECT_FLOAT_EQ(forms::Application::TwipsPerPixelX(), 1440.0f / dpi);
  // At 96 per inch: the settings window's 9750 x 3615 twips are 650 x 241 pixels.
  EXPECT_EQ(forms::Application::TwipsToPixelsX(9750), static_cast<int>(9750.0 * dpi / 1440 + 0.5));
}

}  // namespace
