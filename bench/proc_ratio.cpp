// Times two commands as whole processes, in turn (A B, then B A, ...), and
// prints the median of the pair-by-pair ratios A / B of wall and CPU time.
// Each command is split on spaces, no shell; its output goes to /dev/null.
//
// Usage: proc_ratio PAIRS 'COMMAND A' 'COMMAND B'
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "bench_util.hpp"

namespace {

struct Times {
  double wall = 0;
  double cpu = 0;  // user + system
};

Times Run(const std::vector<std::string>& words) {
  const auto start = bench::Clock::now();
  const pid_t pid = bench::SpawnQuiet(words, false);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const double wall = bench::Seconds(start, bench::Clock::now());
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed (status %d)\n", words[0].c_str(), status);
    std::exit(3);
  }
  auto secs = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return {wall, secs(usage.ru_utime) + secs(usage.ru_stime)};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s PAIRS 'COMMAND A' 'COMMAND B'\n", argv[0]);
    return 2;
  }
  const int pairs = std::atoi(argv[1]);
  const std::vector<std::string> a = bench::Words(argv[2]), b = bench::Words(argv[3]);
  Run(a);  // warm-up: file cache and loader
  Run(b);
  std::vector<double> wall, cpu;
  for (int i = 0; i < pairs; ++i) {
    Times ta, tb;
    if (i % 2 == 0) {
      ta = Run(a);
      tb = Run(b);
    } else {
      tb = Run(b);
      ta = Run(a);
    }
    wall.push_back(ta.wall / tb.wall);
    cpu.push_back(ta.cpu / tb.cpu);
  }
  std::printf("wall_ratio %.3f min %.3f max %.3f pairs %d\n", bench::Median(wall), bench::Min(wall),
              bench::Max(wall), pairs);
  std::printf("cpu_ratio %.3f min %.3f max %.3f\n", bench::Median(cpu), bench::Min(cpu),
              bench::Max(cpu));
  return 0;
}
