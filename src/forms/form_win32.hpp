// A form: a top-level window with a caption and the events Load, Resize,
// Activate, Deactivate, Unload and Terminate, plus its timers.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/picture_box_win32.hpp"
#include "forms/window_win32.hpp"

namespace forms {

// A timer of a form: raises its Timer event every interval while enabled.
class Timer {
 public:
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }
  UINT Interval() const { return interval_; }

 private:
  friend class Form;
  HWND owner_ = nullptr;
  UINT_PTR id_ = 0;
  UINT interval_ = 0;  // milliseconds
  bool enabled_ = false;
  std::function<void()> onTimer_;
};

class Form : public Window {
 public:
  enum class Border { None, FixedSingle };

  struct Options {
    std::wstring caption;
    Border border = Border::None;
    bool maximized = false;  // window state when shown
    bool showInTaskbar = true;
    bool centerScreen = false;  // place at the screen's centre when shown
    bool topmost = false;       // created in the topmost band
    COLORREF background = GetSysColor(COLOR_WINDOW);
    HICON icon = nullptr;  // not owned
    int clientWidth = 0;   // pixels
    int clientHeight = 0;
  };

  explicit Form(Options options);

  // Creates the window and controls hidden, starts the timers, raises Load.
  void Load();
  // Loads when needed, then shows the window modeless.
  void Show();
  // Raises Unload (which may cancel), destroys the window, raises Terminate.
  void Unload();

  bool Loaded() const { return loaded_; }

  void SetOuterSize(int width, int height);  // pixels
  void MoveTwips(float left, float top, float width, float height);

  Timer& AddTimer(UINT intervalMs, std::function<void()> onTimer);
  void AddLabel(Label label) { labels_.push_back(std::move(label)); }

  // Re-applies the application's task-list visibility to this window.
  void ApplyTaskVisibility();

 protected:
  virtual void CreateControls() {}
  virtual void OnLoad() {}
  virtual void OnResize() {}
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
  virtual void OnUnload(std::int16_t& cancel) { (void)cancel; }
  virtual void OnTerminate() {}
  // The part of the client area that overlay boxes cover, which the form's
  // own painting leaves alone, as a real child window's area would be.
  virtual RECT CoveredClientArea() const { return RECT{}; }

 private:
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void CreateWindowHidden();
  void RaiseResize();
  bool ExcludeCovered(HDC dc) const;

  Options options_;
  bool loaded_ = false;
  bool activatedOnce_ = false;
  bool resizeSeen_ = false;
  bool showing_ = false;          // inside Show's ShowWindow
  bool pendingActivate_ = false;  // Activate held back until after Resize
  std::vector<std::unique_ptr<Timer>> timers_;
  std::vector<Label> labels_;
};

}  // namespace forms
