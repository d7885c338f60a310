#pragma once

// The timings of repeated runs and the verdict against a target ratio.

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

inline double fastest(const std::vector<double> &values) {
    return *std::min_element(values.begin(), values.end());
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Prints the ratio against its target; the exit code is 0 when it is met.
inline int verdict(double ratio, double target) {
    std::printf("ratio: %.2fx (target %.1fx)\n", ratio, target);
    const bool met = ratio <= target;
    std::printf("%s\n", met ? "target met" : "TARGET MISSED");
    return met ? 0 : 1;
}

} // namespace bench
