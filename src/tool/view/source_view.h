// The route view's data from a line and a train source file compiled in memory, nothing written:
// what `view` embeds in its page and what `serve` sends on every change.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "compiler/track_model.h"
#include "tool/timing/route_track.h"
#include "tool/view/page_data.h"
#include "tool/view/view_data.h"

namespace scenario {

// The plan's members of the last compile, kept by a long-lived process (serve, the language
// server's live page) while the line text stays the same: a train-file edit makes none of them.
class PlanCache {
  public:
    // The page's plan members of `build`, made again only when the line text or the route
    // length differ from the last.
    const PlanTexts& texts(const std::string& lineBytes, const ScenarioBuild& build,
                           std::int32_t routeLength);
    // The curves of the whole plan, for the timing: found once asked.
    const std::vector<timing::CurveRun>& curves(const ScenarioBuild& build);

  private:
    bool held_ = false;
    std::string lineBytes_;
    std::int32_t routeLength_ = 0;
    PlanTexts texts_;
    std::optional<std::vector<timing::CurveRun>> curves_;
};

struct SourceView {
    PageData data;
    int status = 0;          // the compile's exit status, as `view` returns it
    std::string stockError;  // a stock file that cannot be read or is refused: the run untimed
};

// The names, when empty, come from the files' names as `check` finds them. `command` names the
// caller in the note on an incomplete compile. A clean build is timed with the stock found as
// `timing` finds it, from `stockFile` when given; a refused stock leaves it untimed, with a note.
SourceView viewOfSources(const std::string& lineFile, const std::string& trainFile,
                         const std::string& lineBytes, const std::string& trainBytes,
                         std::string scenarioName, std::string trainNumber,
                         const std::string& command,
                         const std::optional<std::string>& stockFile = std::nullopt,
                         PlanCache* cache = nullptr);

// The page's title: route and train, with the route's length.
std::string viewTitle(const std::string& name, const std::string& train, std::int32_t length);

}  // namespace scenario
