/*
 * Compares what a scene logs across several runs and then with a stored reference.
 * RunLogSceneCheck reads the expectations, runs the program once per entry in its run list,
 * filters each output through SceneLogLines and compares the result with the first run's record.
 * Only when the runs agree and logged something is that record written as the reference or
 * compared with it. FirstLogDifference serves both comparisons, and its empty result means equal.
 */
#include "Tools/SceneCheck/LogSceneCheck.h"

#include "Tools/SceneCheck/SceneCheck.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// The flag is taken right after opening, so it says whether the file could be opened, not whether
// it holds anything. An empty file gives ok with an empty string; a file that didn't open gives an
// empty string and false.
std::string ReadWholeFile(const std::string& path, bool& ok)
{
    std::ifstream in(path, std::ios::binary);
    ok = bool(in);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces what the file held. Binary mode keeps each line end a single '\n' on every platform,
// and SceneLogLines reads the same lines back.
bool WriteLines(const std::string& path, const std::vector<std::string>& lines)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines)
        out << line << '\n';
    return bool(out);
}

}  // namespace

// Keys left out keep the caller's defaults. Given workers replace the default list, while
// arguments are appended, so expectations should be a fresh object.
bool ReadLogExpectations(const std::string& sceneFile, LogExpectations& expectations, std::string& why)
{
    bool readable = false;
    const std::string text = ReadWholeFile(sceneFile, readable);
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (!readable || document.HasParseError()) {
        why = sceneFile + ": " +
              (readable ? std::string(rapidjson::GetParseError_En(document.GetParseError())) : "can't be read");
        return false;
    }
    if (!document.IsObject() || !document.HasMember("test") || !document["test"].IsObject() ||
        !document["test"].HasMember("log") || !document["test"]["log"].IsObject()) {
        why = sceneFile + ": no test.log object";
        return false;
    }
    const rapidjson::Value& log = document["test"]["log"];
    if (log.HasMember("prefix")) {
        // Every line begins with an empty prefix, so allowing one would make the program's whole
        // output the record.
        if (!log["prefix"].IsString() || log["prefix"].GetStringLength() == 0) {
            why = sceneFile + ": test.log: 'prefix' must be a string that is not empty";
            return false;
        }
        expectations.prefix = log["prefix"].GetString();
    }
    if (log.HasMember("workers")) {
        // An empty list is refused because RunLogSceneCheck takes the first worker count without
        // looking.
        if (!log["workers"].IsArray() || log["workers"].Empty()) {
            why = sceneFile + ": test.log: 'workers' must be an array of worker counts";
            return false;
        }
        expectations.workers.clear();
        for (const rapidjson::Value& count : log["workers"].GetArray()) {
            if (!count.IsInt() || count.GetInt() < 0 || count.GetInt() > 128) {
                why = sceneFile + ": test.log: each worker count must be a whole number from 0 to 128";
                return false;
            }
            expectations.workers.push_back(count.GetInt());
        }
    }
    if (log.HasMember("arguments")) {
        const rapidjson::Value& arguments = log["arguments"];
        // The loop ends at the first entry that isn't a string. When the value isn't an array the
        // flag starts false, so Size() is never asked of another type.
        bool strings = arguments.IsArray();
        for (rapidjson::SizeType i = 0; strings && i < arguments.Size(); ++i)
            strings = arguments[i].IsString();
        if (!strings) {
            why = sceneFile + ": test.log: 'arguments' must be an array of strings";
            return false;
        }
        for (const rapidjson::Value& argument : arguments.GetArray())
            expectations.arguments.emplace_back(argument.GetString(), argument.GetStringLength());
    }
    if (log.HasMember("touches")) {
        if (!log["touches"].IsArray()) {
            why = sceneFile + ": test.log: 'touches' must be an array of timed touches";
            return false;
        }
        // The touches are turned back into JSON text, which RunLogSceneCheck writes to a file. An
        // empty array becomes "[]", which isn't an empty string, so a script is still written and
        // passed on; only a missing key means no script.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        log["touches"].Accept(writer);
        expectations.touches.assign(buffer.GetString(), buffer.GetSize());
    }
    return true;
}

std::vector<std::string> SceneLogLines(const std::string& output, const std::string& prefix)
{
    std::vector<std::string> lines;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line)) {
        // Binary reads and some programs leave the '\r' of a Windows line end in place. Without
        // removing it, lines that look the same would compare as different.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The prefix must stand at the very start: with "[scene] ", the line "[scene] hit" is kept
        // and " [scene] hit" is dropped. A line shorter than the prefix simply doesn't match.
        if (line.compare(0, prefix.size(), prefix) == 0)
            lines.push_back(line);
    }
    return lines;
}

std::string FirstLogDifference(const std::vector<std::string>& expected, const std::vector<std::string>& actual)
{
    const size_t count = std::max(expected.size(), actual.size());
    for (size_t i = 0; i < count; ++i) {
        // Real lines are put in quotes, so a logged line reading "the end of the record" can't be
        // taken for the marker of a missing one.
        const std::string want = i < expected.size() ? "\"" + expected[i] + "\"" : "the end of the record";
        const std::string got = i < actual.size() ? "\"" + actual[i] + "\"" : "the end of the record";
        if (want != got)
            return "line " + std::to_string(i + 1) + ": expected " + want + ", got " + got;
    }
    return std::string();
}

int RunLogSceneCheck(const SceneCheckOptions& options)
{
    LogExpectations expectations;
    std::string why;
    if (!ReadLogExpectations(options.log, expectations, why)) {
        std::printf("%s: %s\n", options.name.c_str(), why.c_str());
        return kSceneCheckFailed;
    }
    std::error_code error;
    std::filesystem::create_directories(options.output, error);
    const std::filesystem::path output(options.output);
    // The first worker count twice (a run repeats itself), then every other one (the workers change nothing).
    std::vector<int> runs = {expectations.workers.front()};
    // Worker counts {0, 4} give the runs {0, 0, 4}, and the default {0} gives {0, 0}, so there is
    // always a second run to compare.
    runs.insert(runs.end(), expectations.workers.begin(), expectations.workers.end());
    // The touches, when the scene has any, go to a script every run plays (the player checks it).
    std::vector<std::string> input;
    if (!expectations.touches.empty()) {
        const std::string script = (output / "Touches.json").string();
        // The stream closes at the end of this block, so the script is complete on disk before the
        // first run is started with it.
        std::ofstream file(script, std::ios::binary | std::ios::trunc);
        file << expectations.touches;
        if (!file) {
            std::printf("%s: can't write the touch script %s\n", options.name.c_str(), script.c_str());
            return kSceneCheckFailed;
        }
        input = {"--input", script};
    }
    std::vector<std::string> first;
    for (size_t run = 0; run < runs.size(); ++run) {
        std::string printed;
        std::vector<std::string> arguments = {"--workers", std::to_string(runs[run])};
        arguments.insert(arguments.end(), input.begin(), input.end());
        arguments.insert(arguments.end(), expectations.arguments.begin(), expectations.arguments.end());
        if (!RunSceneProgramWith(options, options.frames, arguments, 180, &printed))
            return kSceneCheckFailed;
        const std::vector<std::string> record = SceneLogLines(printed, expectations.prefix);
        const std::string actualPath = (output / ("Actual-" + std::to_string(run + 1) + ".log")).string();
        // Written before the comparison, so the record of a run that differs is there to look at.
        // Files are numbered from 1, like the runs in the messages.
        WriteLines(actualPath, record);
        if (run == 0) {
            first = record;
            continue;
        }
        const std::string difference = FirstLogDifference(first, record);
        if (!difference.empty()) {
            std::printf("%s: run %zu (%d workers) differs from run 1 (%d workers), %s\n", options.name.c_str(), run + 1,
                        runs[run], runs[0], difference.c_str());
            return kSceneCheckFailed;
        }
    }
    // Runs that log nothing agree with each other. Testing this before the reference is written
    // keeps an empty record from becoming one.
    if (first.empty()) {
        std::printf("%s: the runs logged no line beginning with \"%s\"\n", options.name.c_str(),
                    expectations.prefix.c_str());
        return kSceneCheckFailed;
    }
    // This point is reached only when all the runs gave the same record, so one that varies
    // between runs never replaces the reference.
    if (WritingSceneReferences()) {
        if (!WriteLines(options.reference, first)) {
            std::printf("%s: can't write the reference %s\n", options.name.c_str(), options.reference.c_str());
            return kSceneCheckFailed;
        }
        std::printf("%s: wrote the reference %s (%zu lines): read it before committing it\n", options.name.c_str(),
                    options.reference.c_str(), first.size());
        return kSceneCheckPassed;
    }
    bool readable = false;
    const std::string reference = ReadWholeFile(options.reference, readable);
    // A reference that can't be opened gives skipped rather than failed, and the message names the
    // first run's record.
    if (!readable) {
        std::printf("%s: no reference %s; the record is %s\n", options.name.c_str(), options.reference.c_str(),
                    (output / "Actual-1.log").string().c_str());
        return kSceneCheckSkipped;
    }
    // The reference passes through the same filter as the output, so Windows line ends in it don't
    // matter and lines without the prefix are ignored.
    const std::string difference = FirstLogDifference(SceneLogLines(reference, expectations.prefix), first);
    if (!difference.empty()) {
        std::printf("%s: the record differs from %s, %s (the record: %s)\n", options.name.c_str(),
                    options.reference.c_str(), difference.c_str(), (output / "Actual-1.log").string().c_str());
        return kSceneCheckFailed;
    }
    std::printf("%s: the record matches the reference (%zu lines, %zu runs)\n", options.name.c_str(), first.size(),
                runs.size());
    return kSceneCheckPassed;
}
