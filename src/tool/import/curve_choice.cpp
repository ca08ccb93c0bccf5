// The steering: each metre the plan's heading and lateral offset from the smoothed track feed a
// wanted curvature, which is rounded to the nearest class. A radius between two classes thus
// comes out as an alternation of both, and a transition as a ramp of classes; a class is held at
// least a few metres so that the records stay few.
#include "tool/import/curve_choice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "compiler/line_plan_steps.h"
#include "tool/import/local_fit.h"

namespace scenario {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Residual scatter of the points about a narrow fit above which the track counts as noisy.
constexpr double kNoisyScatter = 0.02;
constexpr std::int32_t kNarrowWindow = 20;
// On scattered points: the window the steering follows, and the one that tells straights.
constexpr std::int32_t kFollowWindow = 100;
constexpr std::int32_t kWideWindow = 500;
constexpr std::int32_t kShortestStraight = 200;
constexpr double kStraightTolerance = 0.5;  // m
constexpr double kNoisyStraightThreshold = 0.00007;

struct SmoothTrack {
    std::vector<double> first, second, heading, curvature;
};

// The fits of both coordinates, kept between the smoothings of one track.
struct FitBuffers {
    std::vector<LocalFit> first, second;
};

// An angle's difference brought into -pi .. pi.
double turn(double angle) {
    return angle - 2 * kPi * std::round(angle / (2 * kPi));
}

double curvatureOf(const LocalFit& a, const LocalFit& b) {
    const double speed2 = a.slope * a.slope + b.slope * b.slope;
    return speed2 == 0 ? 0
                       : (b.slope * a.second - a.slope * b.second) / (speed2 * std::sqrt(speed2));
}

// The line through the points lo .. hi - 1 along their principal axis; the smoothed metres
// there move onto it, straight ahead, unless one lies further than `tolerance` from it: then
// the stretch hides a curve the wide fit could not see (a short one, or one at an end).
void fitLine(const std::vector<double>& first, const std::vector<double>& second, std::size_t lo,
             std::size_t hi, double tolerance, SmoothTrack& s) {
    double meanFirst = 0, meanSecond = 0;
    for (std::size_t i = lo; i < hi; ++i) {
        meanFirst += first[i];
        meanSecond += second[i];
    }
    const auto count = static_cast<double>(hi - lo);
    meanFirst /= count;
    meanSecond /= count;
    double ff = 0, ss = 0, fs = 0;
    for (std::size_t i = lo; i < hi; ++i) {
        const double f = first[i] - meanFirst, g = second[i] - meanSecond;
        ff += f * f;
        ss += g * g;
        fs += f * g;
    }
    double heading = std::atan2(2 * fs, ss - ff) / 2;
    if (std::sin(heading) * (first[hi - 1] - first[lo]) +
            std::cos(heading) * (second[hi - 1] - second[lo]) <
        0)
        heading += kPi;
    const double alongFirst = std::sin(heading), alongSecond = std::cos(heading);
    for (std::size_t i = lo; i < hi; ++i)
        if (std::abs((s.first[i] - meanFirst) * alongSecond -
                     (s.second[i] - meanSecond) * alongFirst) > tolerance)
            return;
    for (std::size_t i = lo; i < hi; ++i) {
        const double along =
            (s.first[i] - meanFirst) * alongFirst + (s.second[i] - meanSecond) * alongSecond;
        s.first[i] = meanFirst + along * alongFirst;
        s.second[i] = meanSecond + along * alongSecond;
        s.heading[i] += turn(heading - s.heading[i]);
        s.curvature[i] = 0;
    }
}

// The length along the smoothed track up to each metre.
void lengthsAlong(const SmoothTrack& s, std::vector<double>& along) {
    const std::size_t n = s.first.size();
    along.assign(n, 0.0);
    for (std::size_t i = 1; i < n; ++i)
        along[i] =
            along[i - 1] + length(s.first[i] - s.first[i - 1], s.second[i] - s.second[i - 1]);
}

void smooth(const std::vector<double>& first, const std::vector<double>& second, std::int32_t w,
            bool fromHeadings, FitBuffers& fits, SmoothTrack& s) {
    const std::size_t n = first.size();
    s.first.resize(n);
    s.second.resize(n);
    s.heading.resize(n);
    s.curvature.resize(n);
    {
        fitAlong(first, w, fits.first);
        fitAlong(second, w, fits.second);
        const std::vector<LocalFit>& a = fits.first;
        const std::vector<LocalFit>& b = fits.second;
        double previous = 0;
        for (std::size_t i = 0; i < n; ++i) {
            s.first[i] = a[i].value;
            s.second[i] = b[i].value;
            // Clockwise from the second axis, unwrapped along the track.
            double heading = std::atan2(a[i].slope, b[i].slope);
            if (i > 0) heading = previous + turn(heading - previous);
            s.heading[i] = previous = heading;
            s.curvature[i] = curvatureOf(a[i], b[i]);
        }
    }
    if (!fromHeadings) return;
    // On scattered points, the curvature as the heading's change over the window, per metre of
    // the smoothed track: the fit's second derivative would carry ten times the scatter.
    std::vector<double> along;
    lengthsAlong(s, along);
    const auto half = static_cast<std::size_t>(w);
    // Near the ends the fits see one side only and their headings scatter most: there the
    // curvature and heading carry on from the first and last metres that a whole window holds.
    const bool longEnough = n > 4 * half + 1;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t c = longEnough ? std::clamp(i, 2 * half, n - 1 - 2 * half) : i;
        const std::size_t lo = c > half ? c - half : 0;
        const std::size_t hi = std::min(n - 1, c + half);
        const double span = along[hi] - along[lo];
        s.curvature[i] = span > 0 ? (s.heading[hi] - s.heading[lo]) / span : 0;
    }
    if (!longEnough) return;
    // A metre of scattered points is shorter on the smoothed track.
    const double startStep = (along[2 * half] - along[half]) / static_cast<double>(half);
    const double endStep =
        (along[n - 1 - half] - along[n - 1 - 2 * half]) / static_cast<double>(half);
    for (std::size_t i = half; i-- > 0;) {
        s.heading[i] = s.heading[i + 1] - s.curvature[half] * startStep;
        const double h = (s.heading[i] + s.heading[i + 1]) / 2;
        s.first[i] = s.first[i + 1] - std::sin(h) * startStep;
        s.second[i] = s.second[i + 1] - std::cos(h) * startStep;
    }
    for (std::size_t i = n - half; i < n; ++i) {
        s.heading[i] = s.heading[i - 1] + s.curvature[n - 1 - half] * endStep;
        const double h = (s.heading[i] + s.heading[i - 1]) / 2;
        s.first[i] = s.first[i - 1] + std::sin(h) * endStep;
        s.second[i] = s.second[i - 1] + std::cos(h) * endStep;
    }
}

// Where a fit over kWideWindow either side curves less than kStraightStretch, the track is
// taken for a straight: one line through all the points of that stretch replaces the smoothed
// track there, so that neither the scatter nor a slightly wrong start heading makes curves.
void straighten(const std::vector<double>& first, const std::vector<double>& second,
                double tolerance, FitBuffers& fits, SmoothTrack& s) {
    const std::size_t n = first.size();
    std::vector<std::uint8_t> straight(n, 0);
    {
        fitAlong(first, kWideWindow, fits.first);
        fitAlong(second, kWideWindow, fits.second);
        const std::vector<LocalFit>& a = fits.first;
        const std::vector<LocalFit>& b = fits.second;
        const auto half = static_cast<std::size_t>(kWideWindow);
        const bool longEnough = n > 2 * half + 1;
        for (std::size_t i = 0; i < n; ++i) {
            // Near the ends a fit sees one side only: the first whole window stands for them.
            const std::size_t c = longEnough ? std::clamp(i, half, n - 1 - half) : i;
            straight[i] = std::abs(curvatureOf(a[c], b[c])) < kStraightStretch;
        }
    }
    // A short rise of the wide fit's curvature between straights is the scatter: any curve
    // worth a record keeps it above the threshold for a whole window.
    for (std::size_t i = 0; i < n;) {
        std::size_t end = i;
        while (end < n && straight[end] == 0) ++end;
        if (i > 0 && end < n && end - i < static_cast<std::size_t>(kWideWindow) / 2)
            std::fill(straight.begin() + static_cast<std::ptrdiff_t>(i),
                      straight.begin() + static_cast<std::ptrdiff_t>(end), 1);
        i = end + 1;
    }
    for (std::size_t lo = 0; lo < n;) {
        std::size_t hi = lo;
        while (hi < n && straight[hi] != 0) ++hi;
        if (hi - lo > static_cast<std::size_t>(kShortestStraight))
            fitLine(first, second, lo, hi, tolerance, s);
        lo = hi + 1;
    }
}

double scatter(const std::vector<double>& first, const std::vector<double>& second,
               const SmoothTrack& s) {
    double sum = 0;
    for (std::size_t i = 0; i < first.size(); ++i)
        sum += std::pow(first[i] - s.first[i], 2) + std::pow(second[i] - s.second[i], 2);
    return std::sqrt(sum / static_cast<double>(first.size()));
}

// Signed curvature levels: 0, then the classes' right (+) and left (-).
double levelCurvature(int level) {
    if (level == 0) return 0;
    const double k = kCurveTurns[std::abs(level) - 1];
    return level > 0 ? k : -k;
}

int nearestLevel(double wanted, double straight) {
    int best = 0;
    for (int level = -6; level <= 6; ++level)
        if (std::abs(wanted - levelCurvature(level)) < std::abs(wanted - levelCurvature(best)))
            best = level;
    return std::abs(wanted) < straight ? 0 : best;
}

}  // namespace

PlanFrame::PlanFrame(double east, double north, double bearingRadians)
    : originEast(east),
      originNorth(north),
      bearing(bearingRadians),
      cosBearing_(std::cos(bearingRadians)),
      sinBearing_(std::sin(bearingRadians)) {}

void PlanFrame::toPlan(double east, double north, double& first, double& second) const {
    const double e = east - originEast;
    const double n = north - originNorth;
    first = e * cosBearing_ - n * sinBearing_;
    second = e * sinBearing_ + n * cosBearing_;
}

CurveChoice chooseCurves(PlaneTrack& track) {
    CurveChoice choice;
    FitBuffers fits;
    SmoothTrack s;
    smooth(track.east, track.north, kNarrowWindow, false, fits, s);
    choice.smoothing = kNarrowWindow;
    const double scattered = scatter(track.east, track.north, s);
    if (scattered > kNoisyScatter) {
        smooth(track.east, track.north, kFollowWindow, true, fits, s);
        std::vector<double> along;
        lengthsAlong(s, along);
        relayMetres(track, along);
        smooth(track.east, track.north, kFollowWindow, true, fits, s);
        choice.noisy = true;
        choice.smoothing = kFollowWindow;
    }
    const std::size_t n = track.east.size();
    // The smoothed track strays from a true straight by a few times the scatter (3 m of it on
    // points every 10 m shows as 0.9 to 1.1 m about the narrow fit; four times would do).
    straighten(track.east, track.north, std::max(kStraightTolerance, 5 * scattered), fits, s);
    // The plan starts on the smoothed start, along the smoothed start heading.
    choice.frame = PlanFrame(s.first[0], s.second[0], s.heading[0]);
    for (std::size_t i = 0; i < n; ++i) {
        double f = 0, g = 0;
        choice.frame.toPlan(s.first[i], s.second[i], f, g);
        s.first[i] = f;
        s.second[i] = g;
        s.heading[i] -= choice.frame.bearing;
    }
    if (choice.noisy) {
        choice.followedFirst = s.first;
        choice.followedSecond = s.second;
    }
    // Steering like a second-order loop that settles over about `reach` metres.
    const double reach = choice.noisy ? 150.0 : 80.0;
    // On scattered points the wanted curvature carries the fits' noise through the gains, so a
    // class 1 curve is laid only when asked for above 0.00007 per metre (a radius of 14 km).
    const double straight = choice.noisy ? kNoisyStraightThreshold : kStraightThreshold;
    const double headingGain = 2 / reach;
    const double offsetGain = 1 / (reach * reach);
    const std::int32_t shortestRun = choice.noisy ? 40 : 20;

    const auto last = static_cast<std::int32_t>(n) - 1;
    double first2 = 0, first1 = 0, second2 = 0, second1 = 1;
    std::size_t j = 0;
    int level = 0;
    int previousLevel = 0;
    std::int32_t runStart = 2;
    const auto close = [&](std::int32_t end) {
        if (level != 0)
            choice.records.push_back({runStart - 1, end - runStart, std::abs(level), level < 0});
    };
    std::int32_t m = 2;
    for (; m <= last; ++m) {
        const auto distance2 = [&](std::size_t k) {
            return std::pow(s.first[k] - first1, 2) + std::pow(s.second[k] - second1, 2);
        };
        while (j + 1 < n && distance2(j + 1) <= distance2(j)) ++j;
        if (j + 1 >= n) break;
        const double d0 = first1 - first2;
        const double d1 = second1 - second2;
        const double stepLength = length(d0, d1);
        const double planHeading = std::atan2(d0, d1);
        const double headingError = turn(s.heading[j] - planHeading);
        const double offset = (s.first[j] - first1) * std::cos(s.heading[j]) -
                              (s.second[j] - second1) * std::sin(s.heading[j]);
        const double wanted =
            stepLength * s.curvature[j] + headingGain * headingError + offsetGain * offset;
        const int next = nearestLevel(wanted, straight);
        // A ramp goes on at once; turning back waits out the shortest run, or an alternation
        // would make a record every metre.
        const bool ramp = (next - level) * (level - previousLevel) > 0;
        if (next != level && (level == 0 || ramp || m - runStart >= shortestRun)) {
            close(m);
            previousLevel = level;
            level = next;
            runStart = m;
        }
        double first = 0, second = 0;
        if (level == 0)
            planStep<false>(first2, first1, second2, second1, 0.0, first, second);
        else
            planStep<true>(first2, first1, second2, second1, levelCurvature(level), first, second);
        first2 = first1;
        first1 = first;
        second2 = second1;
        second1 = second;
    }
    close(m);
    return choice;
}

}  // namespace scenario
