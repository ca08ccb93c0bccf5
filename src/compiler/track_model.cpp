// The line plan's storage, the checked cell access and the recording of data errors.
#include "compiler/track_model.h"

#include <cstddef>
#include <new>
#include <utility>

#include "base/failures.h"
#include "base/platform.h"

namespace scenario {
namespace {

// A long route's plan is megabytes, each of its pages touched once: aligned to a large page and
// filling whole ones, it is all large pages, a few page faults rather than thousands.
std::shared_ptr<double[]> planValues(std::size_t count) {
    constexpr std::size_t kLargePage = kLargePageSize;
    const std::size_t bytes = count * sizeof(double);
    if (bytes < kLargePage) return std::make_unique_for_overwrite<double[]>(count);
    const std::size_t whole = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    auto* values = static_cast<double*>(::operator new[](whole, std::align_val_t{kLargePage}));
    preferLargePages(values, whole);
    return {values, [](double* p) { ::operator delete[](p, std::align_val_t{kLargePage}); }};
}

}  // namespace

void LinePlan::create(std::int32_t planLength) {
    const std::size_t count = static_cast<std::size_t>(planLength) + 1;
    first_ = planValues(count);
    second_ = planValues(count);
    // The seeds' places are read whether seeded or not.
    for (std::size_t m = 0; m < count && m < 2; ++m) first_[m] = second_[m] = 0.0;
    exists_ = true;
    seeded_ = false;
    upper_ = planLength;
    doubleEnd_ = 2;
}

void LinePlan::clear() {
    *this = LinePlan();
}

void LinePlan::seed() {
    if (upper_ < 1) throw RunTimeFailure("plan too short to seed");
    first_[0] = 0.0;
    second_[0] = 0.0;
    first_[1] = 0.0;
    second_[1] = 1.0;
    seeded_ = true;
}

PlanValueType LinePlan::typeAt(std::int32_t m) const {
    if (m < 2) return seeded_ ? PlanValueType::Integer : PlanValueType::Empty;
    return m < doubleEnd_ ? PlanValueType::Double : PlanValueType::Empty;
}

TrackCell& ScenarioBuild::cell(std::int64_t index) {
    if (!cellExists(index))
        throw RunTimeFailure(
            "the record reaches a cell outside the track cell table, before the route's start or "
            "past its end");
    if (cellWatcher) cellWatcher->cellTouched(index);
    return trackCells[static_cast<std::size_t>(index)];
}

void recordError(ScenarioBuild& build, std::int32_t code, std::int32_t position, Location at) {
    build.errorCode = code;
    build.errorPosition = position;
    Diagnostic error = recordedError(code, position, std::move(at));
    error.afterFirst = !build.errors.empty();
    build.errors.push_back(std::move(error));
}

void recordModelError(ScenarioBuild& build, std::int32_t code, std::int32_t position) {
    recordError(build, code, position, Location{});
}

}  // namespace scenario
