/*
 * Runs a form's life on top of Window. Load creates the window hidden, at an outer size derived
 * from the client size, starts the stored timers and raises Load. Show then places, shows and
 * paints the window, and Unload asks OnUnload, stops the timers and destroys the window.
 * HandleMessage turns WM_TIMER, WM_SIZE, WM_ACTIVATE and WM_CLOSE into the form's events, and it
 * paints the background and labels outside the covered area. Show and HandleMessage share
 * showing_, resizeSeen_ and pendingActivate_ so that on the first show Resize comes before
 * Activate.
 */
#include "forms/form_win32.hpp"

#include "forms/app_win32.hpp"
#include "forms/util_win32.hpp"
#include "support/rounding.hpp"

namespace forms {
namespace {

const wchar_t kFormClass[] = L"OrventoForm";

DWORD StyleOf(const Form::Options& o) {
  if (o.border == Form::Border::None) return WS_POPUP | WS_CLIPCHILDREN;
  return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
}

DWORD ExStyleOf(const Form::Options& o) {
  DWORD ex = 0;
  // The form becomes a tool window, and so stays off the taskbar, when it asks for that or when
  // Application::TaskVisible() is false.
  if (!o.showInTaskbar || !Application::TaskVisible()) ex |= WS_EX_TOOLWINDOW;
  if (o.topmost) ex |= WS_EX_TOPMOST;
  return ex;
}

}  // namespace

void Timer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  // Before Load only the flag changes; Load starts the timer later from enabled_.
  if (!owner_) return;
  if (enabled) {
    // SetTimer with an id already running on this window replaces that timer, so enabling twice
    // restarts the interval.
    SetTimer(owner_, id_, interval_, nullptr);
  } else {
    KillTimer(owner_, id_);
  }
}

Form::Form(Options options) : options_(std::move(options)) {}

void Form::CreateWindowHidden() {
  Creation c;
  c.className = kFormClass;
  c.style = StyleOf(options_);
  c.exStyle = ExStyleOf(options_);
  c.text = options_.caption.c_str();
  RECT rc{0, 0, options_.clientWidth, options_.clientHeight};
  // Grows the client rectangle by the frame and caption of these styles, so clientWidth and
  // clientHeight are the inner size; no menu is counted.
  AdjustWindowRectEx(&rc, c.style, FALSE, c.exStyle);
  c.left = CW_USEDEFAULT;
  c.top = CW_USEDEFAULT;
  c.width = rc.right - rc.left;
  c.height = rc.bottom - rc.top;
  c.background = options_.background;
  // On failure hwnd() stays null and no icon is set; Load still marks the form loaded.
  if (!CreateHwnd(c)) return;
  if (options_.icon) {
    SendMessageW(hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(options_.icon));
    SendMessageW(hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(options_.icon));
  }
}

void Form::Load() {
  // A form loads once; after Unload the next Load creates the window anew.
  if (loaded_) return;
  CreateWindowHidden();
  loaded_ = true;
  Application::FormLoaded(this);
  CreateControls();
  // Timers stored as enabled run from the moment the form loads.
  for (auto& timer : timers_) {
    timer->owner_ = hwnd();
    if (timer->enabled_) SetTimer(hwnd(), timer->id_, timer->interval_, nullptr);
  }
  OnLoad();
}

void Form::Show() {
  Load();
  // Creation may have failed in Load; then nothing is shown.
  if (!hwnd()) return;
  if (options_.centerScreen) {
    RECT rc;
    GetWindowRect(hwnd(), &rc);
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    // Centres the outer rectangle on the primary screen: a 640-pixel-wide window on a 1920-pixel
    // screen goes to x = 640.
    SetWindowPos(hwnd(), nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  resizeSeen_ = false;
  // Showing activates the window at once; its Activate event waits until
  // Resize has run, which comes first.
  showing_ = true;
  pendingActivate_ = false;
  ShowWindow(hwnd(), options_.maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  showing_ = false;
  // The first show always raises Resize, also when the size did not change.
  if (!resizeSeen_ && loaded_) RaiseResize();
  // loaded_ is checked again because a Resize handler may have unloaded the form.
  if (pendingActivate_ && loaded_) {
    pendingActivate_ = false;
    OnActivate();
  }
  UpdateWindow(hwnd());
}

void Form::Unload() {
  if (!loaded_) return;
  std::int16_t cancel = 0;
  OnUnload(cancel);
  // A non-zero cancel keeps the form; the loaded_ check covers an OnUnload that already unloaded
  // the form itself.
  if (cancel != 0 || !loaded_) return;
  loaded_ = false;
  for (auto& timer : timers_) {
    if (hwnd()) KillTimer(hwnd(), timer->id_);
    // Timers keep enabled_, so a later Load starts them again.
    timer->owner_ = nullptr;
  }
  DestroyHwnd();
  OnTerminate();
  Application::FormUnloaded(this);
}

void Form::SetOuterSize(int width, int height) {
  if (hwnd())
    SetWindowPos(hwnd(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::MoveTwips(float left, float top, float width, float height) {
  if (!hwnd()) return;
  const double tx = Application::TwipsPerPixelX(), ty = Application::TwipsPerPixelY();
  auto px = [](double v) {
    // Clamps to ±1e6 and rounds half to even: 1500 twips at 15 twips per pixel give 100, and 22.5
    // pixels round to 22.
    return static_cast<int>(pano::RoundHalfEven(std::max(-1e6, std::min(1e6, v))));
  };
  SetWindowPos(hwnd(), nullptr, px(left / tx), px(top / ty), px(width / tx), px(height / ty),
               SWP_NOZORDER | SWP_NOACTIVATE);
}

Timer& Form::AddTimer(UINT intervalMs, std::function<void()> onTimer) {
  auto timer = std::make_unique<Timer>();
  // Ids start at 1 and timers are never removed, so each id is unique and WM_TIMER finds its timer
  // by id.
  timer->id_ = timers_.size() + 1;
  timer->interval_ = intervalMs;
  timer->enabled_ = true;  // a timer's default
  timer->onTimer_ = std::move(onTimer);
  timer->owner_ = loaded_ ? hwnd() : nullptr;
  if (loaded_ && hwnd()) SetTimer(hwnd(), timer->id_, intervalMs, nullptr);
  timers_.push_back(std::move(timer));
  return *timers_.back();
}

void Form::ApplyTaskVisibility() {
  if (!hwnd()) return;
  LONG_PTR ex = GetWindowLongPtrW(hwnd(), GWL_EXSTYLE);
  // Only the tool-window bit is replaced with what ExStyleOf computes now; the other extended
  // styles stay.
  ex = (ex & ~static_cast<LONG_PTR>(WS_EX_TOOLWINDOW)) | (ExStyleOf(options_) & WS_EX_TOOLWINDOW);
  SetWindowLongPtrW(hwnd(), GWL_EXSTYLE, ex);
}

// Under Wine a full-screen form's surface is megabytes of memory that are
// only touched when painted; the covered part never is. False when nothing
// is left to paint: then not even the labels' font is loaded.
bool Form::ExcludeCovered(HDC dc) const {
  const RECT covered = CoveredClientArea();
  if (covered.right <= covered.left || covered.bottom <= covered.top) return true;
  RECT left{};
  // False when excluding the covered rectangle leaves an empty clip region, so the caller paints
  // nothing.
  return ExcludeClipRect(dc, covered.left, covered.top, covered.right, covered.bottom) !=
             NULLREGION &&
         GetClipBox(dc, &left) != NULLREGION;
}

void Form::RaiseResize() {
  resizeSeen_ = true;
  OnResize();
}

LRESULT Form::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_TIMER:
      // Ticks while Application::BoxOpen() is true are dropped, not saved for later.
      if (Application::BoxOpen()) return 0;
      for (auto& timer : timers_) {
        // A tick already queued for a timer disabled since then is ignored here.
        if (timer->id_ == wParam && timer->enabled_ && timer->onTimer_) {
          timer->onTimer_();
          return 0;
        }
      }
      return 0;
    case WM_SIZE:
      // Resize is raised for the shown form; Load's own size changes are not.
      if (loaded_ && IsWindowVisible(hwnd())) RaiseResize();
      return 0;
    case WM_ACTIVATE: {
      HWND other = reinterpret_cast<HWND>(lParam);
      // Only activation moving between the program's own forms counts.
      if (LOWORD(wParam) != WA_INACTIVE) {
        // The first activation counts whatever window it comes from; later ones only when the
        // other window is one of the program's forms.
        if (!activatedOnce_ || Application::IsOwnForm(other)) {
          activatedOnce_ = true;
          if (showing_) {
            pendingActivate_ = true;
          } else {
            OnActivate();
          }
        }
      } else if (Application::IsOwnForm(other)) {
        OnDeactivate();
      }
      return 0;
    }
    case WM_CLOSE:
      // Closing goes through Unload, so OnUnload can cancel it; DefWindowProcW, which would
      // destroy the window, is never reached.
      Unload();
      return 0;
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      if (ExcludeCovered(dc)) FillBackground(dc);
      // 1 is returned even when nothing was filled, so the covered part is never erased.
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd(), &ps);
      // BeginPaint and EndPaint run even when nothing is drawn, so the update region is validated
      // and WM_PAINT does not come back.
      if (ExcludeCovered(dc)) DrawLabels(dc, labels_);
      EndPaint(hwnd(), &ps);
      return 0;
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd(), msg, wParam, lParam);
}

}  // namespace forms
