// scenario serve: compile, start the server, say its address, then follow the files until Ctrl-C.
#include "tool/cli/serve_command.h"

#include <fmt/format.h>

#include <chrono>

#include "base/file_store.h"
#include "base/platform.h"
#include "report/exit_status.h"
#include "tool/cli/input_options.h"
#include "tool/serve/preview_server.h"
#include "tool/serve/source_watch.h"

namespace scenario {

void declareServeOptions(CLI::App& command, ServeOptions& options) {
    command.description(
        "Compiles the line and the train source file in memory, as view does, and serves the\n"
        "route's page on this machine only (127.0.0.1 and ::1), at an address with a random\n"
        "token, printed as the first line. Every change to the files is compiled again and\n"
        "sent to the open pages, which keep their stretch, hover, search and scroll. Stop it\n"
        "with Ctrl-C.");
    // Exactly two positional values, so inputs[0] and inputs[1] both exist when runServeCommand
    // indexes them.
    command.add_option("INPUT", options.inputs, "LINE_FILE TRAIN_FILE")->required()->expected(2);
    addStockOption(command, options.stockFile, "A stock file to watch with the sources");
    command.add_option("--port", options.port, "The port to listen on; 0 picks a free one")
        ->capture_default_str();
    command.add_flag("--open", options.open, "Open the page in the default browser");
    command.footer(
        "Exit status: 0 stopped by Ctrl-C; 2 a file cannot be read at the start, the port is\n"
        "in use or cannot be had, or a usage error.");
}

int runServeCommand(const ServeOptions& options, std::ostream& out, std::ostream& err) {
    // stockFile is empty when no --stock was given.
    const WatchedSources sources{options.inputs[0], options.inputs[1], options.stockFile};
    // The empty stock name is skipped, and every other file must read once at the start; otherwise
    // the command exits with 2 before any server is made.
    for (const std::string& file : {sources.lineFile, sources.trainFile, sources.stockFile}) {
        if (file.empty() || readWholeFile(pathFromText(file))) continue;
        err << fmt::format("scenario serve: cannot read {}\n", file);
        return kExitFileFailure;
    }
    // The plan the first compile builds is moved into the watch, so later compiles start from it.
    PlanCache plan;
    const CurrentView first = currentViewData(sources, nullptr, &plan);
    // The files read at the check above may have changed or gone by the time of this compile.
    if (!first.data) {
        err << "scenario serve: the sources went away as they were read\n";
        return kExitFileFailure;
    }
    std::unique_ptr<PreviewServer> server;
    try {
        // Construction throws ServeFailure when the port is in use or cannot be had.
        server = std::make_unique<PreviewServer>(options.port, first.data->text());
    } catch (const ServeFailure& failure) {
        err << fmt::format("scenario serve: {}\n", failure.what());
        return kExitFileFailure;
    }
    // The first line, at once: scripts and editors wait for it.
    out << server->url() << std::endl;
    if (options.open) openInBrowser(server->url());
    {
        // The watch lives only inside these braces, so it is destroyed after run returns and
        // before the server; its callback holds the server by reference.
        SourceWatch watch(sources, *first.data, std::move(plan),
                          [&](const PageData& data, std::chrono::steady_clock::time_point seen) {
                              server->publish(data.text());
                              // The time from the moment the change was seen to the moment its
                              // data was sent, rounded to the nearest millisecond by the + 0.5
                              // below: 12.6 ms prints as 13.
                              const std::chrono::duration<double, std::milli> took =
                                  std::chrono::steady_clock::now() - seen;
                              err << fmt::format(
                                         "scenario serve: sent the new data, {} ms after "
                                         "the change\n",
                                         static_cast<long>(took.count() + 0.5))
                                  << std::flush;
                          });
        // Blocks until Ctrl-C, which leads to exit status 0.
        server->run(true);
    }
    return kExitClean;
}

}  // namespace scenario
