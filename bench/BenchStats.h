#pragma once

// The timings of repeated runs, their spread, and the verdict against a
// target ratio: every verdict takes the median of runs paired with the
// reference's (each taken in turn with one of the reference's), never one
// run of either side.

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

// The ratio of each measured run to the reference's run taken in turn
// with it (the same index).
inline std::vector<double> ratios(const std::vector<double> &measured,
                                  const std::vector<double> &reference) {
    std::vector<double> out;
    for (size_t i = 0; i < measured.size() && i < reference.size(); ++i)
        out.push_back(measured[i] / reference[i]);
    return out;
}

// The verdict on paired runs' ratios: their median against the target,
// printed with their spread, so that neither a lucky nor an unlucky run
// decides. The exit code is 0 when the target is met.
inline int verdict(const std::vector<double> &pairRatios, double target,
                   const char *label = "ratio") {
    if (pairRatios.empty()) {
        std::printf("%s: no runs\nTARGET MISSED\n", label);
        return 1;
    }
    const double m = median(pairRatios);
    std::printf("%s: %.2fx, median of %d paired runs (spread %.2fx to %.2fx); target %.2gx\n",
                label, m, int(pairRatios.size()), fastest(pairRatios), slowest(pairRatios), target);
    const bool met = m <= target;
    std::printf("%s\n", met ? "target met" : "TARGET MISSED");
    return met ? 0 : 1;
}

// Runs taken in turns with the reference's: the median of their ratios.
inline int verdict(const std::vector<double> &measured, const std::vector<double> &reference,
                   double target, const char *label = "ratio") {
    return verdict(ratios(measured, reference), target, label);
}

} // namespace bench
