// Local quadratic least-squares fits along a track sampled every metre: the smoothing that the
// curve choice steers by and tells straights from curves with.
#pragma once

#include <cstdint>
#include <vector>

namespace scenario {

struct LocalFit {
    double value = 0;
    double slope = 0;   // per metre
    double second = 0;  // the second derivative, per square metre
};

// The fit of values[i - w .. i + w] (cut at the ends) about each i, into `fits` (resized; a
// buffer kept between calls spares a long route's page faults). A quadratic keeps an arc's
// radius where a moving average would shrink it.
void fitAlong(const std::vector<double>& values, std::int32_t w, std::vector<LocalFit>& fits);

}  // namespace scenario
