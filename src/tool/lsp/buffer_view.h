// The route view's data of the buffers an editor holds, unsaved edits included: what the live page
// hosted by the language server shows.
#pragma once

#include <optional>
#include <string>

#include "tool/editor/workspace.h"
#include "tool/view/source_view.h"

namespace scenario {

// The page before any source file is opened: no route, and a note saying what to do.
PageData viewBeforeSources();

// The view of `path` (a line or a train file) compiled with its partner, each from its buffer or
// else from the disk; the route empty with a note when the file has no partner.
PageData viewOfBuffers(const SourceWorkspace& workspace, const std::string& path,
                       const std::optional<std::string>& stockFile, PlanCache* cache = nullptr);

}  // namespace scenario
