// A viewer shell that records what the controls ask of it, in order, and plays
// the screen: a settable size, active window and a simulated cursor.
#pragma once

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "render/view_state.hpp"
#include "viewer/viewer_shell.hpp"

namespace pano::controls_test {

// The real cursor, played by numbers: where MoveCursor put it, and the
// variables UpdateCursorPoint samples it into.
struct SimulatedCursor {
  std::int32_t cursorX = 0, cursorY = 0;  // screen pixels
  std::int32_t* pointX = nullptr;
  std::int32_t* pointY = nullptr;

  void Move(std::int32_t x, std::int32_t y) {
    cursorX = x;
    cursorY = y;
  }
  void Sample() const {
    if (pointX) *pointX = cursorX;
    if (pointY) *pointY = cursorY;
  }
};

class RecordingShell : public ViewerShell, public SimulatedCursor {
 public:
  // Calls in order: "full", "lighting 116", "replay", "place l t w h", "show", "hide",
  // "exit", "end", "focus", "active", "move x y", "sample".
  std::vector<std::string> calls;
  // The view as each drawing sequence saw it, when `view` is set.
  std::vector<ViewState> frames;
  const ViewState* view = nullptr;

  double width = 1024, height = 768;
  bool helpVisible = false;
  float helpLeft = 0, helpTop = 0;
  int helpWidth = 0, helpHeight = 0;
  std::uintptr_t activeWindow = 0x10;

  // A call of this name (first word of its record) fails after being recorded.
  std::string failOn;

  void FullRedraw() override { Draw("full"); }
  void LightingRedraw(std::int16_t keyCode) override {
    Draw("lighting " + std::to_string(keyCode));
  }
  void Replay() override { Draw("replay"); }

  double InnerWidth() const override { return width; }
  double InnerHeight() const override { return height; }

  void PlaceHelp(float left, float top, int w, int h) override {
    helpLeft = left;
    helpTop = top;
    helpWidth = w;
    helpHeight = h;
    std::ostringstream text;
    text << "place " << left << ' ' << top << ' ' << w << ' ' << h;
    Record(text.str());
  }
  void SetHelpVisible(bool visible) override {
    helpVisible = visible;
    Record(visible ? "show" : "hide");
  }
  bool HelpVisible() const override { return helpVisible; }

  void ExitViewer() override { Record("exit"); }
  void EndProgram() override { Record("end"); }
  void FocusSurface() override { Record("focus"); }
  std::uintptr_t ActiveWindow() override {
    Record("active");
    return activeWindow;
  }

  void MoveCursor(std::int32_t x, std::int32_t y) override {
    Record("move " + std::to_string(x) + ' ' + std::to_string(y));
    Move(x, y);
  }
  void UpdateCursorPoint() override {
    Record("sample");
    Sample();
  }

  // How many recorded calls begin with `name`.
  int Count(const std::string& name) const {
    int n = 0;
    for (const std::string& c : calls) n += c.rfind(name, 0) == 0;
    return n;
  }

  void Clear() {
    calls.clear();
    frames.clear();
  }

 private:
  void Draw(const std::string& what) {
    Record(what);
    if (view) frames.push_back(*view);
  }
  void Record(const std::string& what) {
    calls.push_back(what);
    if (!failOn.empty() && what.rfind(failOn, 0) == 0) throw std::runtime_error(what);
  }
};

using Calls = std::vector<std::string>;

}  // namespace pano::controls_test
