#pragma once
// The process's resident memory, for benchmarks that show a long run does not grow.

#include <fstream>

/// Resident set size in MiB (0 where /proc is missing).
inline double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0.0;
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}
