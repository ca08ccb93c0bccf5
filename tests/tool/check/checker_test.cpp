// The authors' checker over small texts in memory: each warning from a fixture that shows it, and
// none on the built-in scenario; each found alike from its own reading of the train text and from
// the train pass's.
#include "tool/check/checker.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "base/file_store.h"
#include "generated_sources.h"
#include "source/field_reader.h"
#include "source/source_writers.h"
#include "tool/check/compile_store.h"

namespace scenario {
namespace {

const std::string kLine =
    "[generale]\r\nlunghezza percorso, 5000\r\n[curve]\r\ncurvad4, 1000, 200\r\n[fine]\r\n";
// Station ALFA at 0 m, departing at 8:10:00 (the fields 8,10,0); the "times backwards" case
// compares a later station's departure against it.
const std::string kStation = "stazione, 0, 4, 200, 0,0,0, 0,0,0, 0,0,0, 30, 8,10,0, ALFA\r\n";

std::string train(const std::string& records) {
    return "[generale]\r\n" + kStation + records + "[fine]\r\n";
}

// Every count, flag and warning field goes into one string, so a single EXPECT_EQ compares two
// results whole and prints all of both when they differ.
std::string shown(const CheckResult& result) {
    std::string text = std::to_string(result.filesLookSwapped) + " " +
                       std::to_string(result.signRecords) + " " +
                       std::to_string(result.stationRecords) + "\n";
    // Warnings are written in the order given, so two results with the same warnings in another
    // order compare unequal.
    for (const Diagnostic& d : result.warnings)
        text += d.name + " " + d.location.file + ":" + std::to_string(d.location.line) + ":" +
                std::to_string(d.location.firstColumn) + "-" +
                std::to_string(d.location.lastColumn) + " " + d.message + " [" + d.suggestion +
                "]\n";
    return text;
}

// The train pass's reading of the train text, in a compile of both texts.
void readByThePass(const std::string& line, const std::string& trainText, FieldLog& reading) {
    // The compile is made under scenario "T", train "1"; those names only fill the build and do
    // not reach the field log.
    ScenarioBuild build;
    build.scenarioName = "T";
    build.trainNumber = "1";
    // The compile records every field it reads of the train text into the caller's log, which must
    // outlive compileInMemory.
    build.trainReading = &reading;
    compileInMemory(build, line, trainText);
    reading.finish(false);
}

// The checker's own reading of both texts; the same found from the train pass's reading of the
// train text, as a compile finds it, or the test fails. `passRead` says whether the pass read the
// train text to its end.
CheckResult checkBothWays(const std::string& line, const std::string& trainText,
                          bool* passRead = nullptr) {
    // The file names given here become each Diagnostic's location.file, so both checks must be
    // given the same names for their results to compare equal.
    const SourceText lineSource{"line.txt", line};
    const SourceText trainSource{"train.txt", trainText};
    // The checker's own reading: it parses both texts itself, with no help from a compile.
    const CheckResult own = checkSourceTexts(lineSource, trainSource);
    FieldLog reading;
    readByThePass(line, trainText, reading);
    // This time the line text is checked apart and the train text is judged from the fields the
    // pass logged, as a compile would hand them over.
    const CheckResult fromPass =
        checkSourceTexts(checkLineText(lineSource), trainSource, nullptr, &reading);
    // Both readings must raise the same warnings, counts and swap flag, in the same order; any
    // difference fails the calling test.
    EXPECT_EQ(shown(fromPass), shown(own));
    // The log is asked only after the compile, so atEnd says whether the pass reached the train
    // text's end.
    if (passRead != nullptr) *passRead = reading.atEnd();
    return own;
}

// Keeps only the warnings, yet each call still makes both readings and compares them.
std::vector<Diagnostic> check(const std::string& line, const std::string& trainText) {
    return checkBothWays(line, trainText).warnings;
}

struct Case {
    const char* what;
    std::string line;
    std::string train;
    std::string_view name;
    int lineNumber;
    int column;
    const char* message;
};

TEST(SourceCheck, EachWarningFromTheFixtureThatShowsIt) {
    const Case cases[] = {
        {"misspelt keyword", kLine, train("stazone, 1750, 27\r\n"), kUnknownRecordWarning, 3, 1,
         "\"stazone\" is no record of the train file: the line is passed over; did you mean "
         "\"stazione\"?"},
        {"misspelt curve keeps its side and class", kLine + "cruvas3, 2000, 300\r\n", train(""),
         kUnknownRecordWarning, 6, 1,
         "\"cruvas3\" is no record of the line file: the line is passed over; did you mean "
         "\"curvas3\"?"},
        {"unknown word, nothing near", kLine, train("treno merci\r\n"), kUnknownRecordWarning, 3, 1,
         "\"treno merci\" is no record of the train file: the line is passed over"},
        {"misspelt header", "[generale]\r\nlunghezza percorso, 5000\r\n[curvez]\r\n[fine]\r\n",
         train(""), kUnknownSectionWarning, 3, 1,
         "\"[curvez]\" is no group header of the line file; did you mean \"[curve]\"?"},
        {"header that holds a keyword", kLine + "[pendenza]\r\npendenza, 2000, 5\r\n", train(""),
         kUnknownSectionWarning, 6, 1,
         "\"[pendenza]\" holds the keyword \"pendenza\": it is read as a gradient record, not "
         "as a header (the header is \"[pendenze]\")"},
        {"header of the other file", kLine + "[stazioni]\r\n[fine]\r\n", train(""),
         kUnknownSectionWarning, 6, 1,
         "\"[stazioni]\" is a group header of the train file, not of this one"},
        {"hash comment read as a record", kLine,
         train("# segnale, 2000, 2,1,0,0,0, 0,0,0,0, 0\r\n"), kCommentStyleWarning, 3, 1,
         "\"# segnale\" is not a comment (a comment line holds a \"-\"): it is read as a signal "
         "record"},
        {"semicolon comment passed over", kLine, train("; tolto\r\n"), kCommentStyleWarning, 3, 1,
         "\"; tolto\" is not a comment (a comment line holds a \"-\"): it holds no keyword and is "
         "passed over; write \"- ...\" for a comment"},
        {"speed", kLine, train("velocita, 0, 1000\r\n"), kImplausibleValueWarning, 3, 14,
         "speed limit 1000 km/h lies outside 0 to 300 km/h"},
        {"speed not a multiple of 5", kLine, train("velocita, 0, 72\r\n"), kImplausibleValueWarning,
         3, 14, "speed limit 72 km/h is not a multiple of 5: it is stored as 70 km/h"},
        {"clock", kLine, train("orologio, 25 0 0\r\n"), kImplausibleValueWarning, 3, 11,
         "start clock hours 25 h lies outside 0 to 23 h"},
        {"route length", "[generale]\r\nlunghezza percorso, 1000050\r\n[fine]\r\n", train(""),
         kImplausibleValueWarning, 2, 21, "route length 1000050 m lies outside 1000 to 1000000 m"},
        {"gradient", kLine + "pendenza, 1000, 260\r\n", train(""), kImplausibleValueWarning, 6, 17,
         "gradient 260 per mille lies outside -60 to 60 per mille"},
        {"station past the end", kLine,
         train("stazione, 9000, 4, 500, 1,0,0, 1,1,0, 2,1,1, 0, 8,30,0, BETA\r\n"),
         kImplausibleValueWarning, 3, 11,
         "station position 9000 m lies past the route's end (5000 m), in the 7000 m tail"},
        {"past the end", kLine, train("segnale, 9000, 2,4,0,0,0, 0,0,0,0, 0\r\n"),
         kImplausibleValueWarning, 3, 10,
         "signal posizione 9000 m lies past the route's end (5000 m), in the 7000 m tail"},
        {"off the grid", kLine, train("segnale, 2655, 2,4,0,0,0, 0,0,0,0, 0\r\n"),
         kImplausibleValueWarning, 3, 10,
         "signal posizione 2655 m is off the 50 m grid: it lands in cell 54, as if at 2650 m"},
        {"gradients backwards", kLine + "pendenza, 2000, 5\r\npendenza, 1000, 10\r\n", train(""),
         kOrderWarning, 7, 11,
         "gradient at 1000 m stands before the previous one at 2000 m (line 6): list them in "
         "route order"},
        {"times backwards", kLine,
         train("stazione, 2000, 4, 200, 0,0,0, 0,0,0, 0,0,0, 30, 8,5,0, BETA\r\n"), kOrderWarning,
         3, 50, "departure 8:05:00 at BETA is before 8:10:00 at ALFA (line 2)"},
        {"no generale", kLine, kStation, kNoRecordsWarning, 1, 0,
         "no [generale] line: nothing in this file is read"},
        {"no station", kLine, "[generale]\r\n[fine]\r\n", kNoRecordsWarning, 1, 0,
         "the train file has no station"},
        {"binary", kLine, train("\x01\x02") + std::string(1, '\0'), kEncodingWarning, 3, 1,
         "the file holds control characters: it looks like a binary file, not a source text"},
        {"utf-8", kLine,
         train("stazione, 2000, 4, 200, 0,0,0, 0,0,0, 0,0,0, 30, 9,0,0, LUC\xC3\x8C"
               "A\r\n"),
         kEncodingWarning, 3, 60,
         "the file is UTF-8: each letter beyond ASCII would be stored as two or more "
         "Windows-1252 characters; save it as Windows-1252 or give --input-encoding utf-8"},
        {"train file given twice", train(""), train(""), kSwappedFilesWarning, 1, 0,
         "this looks like a train source file (1 train records, no line record)"},
    };
    // Only the first warning with the case's name is checked, so a fixture may raise other
    // warnings as well; here the message must match whole.
    for (const Case& c : cases) {
        const std::vector<Diagnostic> found = check(c.line, c.train);
        const auto named = std::find_if(found.begin(), found.end(),
                                        [&](const Diagnostic& d) { return d.name == c.name; });
        if (named == found.end()) {
            // ADD_FAILURE lets the remaining cases run, so a single run reports every missing
            // warning.
            ADD_FAILURE() << c.what << ": no " << c.name << " warning";
            continue;
        }
        EXPECT_EQ(named->message, c.message) << c.what;
        EXPECT_EQ(named->location.line, c.lineNumber) << c.what;
        EXPECT_EQ(named->location.firstColumn, c.column) << c.what;
    }
}

// "segnal" is one edit from "segnale", and the suggestion holds that bare keyword, with no message
// text, for an editor to put in its place.
TEST(SourceCheck, SuggestionIsAFieldForEditorsToOffer) {
    // The name after the misspelt keyword is read as a first field too, and passed over quietly.
    const std::vector<Diagnostic> found = check(kLine, train("segnal, 2600, ALFA\r\n"));
    // Exactly one warning: "ALFA", read as a first field, must not raise an unknown-record warning
    // of its own.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].suggestion, "segnale");
}

// A line holding "-" is a comment, and records with well-formed values raise nothing.
TEST(SourceCheck, CommentsExtraFieldsAndCleanTextsRaiseNothing) {
    EXPECT_TRUE(check(kLine, train("- una nota\r\nsabbia, 300, 20\r\n")).empty());
    EXPECT_TRUE(check(kLine, train("velocita, 0, 100\r\naderenza, 0, 90\r\n")).empty());
}

// Line and train texts are given in each other's places; the flag must be set, and checkBothWays
// requires the pass's reading to set it too.
TEST(SourceCheck, BothFilesSwappedAreSaidOnceAsSuch) {
    const CheckResult result = checkBothWays(train(""), kLine);
    EXPECT_TRUE(result.filesLookSwapped);
}

// The built-in scenario's two source texts are written into memory and read back by the identity's
// own file names.
TEST(SourceCheck, BuiltInScenarioRaisesNoWarning) {
    MemoryStore files;
    const ScenarioIdentity names{"Alderi_Moncasta", "30752"};
    dati_linea(files, names);
    dati_treno(files, names);
    const CheckResult result =
        checkBothWays(*files.read(names.lineSourceFile()), *files.read(names.trainSourceFile()));
    // Each warning is reported with its place, so one run lists them all.
    for (const Diagnostic& d : result.warnings)
        ADD_FAILURE() << d.location.file << ":" << d.location.line << ": " << d.message;
}

// A run from ALFA at 0 m to OMEGA at 4000 m, so that the speed limits along it count.
std::string run(const std::string& records) {
    return "[generale]\r\n" + kStation + records +
           "stazione, 4000, 4, 200, 0,0,0, 0,0,0, 0,0,0, 0, 8,30,0, OMEGA\r\n[fine]\r\n";
}

// Keeps the order of `all`, so found[0] is the first warning of that name.
std::vector<Diagnostic> named(const std::vector<Diagnostic>& all, std::string_view name) {
    std::vector<Diagnostic> kept;
    for (const Diagnostic& d : all)
        if (d.name == name) kept.push_back(d);
    return kept;
}

// A station one number short: BETA is read as its last number, the next line's first field as
// its name.
const std::string kShortStation =
    "stazione, 2000, 22, 200, 0,0, 0,0,0, 0,0,0, 30, 8,20,0, BETA\r\n";

// kShortStation lacks one number, so its fields shift: BETA fills the last number and the next
// line's first field becomes the name.
TEST(SourceCheck, TextsThatCompileIntoSomethingElseSayWhatTheyAreReadAs) {
    // In "curvad21" both digits are in range and class 1 is taken, matching the rule in the first
    // case's message: the first of 1 to 6 found in the keyword.
    const Case cases[] = {
        {"a word holding an s", kLine + "curva destra 5, 2000, 200\r\n", train(""),
         kCurveKeywordWarning, 6, 1,
         "\"curva destra 5\" is read as a left curve of class 5: a curve turns left when its "
         "first field holds an \"s\" anywhere, right otherwise, and takes the first of the digits "
         "1 to 6 that it holds; write \"curvas5\" (left) or \"curvad5\" (right)"},
        {"no side letter", kLine + "curvaX5, 2000, 200\r\n", train(""), kCurveKeywordWarning, 6, 1,
         "right curve of class 5"},
        {"two digits: the lower is tried first", kLine + "curvad21, 2000, 200\r\n", train(""),
         kCurveKeywordWarning, 6, 1, "right curve of class 1"},
        {"name takes the header", kLine, train(kShortStation + "[rallentamenti]\r\n"),
         kMissingFieldWarning, 3, 1,
         "station name is \"[rallentamenti]\", a group header on line 4: the record lacks a "
         "field, so its values took the next ones' places"},
        {"name takes a keyword", kLine,
         train(kShortStation + "segnale, 2600, 2,4,0,0,0, 2,2,1,0, 0\r\n"), kMissingFieldWarning, 3,
         1, "station name is \"segnale\", a record's keyword on line 4"},
        {"sign text takes a keyword", kLine + "cartello_indicatore, 2950\r\npendenza, 3000, 5\r\n",
         train(""), kMissingFieldWarning, 6, 1,
         "indicator sign text is \"pendenza\", a record's keyword on line 7"},
        {"list starts late", kLine, run("velocita, 1850, 60\r\n"), kZeroSpeedWarning, 3, 1,
         "the speed limit is 0 km/h from 0 m to 1850 m (1850 m), where the train runs: the limit "
         "is 0 before the first speed limit record, at 1850 m"},
        {"two records of 0 make one stretch", kLine,
         run("velocita, 0, 80\r\nvelocita, 2000, 0\r\nvelocita, 2500, 0\r\n"
             "velocita, 3000, 80\r\n"),
         kZeroSpeedWarning, 4, 1,
         "the speed limit is 0 km/h from 2000 m to 3000 m (1000 m), where the train runs"},
        {"a speed stored as 0", kLine, run("velocita, 0, 2\r\n"), kZeroSpeedWarning, 3, 1,
         "from 0 m to 4000 m (4000 m), where the train runs: 2 km/h is stored as 0"},
        {"no speed limit at all", kLine, run(""), kZeroSpeedWarning, 1, 0,
         "from 0 m to 4000 m (4000 m), where the train runs: the file has no speed limit record"},
    };
    // Exactly one warning of the case's name must be raised, and its message need only contain the
    // case's text, so several cases give just a distinguishing part.
    for (const Case& c : cases) {
        const std::vector<Diagnostic> found = named(check(c.line, c.train), c.name);
        ASSERT_EQ(found.size(), 1u) << c.what;
        EXPECT_NE(found[0].message.find(c.message), std::string::npos)
            << c.what << ": " << found[0].message;
        EXPECT_EQ(found[0].location.line, c.lineNumber) << c.what;
        EXPECT_EQ(found[0].location.firstColumn, c.column) << c.what;
    }
}

// Upper-case "CURVAD4" and the sfondo records are accepted; the limit of 0 from 4500 m lies beyond
// OMEGA at 4000 m, where the train no longer runs.
TEST(SourceCheck, PlainCurvesSimulatorValuesAndRunsWithASpeedCheckClean) {
    const std::string line =
        "[generale]\r\nlunghezza percorso, 5000\r\nsfondo uno, 7\r\nsfondo tre, 3\r\n[curve]\r\n"
        "curvas3, 1000, 100\r\ncurvad6, 2000, 100\r\nCURVAD4, 3000, 100\r\n[fine]\r\n";
    // Past the last station the limit of 0 is run over by nothing.
    const std::string train =
        run("velocita, 0, 80\r\nvelocita, 4500, 0\r\naderenza, 0, 200\r\n"
            "rallentamento, 2000, 60, 300, 0, 3, 0\r\n");
    // Any warning at all fails the test, one failure per warning.
    for (const Diagnostic& d : check(line, train))
        ADD_FAILURE() << d.location.file << ":" << d.location.line << ": " << d.message;
}

TEST(SourceCheck, ZeroSpeedOnAThousandKilometresIsOneWarningWithItsExtent) {
    const std::string line = "[generale]\r\nlunghezza percorso, 1000000\r\n[fine]\r\n";
    const std::string train =
        "[generale]\r\nvelocita, 0, 80\r\nvelocita, 100000, 0\r\nvelocita, 600000, 100\r\n" +
        kStation + "stazione, 990000, 4, 200, 0,0,0, 0,0,0, 0,0,0, 0, 9,30,0, OMEGA\r\n[fine]\r\n";
    const std::vector<Diagnostic> found = named(check(line, train), kZeroSpeedWarning);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].location.line, 3);
    EXPECT_NE(found[0].message.find("from 100000 m to 600000 m (500000 m)"), std::string::npos)
        << found[0].message;
}

// For 10 km the train text gets min(2, 78) = 2 and (10000 - 2000) / 200 = 40; for 1000 km, 78 and
// 4990.
TEST(SourceCheck, GeneratedRoutesGiveNoImplausibleValue) {
    for (const std::int32_t kilometres : {10, 100, 1000}) {
        const std::int32_t route = kilometres * 1000;
        const std::string line = bench::generatedLineSource(route);
        const std::string train =
            bench::generatedTrainSource(std::min(route / 5000, 78), (route - 2000) / 200);
        bool passRead = false;
        const CheckResult result = checkBothWays(line, train, &passRead);
        // The pass must read each generated train text to its end, so the comparison in
        // checkBothWays covers every line.
        EXPECT_TRUE(passRead) << kilometres << " km";
        // Only implausible-value warnings fail here; other kinds are allowed on generated routes.
        for (const Diagnostic& d : named(result.warnings, kImplausibleValueWarning))
            ADD_FAILURE() << kilometres << " km: " << d.location.line << ": " << d.message;
    }
}

// Where the pass stops short of the end, the checker reads on by itself; where it reads to the end,
// the checker's values and places come from its fields, on any kind of line end. (The fixtures
// above mostly stop the pass at their first station, at 0 m, with error 24.)
TEST(SourceCheck, ThePassesReadingServesAsFarAsItWent) {
    // Shared pieces: "stazone" is a misspelt record, and the signal at 2000 m lies on the 50 m
    // grid, within the 5000 m route of kLine.
    const std::string general = "[generale]\r\n";
    const std::string stazone = "stazone, 1750, 27\r\n";
    const std::string signal = "segnale, 2000, 2,4,0,0,0, 0,0,0,0, 0\r\n";
    const struct {
        const char* what;
        std::string train;
        bool passReadsToTheEnd;
        std::vector<std::tuple<std::string_view, int, int>> warnings;  // name, line and column
    } cases[] = {
        {"a clean compile with a warning of each kind the train file gives",
         general + "velocita, 0, 72\r\n# nota\r\n" + stazone +
             "segnale, 2655, 2,4,0,0,0, 0,0,0,0, 0\r\n"
             "stazione, 1000, 4, 200, 0,0,0, 0,0,0, 0,0,0, 30, 8,10,0, ALFA\r\n"
             "stazione, 3000, 4, 200, 0,0,0, 0,0,0, 0,0,0, 30, 8,5,0, BETA\r\n[fine]\r\n",
         true,
         {{kImplausibleValueWarning, 2, 14},
          {kCommentStyleWarning, 3, 1},
          {kUnknownRecordWarning, 4, 1},
          {kImplausibleValueWarning, 5, 10},
          {kOrderWarning, 7, 50}}},
        {"error 16 stops the pass",
         general + signal + signal + stazone,
         false,
         {{kUnknownRecordWarning, 4, 1}, {kNoRecordsWarning, 1, 0}}},
        {"error 15 ends the pass's loop",
         general + "segnale, 90000, 2,4,0,0,0, 0,0,0,0, 0\r\n" + stazone,
         false,
         {{kImplausibleValueWarning, 2, 10},
          {kUnknownRecordWarning, 3, 1},
          {kNoRecordsWarning, 1, 0}}},
        {"a number out of its range ends both readings",
         general + "velocita, 0, 99999999999\r\n" + stazone,
         false,
         {{kNoRecordsWarning, 1, 0}}},
        {"the file ends inside a record, after the pass's last field",
         general + "velocita, 0, 80\r\nvelocita",
         true,
         {{kNoRecordsWarning, 1, 0}}},
        {"lines ended by LF",
         "[generale]\nvelocita, 0, 333\n\n   stazone, 1\n",
         true,
         {{kImplausibleValueWarning, 2, 14},
          {kUnknownRecordWarning, 4, 4},
          {kNoRecordsWarning, 1, 0}}},
        {"lines ended by CR",
         "[generale]\rvelocita, 0, 333\r\r   stazone, 1\r",
         true,
         {{kImplausibleValueWarning, 2, 14},
          {kUnknownRecordWarning, 4, 4},
          {kNoRecordsWarning, 1, 0}}},
    };
    // Every warning is checked by name, line and column in order, so an extra, missing or
    // reordered warning fails the case.
    for (const auto& c : cases) {
        bool passRead = false;
        // The line text is kLine each time; only the train text varies.
        const CheckResult result = checkBothWays(kLine, c.train, &passRead);
        EXPECT_EQ(passRead, c.passReadsToTheEnd) << c.what;
        std::vector<std::tuple<std::string_view, int, int>> found;
        for (const Diagnostic& d : result.warnings)
            found.emplace_back(d.name, d.location.line, d.location.firstColumn);
        EXPECT_EQ(found, c.warnings) << c.what;
    }
}

// The fields given stand for the text's: the checker reads no value of its own.
TEST(SourceCheck, TakesTheValuesThePassRead) {
    // The text's bytes: "[generale]" is 0 to 10, "\r\n" is 10 and 11, "velocita" is 12 to 20, "0"
    // is at 22 and "80" at 25 to 27.
    const std::string trainText = "[generale]\r\nvelocita, 0, 80\r\n";
    FieldLog reading;
    // start is given the text's size; the fields added below must lie inside it.
    ASSERT_TRUE(reading.start(trainText.size()));
    reading.add({0, 10, 1, 0, FieldKind::Text, false});
    reading.add({12, 20, 2, 0, FieldKind::Text, false});
    reading.add({22, 23, 2, 0, FieldKind::Long, false});
    // The logged value is 333 where the text holds 80, so a warning about 333 shows the checker
    // took the pass's value.
    reading.add({25, 27, 2, 333, FieldKind::Long, false});
    reading.finish(true);
    // The third argument is nullptr here as in checkBothWays; only the log stands for the train
    // text's values.
    const CheckResult result = checkSourceTexts(checkLineText({"line.txt", kLine}),
                                                {"train.txt", trainText}, nullptr, &reading);
    const std::vector<Diagnostic> found = named(result.warnings, kImplausibleValueWarning);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].message, "speed limit 333 km/h lies outside 0 to 300 km/h");
    EXPECT_EQ(found[0].location.line, 2);
    EXPECT_EQ(found[0].location.firstColumn, 14);
}

TEST(SourceCheck, NearestKeywordOnlyWithinASlip) {
    const std::vector<std::string_view> words = {"stazione", "segnale", "velocita"};
    // Case does not stop a match: "Stazone" still maps to "stazione".
    EXPECT_EQ(nearestKeyword("Stazone", words), "stazione");
    // A last byte beyond ASCII, where "velocita" has an "a", still counts as a near slip.
    EXPECT_EQ(nearestKeyword("velocit\xE0", words), "velocita");
    // A word with no keyword near enough gives an empty string, not the least distant keyword.
    EXPECT_EQ(nearestKeyword("binario", words), "");
}

}  // namespace
}  // namespace scenario
