/*
 * Records how long each start-up step took. StartFromEnvironment opens the program's single
 * Recorder only when the output-path variable is set. Each Mark closes the step since the previous
 * mark, and FinishAndWrite seals the record once and writes its Markdown table. All Recorder state
 * is behind one mutex, so steps may come from several threads. Alongside steps are listed but kept
 * out of the total and the shares.
 */
#include "support/startup_times.hpp"

#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
// windows.h first
#include <psapi.h>
#endif

namespace pano::startup_times {
namespace {

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// A null or empty value means no record is kept; StartFromEnvironment checks for both.
const char* OutputPath() { return std::getenv("ORVENTO_STARTUP_TIMES"); }

#ifdef _WIN32
std::uint64_t Ticks(const FILETIME& t) {
  return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

// Milliseconds since the launch: since the time a launcher passed in
// ORVENTO_LAUNCH_UNIX_US (microseconds since 1970, its clock being ours, as
// under Wine), else since the process object was created.
double MsSinceLaunch() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  constexpr std::uint64_t kUnixEpochTicks = 116444736000000000ULL;  // 1970 in 100 ns since 1601
  if (const char* launch = std::getenv("ORVENTO_LAUNCH_UNIX_US")) {
    const std::uint64_t us = std::strtoull(launch, nullptr, 10);
    // Microseconds times 10 gives 100 ns ticks, and ticks divided by 1e4 give milliseconds. A
    // value of 0, or text strtoull cannot read, falls back to the process's creation time.
    if (us > 0) return (static_cast<double>(Ticks(now)) - kUnixEpochTicks - us * 10.0) / 1e4;
  }
  FILETIME created{}, exited{}, kernel{}, user{};
  // When the process times cannot be read, the first step shows 0 ms.
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
  return (static_cast<double>(Ticks(now)) - static_cast<double>(Ticks(created))) / 1e4;
}

void WorkingSetKb(std::int64_t& peakKb, std::int64_t& residentKb) {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  // On failure both values stay as they were, -1 for a new Step, and Table prints them as blank
  // cells.
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return;
  peakKb = static_cast<std::int64_t>(counters.PeakWorkingSetSize / 1024);
  residentKb = static_cast<std::int64_t>(counters.WorkingSetSize / 1024);
}
#else
double MsSinceLaunch() { return 0; }
void WorkingSetKb(std::int64_t&, std::int64_t&) {}
#endif

}  // namespace

void Recorder::Start(double msBefore, std::string_view firstName, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  // A second Start is ignored, so the first step and its clock stay fixed.
  if (started_) return;
  started_ = true;
  last_ = now;
  steps_.push_back(Step{std::string(firstName), msBefore});
  Measure(steps_.back());
}

void Recorder::Mark(std::string_view name, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  if (!started_ || finished_) return;
  steps_.push_back(Step{std::string(name), Ms(now - last_)});
  Measure(steps_.back());
  // The next Mark measures from here, so each step's time leaves out the steps before it.
  last_ = now;
}

void Recorder::Alongside(std::string_view name, Clock::time_point begin, Clock::time_point end) {
  std::lock_guard lock(mutex_);
  if (!started_ || finished_) return;
  steps_.push_back(Step{std::string(name), Ms(end - begin)});
  // No memory is read for these steps, so their memory cells stay blank.
  steps_.back().alongside = true;
}

void Recorder::Measure(Step& step) const {
  if (memory) memory(step.peakKb, step.residentKb);
}

bool Recorder::Finish() {
  std::lock_guard lock(mutex_);
  if (!started_ || finished_) return false;
  finished_ = true;
  return true;
}

bool Recorder::Running() const {
  std::lock_guard lock(mutex_);
  return started_ && !finished_;
}

std::vector<Step> Recorder::Steps() const {
  std::lock_guard lock(mutex_);
  return steps_;
}

std::string Recorder::Table() const {
  // The steps are copied under the lock, so the table is built without holding it.
  const std::vector<Step> steps = Steps();
  double total = 0;
  for (const Step& s : steps) {
    if (!s.alongside) total += s.ms;
  }
  std::string out =
      "| step | ms | share | peak memory, MB | memory after, MB |\n|---|---:|---:|---:|---:|\n";
  auto mb = [](std::int64_t kb) {
    char text[32] = "";
    if (kb >= 0) std::snprintf(text, sizeof text, "%.1f", static_cast<double>(kb) / 1024);
    return std::string(text);
  };
  char line[256];
  for (const Step& s : steps) {
    if (s.alongside) {
      std::snprintf(line, sizeof line, "| (%s, alongside) | %.1f | | | |\n", s.name.c_str(), s.ms);
    } else {
      // Share example: steps of 30 and 70 ms make a total of 100, shown as 30 % and 70 %.
      std::snprintf(line, sizeof line, "| %s | %.1f | %.0f %% | %s | %s |\n", s.name.c_str(), s.ms,
                    total > 0 ? 100.0 * s.ms / total : 0.0, mb(s.peakKb).c_str(),
                    mb(s.residentKb).c_str());
    }
    out += line;
  }
  std::snprintf(line, sizeof line, "| total | %.1f | 100 %% | | |\n", total);
  out += line;
  return out;
}

Recorder& Program() {
  static Recorder recorder;
  return recorder;
}

void StartFromEnvironment() {
  const char* path = OutputPath();
  if (path == nullptr || *path == '\0') return;
  Recorder& r = Program();
  r.memory = WorkingSetKb;
  r.Start(MsSinceLaunch(), "process start to Main");
}

void FinishAndWrite() {
  Recorder& r = Program();
  // Only the first Finish after a Start returns true, so the table is written at most once.
  if (!r.Finish()) return;
  const char* path = OutputPath();
  if (path == nullptr) return;
  if (std::FILE* out = std::fopen(path, "w")) {
    const std::string table = r.Table();
    std::fwrite(table.data(), 1, table.size(), out);
    std::fclose(out);
  }
}

}  // namespace pano::startup_times
