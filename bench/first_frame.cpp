// Start-up: time from starting a process to its first frame on the X display,
// for two commands in turn (A B, then B A, ...). A frame has come when four
// pixels around the screen centre are no longer black. They lie outside the
// saver's quality notice (610 x 80 pixels at the centre), which shows before
// the photograph does. After the frame it waits a little, reads
// the process's peak resident size, kills the process group and waits for the
// screen to be black again. Needs a display whose root window is black.
//
// Usage: first_frame RUNS 'COMMAND A' 'COMMAND B' ['COMMAND C' [SETTLE_MS]]
// Prints the ratio of the median times A / B and each one's median peak (kB);
// with a third command also A / C and C / B. The order turns every run.
// With FIRST_FRAME_TRACE=1 in the environment it prints each change it sees.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_util.hpp"

namespace {

struct Point {
  int x, y;
};

struct Result {
  double seconds = 0;
  long peakKb = -1;
};

Display* display = nullptr;
std::array<Point, 4> points;
bool trace = false;

unsigned long PixelAt(Point p) {
  XImage* image =
      XGetImage(display, DefaultRootWindow(display), p.x, p.y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return 0;
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel;
}

// How many of the points show something other than black.
int LitPoints(std::array<unsigned long, 4>& colours) {
  int lit = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    colours[i] = PixelAt(points[i]);
    if (colours[i] != 0) ++lit;
  }
  return lit;
}

long PeakKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  long value = -1;
  while (in >> key) {
    if (key == "VmHWM:") {
      in >> value;
      break;
    }
    in.ignore(4096, '\n');
  }
  return value;
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

bool WaitForBlack(double timeoutSeconds) {
  const auto start = bench::Clock::now();
  std::array<unsigned long, 4> colours{};
  while (LitPoints(colours) != 0) {
    if (bench::Seconds(start, bench::Clock::now()) > timeoutSeconds) return false;
    Sleep(20);
  }
  return true;
}

Result Run(const std::string& command, int settleMs) {
  if (!WaitForBlack(10)) {
    std::fprintf(stderr, "the screen does not turn black; is another program on the display?\n");
    std::exit(3);
  }
  const auto start = bench::Clock::now();
  const pid_t pid = bench::SpawnQuiet(bench::Words(command), true);

  Result result;
  std::array<unsigned long, 4> colours{}, seen{};
  for (;;) {
    const int lit = LitPoints(colours);
    const double now = bench::Seconds(start, bench::Clock::now());
    if (trace && colours != seen) {
      std::fprintf(stderr, "  %7.3f s  %06lx %06lx %06lx %06lx\n", now, colours[0], colours[1],
                   colours[2], colours[3]);
      seen = colours;
    }
    if (lit == static_cast<int>(points.size())) {
      result.seconds = now;
      break;
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      std::fprintf(stderr, "'%s' ended before its first frame\n", command.c_str());
      std::exit(3);
    }
    if (now > 60) {
      std::fprintf(stderr, "'%s' showed no frame in 60 s\n", command.c_str());
      kill(-pid, SIGKILL);
      std::exit(3);
    }
    Sleep(1);
  }

  Sleep(settleMs);  // the peak of the start-up, not of the first moment
  result.peakKb = PeakKb(pid);
  kill(-pid, SIGTERM);
  for (int i = 0; i < 200 && waitpid(pid, nullptr, WNOHANG) == 0; ++i) Sleep(10);
  kill(-pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s RUNS 'COMMAND A' 'COMMAND B' ['COMMAND C' [SETTLE_MS]]\n",
                 argv[0]);
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  std::vector<std::string> commands = {argv[2], argv[3]};
  if (argc > 4 && argv[4][0] != '\0') commands.push_back(argv[4]);
  const int settleMs = argc > 5 ? std::atoi(argv[5]) : 1000;
  trace = std::getenv("FIRST_FRAME_TRACE") != nullptr;
  display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open the display\n");
    return 2;
  }
  const int w = DisplayWidth(display, DefaultScreen(display));
  const int h = DisplayHeight(display, DefaultScreen(display));
  points = {Point{w / 2, h / 4}, Point{w / 2, h * 3 / 4}, Point{w / 8, h / 2},
            Point{w * 7 / 8, h / 2}};

  const std::size_t n = commands.size();
  if (trace) std::fprintf(stderr, "warm-up\n");
  for (const std::string& command : commands) Run(command, settleMs);
  std::vector<std::vector<double>> times(n), peaks(n);
  std::vector<double> ratios;
  for (int i = 0; i < runs; ++i) {
    if (trace) std::fprintf(stderr, "run %d\n", i + 1);
    std::vector<Result> results(n);
    // A B C, then B C A, ...; with two commands A B, B A, ...
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t which = (k + static_cast<std::size_t>(i)) % n;
      results[which] = Run(commands[which], settleMs);
    }
    for (std::size_t k = 0; k < n; ++k) {
      times[k].push_back(results[k].seconds);
      peaks[k].push_back(static_cast<double>(results[k].peakKb));
    }
    ratios.push_back(results[0].seconds / results[1].seconds);
  }
  std::printf("startup_ratio %.3f pair_ratio_min %.3f max %.3f runs %d\n",
              bench::Median(times[0]) / bench::Median(times[1]), bench::Min(ratios),
              bench::Max(ratios), runs);
  std::printf("peak_kb_a %.0f peak_kb_b %.0f\n", bench::Median(peaks[0]), bench::Median(peaks[1]));
  if (n > 2) {
    std::printf("floor_ratio %.3f floor_over_b %.3f peak_kb_c %.0f\n",
                bench::Median(times[0]) / bench::Median(times[2]),
                bench::Median(times[2]) / bench::Median(times[1]), bench::Median(peaks[2]));
  }
  XCloseDisplay(display);
  return 0;
}
