// Compiles the pair of buffers in memory as `view` compiles the files, and stands in with an empty
// route while there is no pair to show.
#include "tool/lsp/buffer_view.h"

#include <fmt/format.h>

#include <vector>

#include "tool/view/source_view.h"
#include "tool/view/view_data.h"

namespace scenario {
namespace {

// The empty cell list and station table are locals that `input` only points to; they stay valid
// because `viewData` runs before this function returns. The note is the page's only diagnostic.
PageData emptyView(const std::string& note) {
    const std::vector<TrackCell> cells;
    const StationTable stations{};
    ViewInput input;
    input.title = "scenario lsp: no route yet";
    input.origin = "sources";
    input.cells = &cells;
    input.stations = &stations;
    input.diagnostics = nlohmann::json::array({viewNote(note)});
    return viewData(input);
}

}  // namespace

PageData viewBeforeSources() {
    return emptyView(
        "Open a line or a train source file in the editor: its route is drawn here as it is "
        "edited.");
}

PageData viewOfBuffers(const SourceWorkspace& workspace, const std::string& path,
                       const std::optional<std::string>& stockFile, PlanCache* cache) {
    const SourceKind kind = sourceKindOf(path);
    const std::optional<std::string> partner = workspace.partnerOf(path);
    const std::optional<std::string> own = workspace.text(path);
    const std::optional<std::string> other = partner ? workspace.text(*partner) : std::nullopt;
    // A missing partner and a partner whose text cannot be had both give the empty page; the note
    // names the kind that is lacking, a train file beside a line file and a line file beside
    // anything else.
    if (!own || !other)
        return emptyView(
            fmt::format("{} has no {} file beside it: open or save one to see the route.", path,
                        kind == SourceKind::Line ? "train" : "line"));
    // `viewOfSources` takes the line file's path and text before the train file's, so the pair is
    // swapped when `path` is the train file.
    const bool line = kind == SourceKind::Line;
    return viewOfSources(line ? path : *partner, line ? *partner : path, line ? *own : *other,
                         line ? *other : *own, {}, {}, "lsp", stockFile, cache)
        .data;
}

}  // namespace scenario
