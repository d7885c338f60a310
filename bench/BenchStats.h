#pragma once

// The timings of repeated runs, their spread, and the verdict against a
// target ratio.

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bench {

// The size given as the benchmark's argument `index` (1 on), kept between
// least and most; fallback when it is not given.
inline int size(int argc, char **argv, int index, int fallback, int least, int most = INT_MAX) {
    return argc > index ? std::clamp(std::atoi(argv[index]), least, most) : fallback;
}

inline double fastest(const std::vector<double> &values) {
    return *std::min_element(values.begin(), values.end());
}

inline double slowest(const std::vector<double> &values) {
    return *std::max_element(values.begin(), values.end());
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// "label: min / median / max ms" of the runs.
inline void printRuns(const char *label, const std::vector<double> &ms) {
    std::printf("%-34s %9.1f / %9.1f / %9.1f ms\n", label, fastest(ms), median(ms), slowest(ms));
}

inline void printRunsHeader(int runs) {
    std::printf("%d runs each, %-23s %9s / %9s / %9s\n", runs, "", "min", "median", "max");
}

// Prints the ratio against its target; the exit code is 0 when it is met.
inline int verdict(double ratio, double target) {
    std::printf("ratio: %.2fx (target %.1fx)\n", ratio, target);
    const bool met = ratio <= target;
    std::printf("%s\n", met ? "target met" : "TARGET MISSED");
    return met ? 0 : 1;
}

// The ratio of the fastest runs, the least disturbed by the rest of the
// machine, against its target.
inline int verdict(const std::vector<double> &measured, const std::vector<double> &reference,
                   double target) {
    return verdict(fastest(measured) / fastest(reference), target);
}

} // namespace bench
