// The wheel hook on real windows: what passes through it, what it zooms on,
// how it comes off again; and the cursor modules against the real cursor.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/picture_box_win32.hpp"
#include "message_pump.hpp"
#include "plain_window.hpp"
#include "viewer/cursor_win32.hpp"
#include "viewer/wheel_hook_win32.hpp"

namespace {

struct Message {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Message&) const = default;
};

// What the test window and the wheel handler saw, in order.
std::vector<Message> g_received;
std::vector<std::string> g_events;

// An answer no default procedure gives, different per message, using the
// upper half of a 64-bit answer too.
LRESULT AnswerFor(UINT msg) {
  const long long base = sizeof(LRESULT) == 8 ? 0x5EC0'0000'0000'0000LL : 0x5EC0'0000LL;
  return static_cast<LRESULT>(base) + static_cast<LRESULT>(msg);
}

// The test window's own procedure: records everything it gets.
LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  g_received.push_back({hwnd, msg, wParam, lParam});
  g_events.push_back("window " + std::to_string(msg));
  return AnswerFor(msg);
}

HWND MakeRecordingWindow() {
  HWND hwnd = MakePlainWindow(0, 0, 0, 50, 50);
  EXPECT_NE(hwnd, nullptr);
  // Installed after creation, so creation messages are not in the record.
  SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingProc));
  return hwnd;
}

WPARAM WheelWParam(std::int16_t delta, WORD keyFlags) {
  return MAKEWPARAM(keyFlags, static_cast<WORD>(delta));
}

class WheelHookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GLinicializace::PrevWheelProc = 0;
    g_received.clear();
    g_events.clear();
    wheelCalls_.clear();
    GLinicializace::SetWheelHandler([this](const std::int32_t& wParam) {
      wheelCalls_.push_back(wParam);
      g_events.push_back("zoom");
    });
    hwnd_ = MakeRecordingWindow();
  }

  void TearDown() override {
    // The window goes with its own procedure, never with the hook.
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingProc));
    DestroyWindow(hwnd_);
    GLinicializace::SetWheelHandler(nullptr);
    GLinicializace::PrevWheelProc = 0;
  }

  LONG_PTR CurrentProc() const { return GetWindowLongPtrW(hwnd_, GWLP_WNDPROC); }

  HWND hwnd_ = nullptr;
  std::vector<std::int32_t> wheelCalls_;
};

TEST_F(WheelHookTest, EveryMessageReachesTheSavedProcedureUnchangedWithItsAnswer) {
  GLinicializace::HookMouseWheel(hwnd_);
  ASSERT_NE(GLinicializace::PrevWheelProc, 0);
  ASSERT_NE(CurrentProc(), reinterpret_cast<LONG_PTR>(&RecordingProc));

  const LPARAM wideLParam = static_cast<LPARAM>(0x7123'4567'89AB'CDEFLL);
  const std::vector<Message> messages = {
      {hwnd_, WM_MOUSEWHEEL, WheelWParam(-120, MK_LBUTTON), MAKELPARAM(300, 200)},
      {hwnd_, WM_MOUSEWHEEL, WheelWParam(120, 0), MAKELPARAM(1, 2)},
      {hwnd_, WM_MOUSEHWHEEL, WheelWParam(120, 0), MAKELPARAM(1, 2)},
      {hwnd_, WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(17, 33)},
      {hwnd_, WM_KEYDOWN, VK_F10, 0x00440001},
      {hwnd_, WM_SYSKEYDOWN, VK_F10, 0x20440001},
      {hwnd_, WM_TIMER, 7, 0},
      {hwnd_, WM_USER + 5, static_cast<WPARAM>(-1), wideLParam},
      {hwnd_, WM_APP + 9, 0x1234, -1},
  };
  for (const Message& m : messages) {
    SCOPED_TRACE(m.msg);
    g_received.clear();
    EXPECT_EQ(SendMessageW(m.hwnd, m.msg, m.wParam, m.lParam), AnswerFor(m.msg));
    ASSERT_EQ(g_received.size(), 1u);
    EXPECT_EQ(g_received[0], m);
  }

  // Messages that are posted rather than sent take the same way.
  g_received.clear();
  ASSERT_TRUE(PostMessageW(hwnd_, WM_MOUSEWHEEL, WheelWParam(-240, 0), 0));
  MSG msg;
  while (PeekMessageW(&msg, hwnd_, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  ASSERT_EQ(g_received.size(), 1u);
  EXPECT_EQ(g_received[0].msg, static_cast<UINT>(WM_MOUSEWHEEL));
  EXPECT_EQ(g_received[0].wParam, WheelWParam(-240, 0));
}

TEST_F(WheelHookTest, OnlyTheWheelMessageZoomsWithItsSignedWParamBeforePassingOn) {
  GLinicializace::HookMouseWheel(hwnd_);
  struct Case {
    const char* name;
    WPARAM wParam;
    bool narrows;  // a delta of 0 or more narrows the view
  };
  const Case cases[] = {
      {"towards the user", WheelWParam(-120, 0), false},
      {"towards the user, button and shift held", WheelWParam(-120, MK_LBUTTON | MK_SHIFT), false},
      {"away from the user", WheelWParam(120, 0), true},
      {"small delta, control held", WheelWParam(30, MK_CONTROL), true},
      {"zero", 0, true},
      // On x64 the upper half of wParam is not part of the message.
      {"sign-extended", static_cast<WPARAM>(static_cast<LONG_PTR>(-7864320)), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wheelCalls_.clear();
    g_events.clear();
    SendMessageW(hwnd_, WM_MOUSEWHEEL, c.wParam, 0);
    ASSERT_EQ(wheelCalls_.size(), 1u);
    EXPECT_EQ(wheelCalls_[0], static_cast<std::int32_t>(static_cast<std::uint32_t>(c.wParam)));
    EXPECT_EQ(wheelCalls_[0] >= 0, c.narrows);
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"zoom", "window " + std::to_string(WM_MOUSEWHEEL)}));
  }

  wheelCalls_.clear();
  for (UINT other : {static_cast<UINT>(WM_MOUSEHWHEEL), static_cast<UINT>(WM_MOUSEMOVE),
                     static_cast<UINT>(WM_KEYDOWN), static_cast<UINT>(WM_VSCROLL)}) {
    SendMessageW(hwnd_, other, WheelWParam(-120, 0), 0);
  }
  EXPECT_TRUE(wheelCalls_.empty());
}

TEST_F(WheelHookTest, AFailingZoomStillPassesTheMessageOn) {
  GLinicializace::SetWheelHandler(
      [](const std::int32_t&) -> void { throw std::overflow_error("Overflow"); });
  GLinicializace::HookMouseWheel(hwnd_);
  EXPECT_EQ(SendMessageW(hwnd_, WM_MOUSEWHEEL, WheelWParam(-120, 0), 5), AnswerFor(WM_MOUSEWHEEL));
  ASSERT_EQ(g_received.size(), 1u);
  EXPECT_EQ(g_received[0], (Message{hwnd_, WM_MOUSEWHEEL, WheelWParam(-120, 0), 5}));
}

TEST_F(WheelHookTest, UnhookPutsThePreviousProcedureBackAndKeepsItSaved) {
  const LONG_PTR original = CurrentProc();
  ASSERT_EQ(original, reinterpret_cast<LONG_PTR>(&RecordingProc));
  GLinicializace::HookMouseWheel(hwnd_);
  const LONG_PTR saved = GLinicializace::PrevWheelProc;
  ASSERT_NE(saved, 0);

  GLinicializace::UnhookMouseWheel(hwnd_);
  EXPECT_EQ(CurrentProc(), original);
  EXPECT_EQ(GLinicializace::PrevWheelProc, saved);

  // The wheel does nothing now; the window answers by itself.
  EXPECT_EQ(SendMessageW(hwnd_, WM_MOUSEWHEEL, WheelWParam(-120, 0), 0), AnswerFor(WM_MOUSEWHEEL));
  EXPECT_TRUE(wheelCalls_.empty());
  EXPECT_EQ(g_received.size(), 1u);
}

TEST_F(WheelHookTest, ASecondHookDoesNotChainToItself) {
  GLinicializace::HookMouseWheel(hwnd_);
  const LONG_PTR saved = GLinicializace::PrevWheelProc;
  // A self-chained hook would recurse without end and the process would die
  // quietly; cutting the chain at the second zoom turns that into a failure.
  GLinicializace::SetWheelHandler([&](const std::int32_t& wParam) {
    wheelCalls_.push_back(wParam);
    if (wheelCalls_.size() > 1) GLinicializace::PrevWheelProc = saved;
  });
  GLinicializace::HookMouseWheel(hwnd_);
  EXPECT_EQ(GLinicializace::PrevWheelProc, saved);

  EXPECT_EQ(SendMessageW(hwnd_, WM_MOUSEWHEEL, WheelWParam(120, 0), 0), AnswerFor(WM_MOUSEWHEEL));
  EXPECT_EQ(wheelCalls_.size(), 1u);
  EXPECT_EQ(g_received.size(), 1u);

  GLinicializace::UnhookMouseWheel(hwnd_);
  EXPECT_EQ(CurrentProc(), reinterpret_cast<LONG_PTR>(&RecordingProc));
}

TEST_F(WheelHookTest, UnhookWithNothingSavedInstallsNothing) {
  GLinicializace::UnhookMouseWheel(hwnd_);
  EXPECT_EQ(CurrentProc(), reinterpret_cast<LONG_PTR>(&RecordingProc));
  EXPECT_EQ(GLinicializace::PrevWheelProc, 0);
  EXPECT_EQ(SendMessageW(hwnd_, WM_APP, 1, 2), AnswerFor(WM_APP));
}

// The drawing surface is a picture box: its keys, mouse moves and paints must
// still arrive through the hook, and its own procedure must come back.
TEST_F(WheelHookTest, APictureBoxKeepsItsEventsThroughTheHook) {
  forms::PictureBox box;
  forms::PictureBox::Options options;
  options.overlay = true;
  options.ownDC = true;
  box.Create(nullptr, options);
  ASSERT_NE(box.hwnd(), nullptr);
  std::vector<std::int16_t> keys;
  int moves = 0;
  box.onKeyDown = [&](std::int16_t& keyCode, std::int16_t&) { keys.push_back(keyCode); };
  box.onMouseMove = [&] { ++moves; };
  const LONG_PTR boxProc = GetWindowLongPtrW(box.hwnd(), GWLP_WNDPROC);

  GLinicializace::HookMouseWheel(box.hwnd());
  SendMessageW(box.hwnd(), WM_KEYDOWN, VK_RIGHT, 0);
  SendMessageW(box.hwnd(), WM_SYSKEYDOWN, VK_F10, 0);
  SendMessageW(box.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(3, 4));
  SendMessageW(box.hwnd(), WM_MOUSEWHEEL, WheelWParam(-120, 0), 0);
  EXPECT_EQ(keys, (std::vector<std::int16_t>{VK_RIGHT, VK_F10}));
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(wheelCalls_.size(), 1u);

  GLinicializace::UnhookMouseWheel(box.hwnd());
  EXPECT_EQ(GetWindowLongPtrW(box.hwnd(), GWLP_WNDPROC), boxProc);
  SendMessageW(box.hwnd(), WM_MOUSEWHEEL, WheelWParam(-120, 0), 0);
  EXPECT_EQ(wheelCalls_.size(), 1u);
}

class CursorModulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    width_ = GetSystemMetrics(SM_CXSCREEN);
    height_ = GetSystemMetrics(SM_CYSCREEN);
    if (width_ <= 0 || height_ <= 0) GTEST_SKIP() << "no screen";
    GetCursorPos(&before_);
  }
  void TearDown() override { SetCursorPos(before_.x, before_.y); }

  // The cursor lands where it was sent. X may take a moment and tells this
  // thread nothing when it has, so the pump looks again every 20 ms.
  static bool CursorAt(int x, int y) {
    return PumpUntil(
        [x, y] {
          POINT p{};
          return GetCursorPos(&p) && p.x == x && p.y == y;
        },
        1000, 20);
  }

  int width_ = 0;
  int height_ = 0;
  POINT before_{};
};

TEST_F(CursorModulesTest, SamplesFollowTheRealCursor) {
  const POINT places[] = {{width_ / 2, height_ / 2}, {3, 4}, {width_ - 2, height_ - 3}};
  for (const POINT& p : places) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    Fare::SetMousePosition(p.x, p.y);
    ASSERT_TRUE(CursorAt(p.x, p.y));
    Fare::CursorPoint = {-1, -1};
    Fare::UpdateCursorPoint();
    EXPECT_EQ(Fare::CursorPoint.x, p.x);
    EXPECT_EQ(Fare::CursorPoint.y, p.y);
    EXPECT_EQ(FareÖğren::GetCursorX(), p.x);
    EXPECT_EQ(FareÖğren::GetCursorY(), p.y);
    EXPECT_NE(FareÖğren::QueryResult, 0);
  }

  // Each query samples afresh: x and y may come from two positions.
  ASSERT_TRUE(SetCursorPos(10, 20) && CursorAt(10, 20));
  const std::int32_t x = FareÖğren::GetCursorX();
  ASSERT_TRUE(SetCursorPos(30, 40) && CursorAt(30, 40));
  const std::int32_t y = FareÖğren::GetCursorY();
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 40);
  EXPECT_EQ(FareÖğren::QueryPoint.x, 30);
}

TEST_F(CursorModulesTest, HideAndShowMoveTheDisplayCountByOne) {
  const int count = ShowCursor(TRUE) - 1;
  ShowCursor(FALSE);
  FareGösterGizle::HideMouseCursor();
  EXPECT_EQ(ShowCursor(TRUE), count);
  FareGösterGizle::ShowMouseCursor();
  EXPECT_EQ(ShowCursor(FALSE), count);
}

}  // namespace
