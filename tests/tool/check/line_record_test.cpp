// A compile that starts from the line record of the compile before gives, edit after edit, the
// very outputs, diagnostics and status of a compile that has none; a record that does not hold
// is never used.
#include "tool/check/line_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "generated_sources.h"
#include "tool/tool_runner.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::runTool;
using testing::TempDir;
using testing::ToolRun;
using testing::writeFile;

// Points the user's cache directory into the test's own directory for its length.
class OwnCache {
  public:
    // Any value the variable already holds is saved before it is overwritten, so the destructor
    // can put it back; the third argument 1 makes setenv replace a value that is already set.
    explicit OwnCache(const fs::path& directory) {
        if (const char* before = std::getenv("XDG_CACHE_HOME")) before_ = before;
        ::setenv("XDG_CACHE_HOME", directory.c_str(), 1);
    }
    // Restores the saved value, or removes the variable if it was unset at construction, so later
    // tests see the environment as it was before this object existed.
    ~OwnCache() {
        if (before_)
            ::setenv("XDG_CACHE_HOME", before_->c_str(), 1);
        else
            ::unsetenv("XDG_CACHE_HOME");
    }
    // Copying is deleted because each copy would restore the variable again in its own destructor,
    // possibly after another object had changed it.
    OwnCache(const OwnCache&) = delete;
    OwnCache& operator=(const OwnCache&) = delete;

  private:
    // Holds no value when the variable was unset, which the destructor treats differently from a
    // variable that was set to any string, including an empty one.
    std::optional<std::string> before_;
};

// compile() fills Compiled::outputs in this order, so index 2 is G_1.dat, the file the second test
// reads by byte offset.
const std::vector<std::string> kOutputs = {"G_linea.dat", "G_1.sim", "G_1.dat"};

// The record goes directly before the first occurrence of header and ends with CRLF; header must
// occur, because std::string::insert throws std::out_of_range when find returns npos.
std::string withRecordBefore(std::string text, const std::string& header,
                             const std::string& record) {
    text.insert(text.find(header), record + "\r\n");
    return text;
}

struct Compiled {
    ToolRun run;
    std::vector<std::string> outputs;  // empty where a file is missing
};

// The fixed arguments come first and `more` is appended after them, so callers can only add flags;
// outputs are read after runTool returns, in kOutputs order.
Compiled compile(const fs::path& dir, const std::string& out,
                 const std::vector<std::string>& more = {}) {
    std::vector<std::string> arguments = {"compile", "line.txt", "train.txt", "--name", "G",
                                          "--train", "1",        "--out",     out};
    arguments.insert(arguments.end(), more.begin(), more.end());
    Compiled c{runTool(dir, arguments), {}};
    for (const std::string& file : kOutputs)
        c.outputs.push_back(fs::exists(dir / out / file) ? readFile(dir / out / file) : "");
    return c;
}

// Each step writes both sources, runs its optional mutation, then compiles twice: into "out",
// which can use the record left by the steps before, and into "fresh", which reads none.
TEST(LineRecord, EditAfterEditGivesWhatACompileWithoutOneGives) {
    TempDir dir;
    OwnCache cache(dir.path / "cache");
    // The record path is fixed for the "out" directory before any compile, so the lambdas below
    // can damage or remove it in later steps.
    const std::optional<fs::path> record = lineRecordFile(dir.path / "out");
    ASSERT_TRUE(record);
    const std::string line = bench::generatedLineSource(30000);
    const std::string longer = bench::generatedLineSource(42000);
    const std::string train = bench::generatedTrainSource(6, 120);
    const std::string edited = bench::generatedTrainSource(7, 140);
    const std::string signal = "segnale,  1050,   2, 3, 1,  0, 0,    0,  0,0,0, 0";
    // Flips the lowest bit of the middle byte of the plan in "out", so the plan on disk no longer
    // matches what the previous compile wrote; it needs that compile to have written a non-empty
    // file.
    const auto alterPlan = [&] {
        std::string plan = readFile(dir.path / "out" / "G_linea.dat");
        plan[plan.size() / 2] ^= 1;
        writeFile(dir.path / "out" / "G_linea.dat", plan);
    };
    // Flips one bit 40 bytes before the end of the record, so the record must be at least 40 bytes
    // long when this runs.
    const auto damageRecord = [&] {
        std::string bytes = readFile(*record);
        bytes[bytes.size() - 40] ^= 1;
        writeFile(*record, bytes);
    };
    const auto truncateRecord = [&] { fs::resize_file(*record, fs::file_size(*record) / 2); };
    struct Step {
        const char* what;
        std::string line;
        std::string train;
        std::function<void()> before = {};
    };
    // Order matters, because every step starts from the record and outputs the step before left in
    // "out": errors are followed by steps that mend them, and the last three steps alternate the
    // train text so each of those compiles sees an edit.
    const std::vector<Step> steps = {
        {"first compile", line, train},
        {"train edit", line, edited},
        {"the route made longer", longer, edited},
        {"an error in the train file", longer, withRecordBefore(edited, "[codici]", signal)},
        {"mended", longer, edited},
        {"an error in the line file",
         withRecordBefore(longer, "[montagne]", "pendenza,  99999999 ,1 "), edited},
        {"mended again", longer, train},
        {"the plan altered by hand", longer, edited, alterPlan},
        {"the record damaged", longer, train, damageRecord},
        {"the record cut short", longer, edited, truncateRecord},
        {"the record gone", longer, train, [&] { fs::remove(*record); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        writeFile(dir.path / "line.txt", step.line);
        writeFile(dir.path / "train.txt", step.train);
        // The mutation runs after the sources are written and before either compile, so it changes
        // only what the previous step left behind.
        if (step.before) step.before();
        const Compiled recorded = compile(dir.path, "out");
        // A compile that writes every file reads no record.
        const Compiled fresh = compile(dir.path, "fresh", {"--always-write"});
        EXPECT_EQ(recorded.run.status, fresh.run.status);
        EXPECT_EQ(recorded.run.err, fresh.run.err);
        // EXPECT_TRUE with == is used instead of EXPECT_EQ so that a failure prints only the file
        // name, not two whole file contents.
        for (std::size_t i = 0; i < kOutputs.size(); ++i)
            EXPECT_TRUE(recorded.outputs[i] == fresh.outputs[i]) << kOutputs[i];
    }
}

TEST(LineRecord, ARecordForTheLineTextSparesItsPassAndTheLineDataFile) {
    TempDir dir;
    OwnCache cache(dir.path / "cache");
    writeFile(dir.path / "line.txt", bench::generatedLineSource(30000));
    writeFile(dir.path / "train.txt", bench::generatedTrainSource(6, 120));
    ASSERT_EQ(compile(dir.path, "out").run.status, 0);
    const fs::path recordFile = *lineRecordFile(dir.path / "out");
    const std::string lineText = readFile(dir.path / "line.txt");
    const std::optional<FileIdentity> plan = fileIdentity(dir.path / "out" / "G_linea.dat");
    // The record is read back under the name and train key, the exact line text and the plan's
    // identity; the three checks after this one change a single argument each: another train, one
    // trailing space, and no plan identity.
    std::optional<LineRecord> record = readLineRecord(recordFile, {"G", "1"}, lineText, plan);
    ASSERT_TRUE(record);
    EXPECT_FALSE(readLineRecord(recordFile, {"G", "2"}, lineText, plan));
    EXPECT_FALSE(readLineRecord(recordFile, {"G", "1"}, lineText + " ", plan));
    EXPECT_FALSE(readLineRecord(recordFile, {"G", "1"}, lineText, std::nullopt));

    // A gradient only the record holds shows that the line text was not read again.
    record->model.build.trackCells[10].gradient = 7;
    // The record is written back with the altered gradient under the same key and the same line
    // text, so the next compile still accepts it.
    writeLineRecord(recordFile, {"G", "1"}, lineText, *record);
    // This timestamp is compared after the compile to show that G_linea.dat was not written again.
    const fs::file_time_type planTime = fs::last_write_time(dir.path / "out" / "G_linea.dat");
    writeFile(dir.path / "train.txt", bench::generatedTrainSource(7, 140));
    // Only the train text changes; --json makes the tool report on standard output, where the
    // "unchanged" status is looked for.
    const Compiled next = compile(dir.path, "out", {"--json"});
    ASSERT_EQ(next.run.status, 0);
    // G_1.dat is outputs[2]; the byte at 10*15+13 = 163 goes with trackCells[10], and finding 7
    // there, a value the line text never gave, shows the cells came from the record.
    EXPECT_EQ(static_cast<std::uint8_t>(next.outputs[2][10 * 15 + 13]), 7);
    EXPECT_EQ(fs::last_write_time(dir.path / "out" / "G_linea.dat"), planTime);
    EXPECT_NE(next.run.out.find("\"unchanged\""), std::string::npos);
}

}  // namespace
}  // namespace scenario
