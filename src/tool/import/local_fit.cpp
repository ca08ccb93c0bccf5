// Each fit needs the window's sums of u^k y (k = 0, 1, 2; u the offset from the centre), taken
// from prefix sums: a window costs the same at 40 m and at 1000 m. The prefix sums restart every
// block, about the block's first value and metre, so that they stay small enough for their
// differences to keep the fits' precision on a route of a thousand kilometres.
#include "tool/import/local_fit.h"

#include <algorithm>
#include <array>

namespace scenario {
namespace {

constexpr std::size_t kBlock = 2048;

using Matrix = std::array<std::array<double, 3>, 3>;

double determinant(const Matrix& m) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Sums of u^0 .. u^4 over the offsets from `from` to `to`.
std::array<double, 5> powerSums(std::int64_t from, std::int64_t to) {
    std::array<double, 5> s{};
    for (std::int64_t u = from; u <= to; ++u) {
        const auto x = static_cast<double>(u);
        s[0] += 1;
        s[1] += x;
        s[2] += x * x;
        s[3] += x * x * x;
        s[4] += x * x * x * x;
    }
    return s;
}

// Cramer's rule on the normal equations; the second derivative is twice the square term.
LocalFit solve(const std::array<double, 5>& s, const std::array<double, 3>& t) {
    const Matrix a = {{{s[0], s[1], s[2]}, {s[1], s[2], s[3]}, {s[2], s[3], s[4]}}};
    const double d = determinant(a);
    if (d == 0) return {};
    std::array<double, 3> out{};
    for (std::size_t k = 0; k < 3; ++k) {
        Matrix m = a;
        for (std::size_t r = 0; r < 3; ++r) m[r][k] = t[r];
        out[k] = determinant(m) / d;
    }
    return {out[0], out[1], 2 * out[2]};
}

// A whole window is symmetric, so its odd power sums vanish and the equations part.
LocalFit solveWhole(const std::array<double, 5>& s, const std::array<double, 3>& t) {
    const double d = s[0] * s[4] - s[2] * s[2];
    return {(s[4] * t[0] - s[2] * t[2]) / d, t[1] / s[2], 2 * (s[0] * t[2] - s[2] * t[0]) / d};
}

}  // namespace

void fitAlong(const std::vector<double>& values, std::int32_t w, std::vector<LocalFit>& fits) {
    const std::size_t n = values.size();
    fits.resize(n);
    const auto half = static_cast<std::int64_t>(w);
    const auto last = static_cast<std::int64_t>(n) - 1;
    const std::array<double, 5> whole = powerSums(-half, half);
    std::vector<std::array<double, 3>> prefix;
    for (std::size_t b0 = 0; b0 < n; b0 += kBlock) {
        const auto base = static_cast<std::int64_t>(b0);
        const std::int64_t b1 = std::min(last, base + static_cast<std::int64_t>(kBlock) - 1);
        const std::int64_t lo = std::max<std::int64_t>(0, base - half);
        const std::int64_t hi = std::min(last, b1 + half);
        const double reference = values[b0];
        prefix.assign(static_cast<std::size_t>(hi - lo + 2), {0, 0, 0});
        for (std::int64_t j = lo; j <= hi; ++j) {
            const auto x = static_cast<double>(j - base);
            const double y = values[static_cast<std::size_t>(j)] - reference;
            const std::array<double, 3>& before = prefix[static_cast<std::size_t>(j - lo)];
            prefix[static_cast<std::size_t>(j - lo + 1)] = {before[0] + y, before[1] + x * y,
                                                            before[2] + x * x * y};
        }
        for (std::int64_t i = base; i <= b1; ++i) {
            const std::int64_t from = std::max<std::int64_t>(0, i - half);
            const std::int64_t to = std::min(last, i + half);
            const std::array<double, 3>& a = prefix[static_cast<std::size_t>(from - lo)];
            const std::array<double, 3>& b = prefix[static_cast<std::size_t>(to - lo + 1)];
            const double t0 = b[0] - a[0];
            const double t1x = b[1] - a[1];
            const double t2x = b[2] - a[2];
            // From offsets about the block's first metre to offsets about i.
            const auto d = static_cast<double>(i - base);
            const std::array<double, 3> t = {t0, t1x - d * t0, t2x - 2 * d * t1x + d * d * t0};
            const bool cut = to - from < 2 * half;
            LocalFit fit = cut ? solve(powerSums(from - i, to - i), t) : solveWhole(whole, t);
            fit.value += reference;
            fits[static_cast<std::size_t>(i)] = fit;
        }
    }
}

}  // namespace scenario
