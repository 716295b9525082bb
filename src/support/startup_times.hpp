// A breakdown of the viewer's start: how long each step took and the
// process's peak memory after it. Kept only when the environment variable
// ORVENTO_STARTUP_TIMES names a file to write it to; otherwise every call
// here does nothing.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace pano::startup_times {

using Clock = std::chrono::steady_clock;

struct Step {
  std::string name;
  double ms = 0;
  std::int64_t peakKb = -1;  // -1: not known
  std::int64_t residentKb = -1;
  bool alongside = false;  // ran beside the steps, not counted in their sum
};

class Recorder {
 public:
  // Starts the record at `now`. `msBefore` is how long the process ran before
  // it, shown as the first step under `firstName`.
  void Start(double msBefore, std::string_view firstName, Clock::time_point now = Clock::now());
  // Ends the step that ran since the last mark (or the start) and names it.
  // Nothing happens unless started and not yet finished.
  void Mark(std::string_view name, Clock::time_point now = Clock::now());
  // A step that ran beside the others (on another thread), from `begin` to `end`.
  void Alongside(std::string_view name, Clock::time_point begin, Clock::time_point end);
  // Ends the record; true the first time only, so one caller writes it out.
  bool Finish();
  bool Running() const;
  std::vector<Step> Steps() const;
  // A Markdown table: step, milliseconds, share of the total, peak and
  // present memory after the step.
  std::string Table() const;

  // The process's peak and present memory in kB, or -1; read after every step.
  std::function<void(std::int64_t& peakKb, std::int64_t& residentKb)> memory;

 private:
  void Measure(Step& step) const;

  mutable std::mutex mutex_;
  bool started_ = false;
  bool finished_ = false;
  Clock::time_point last_{};
  std::vector<Step> steps_;
};

// The program's own record.
Recorder& Program();

// Starts the program's record when the environment asks for it; the time
// before it is counted from the process's creation.
void StartFromEnvironment();
inline void Mark(std::string_view name) { Program().Mark(name); }
// Ends the program's record and writes its table to the file the
// environment names. Later calls do nothing.
void FinishAndWrite();

}  // namespace pano::startup_times
