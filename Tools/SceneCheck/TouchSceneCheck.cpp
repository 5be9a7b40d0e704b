/*
 * Runs a scene in the headless player with a scripted set of touches and checks the log lines it
 * prints against those its Scene.json expects. RunTouchSceneCheck drives the steps in order: read
 * the test, write the touches to a script file, run the program on it, pick out the prefixed
 * lines, save them and compare. The other functions hold no shared state; a TouchSceneTest and
 * plain line vectors carry the data between them. The result is passed, failed or skipped, with
 * the reason for each outcome decided here printed under the scene's name.
 */
#include "Tools/SceneCheck/TouchSceneCheck.h"

#include "Tools/SceneCheck/SceneCheck.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

bool ReadTouchSceneTest(const std::string& sceneFile, TouchSceneTest& test, std::string& why)
{
    std::ifstream in(sceneFile, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    // Reading through the buffer iterators leaves the stream's state alone, so a false stream here
    // means the file did not open. Its empty text fails to parse too, which is why the message
    // looks at the stream first.
    if (!in || document.HasParseError()) {
        why = sceneFile + ": " +
              (in ? std::string(rapidjson::GetParseError_En(document.GetParseError())) : "can't be read");
        return false;
    }
    if (!document.IsObject() || !document.HasMember("test") || !document["test"].IsObject()) {
        why = sceneFile + ": no test object";
        return false;
    }
    const rapidjson::Value& scene = document["test"];
    if (!scene.HasMember("touches") || !scene["touches"].IsArray()) {
        why = sceneFile + ": test.touches is not an array";
        return false;
    }
    // An empty prefix is refused because SceneLogLines picks no lines for one, so expected lines
    // could never be matched.
    if (!scene.HasMember("logPrefix") || !scene["logPrefix"].IsString() || scene["logPrefix"].GetStringLength() == 0) {
        why = sceneFile + ": test.logPrefix is not a string of some length";
        return false;
    }
    if (!scene.HasMember("log") || !scene["log"].IsArray()) {
        why = sceneFile + ": test.log is not an array";
        return false;
    }
    // The array is written out again as JSON text of its own, ready to be a script file. Its
    // entries are not looked at here.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    scene["touches"].Accept(writer);
    test.touches.assign(buffer.GetString(), buffer.GetSize());
    test.logPrefix = scene["logPrefix"].GetString();
    // Clearing first also makes the log's size the index of the entry being read: with two lines
    // kept, a bad third is reported as test.log[2]. On such a failure the test stays partly
    // filled.
    test.log.clear();
    for (const rapidjson::Value& line : scene["log"].GetArray()) {
        if (!line.IsString()) {
            why = sceneFile + ": test.log[" + std::to_string(test.log.size()) + "] is not a string";
            return false;
        }
        std::string value(line.GetString(), line.GetStringLength());
        if (value.compare(0, test.logPrefix.size(), test.logPrefix) != 0) {
            why = sceneFile + ": test.log[" + std::to_string(test.log.size()) + "] does not begin with \"" +
                  test.logPrefix + "\"";
            return false;
        }
        test.log.push_back(std::move(value));
    }
    return true;
}

std::vector<std::string> SceneLogLines(const std::string& output, const std::string& prefix)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        std::string line = output.substr(start, end - start);
        // A line ended by CR LF would otherwise keep its CR and differ from the expected text.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!prefix.empty() && line.compare(0, prefix.size(), prefix) == 0)
            lines.push_back(std::move(line));
        // After a last line without a line end this is one past the size, which ends the loop:
        // "a\nb" gives starts 0, 2 and 4.
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> CompareSceneLog(const std::vector<std::string>& expected,
                                         const std::vector<std::string>& actual)
{
    std::vector<std::string> failures;
    size_t i = 0;
    while (i < expected.size() && i < actual.size() && expected[i] == actual[i])
        ++i;
    if (i == expected.size() && i == actual.size())
        return failures;
    failures.push_back("line " + std::to_string(i + 1) + " differs: expected \"" +
                       (i < expected.size() ? expected[i] : std::string("(no more lines)")) + "\", got \"" +
                       (i < actual.size() ? actual[i] : std::string("(no more lines)")) + "\"");
    if (expected.size() != actual.size()) {
        failures.push_back(std::to_string(expected.size()) + " lines expected, " + std::to_string(actual.size()) +
                           " printed");
    }
    return failures;
}

int RunTouchSceneCheck(const SceneCheckOptions& options)
{
    TouchSceneTest test;
    std::string why;
    if (!ReadTouchSceneTest(options.touches, test, why)) {
        std::printf("%s: %s\n", options.name.c_str(), why.c_str());
        return kSceneCheckFailed;
    }
    std::error_code error;
    std::filesystem::create_directories(options.output, error);
    const std::filesystem::path output(options.output);
    const std::string script = (output / "Touches.json").string();
    const std::string actualPath = (output / "Actual.log").string();
    {
        // The block closes the script, flushing it to disk, before the player opens it. A failure
        // to make the folder is reported here as well.
        std::ofstream file(script, std::ios::binary | std::ios::trunc);
        file << test.touches;
        if (error || !file) {
            std::printf("%s: can't write the touch script %s\n", options.name.c_str(), script.c_str());
            return kSceneCheckFailed;
        }
    }
    std::string printed;
    if (!RunSceneProgram(options, options.frames, "", "", 120, {"--input", script}, &printed))
        return kSceneCheckFailed;
    const std::vector<std::string> actual = SceneLogLines(printed, test.logPrefix);
    {
        // Saved before the verdict, since both the skipped and the failed message point to this
        // file.
        std::ofstream file(actualPath, std::ios::binary | std::ios::trunc);
        for (const std::string& line : actual)
            file << line << '\n';
    }
    // The log array must exist but may be empty; the scene still runs, so its printed lines can be
    // looked at.
    if (test.log.empty()) {
        std::printf("%s: skipped, no expected lines yet; the run printed %zu (%s)\n", options.name.c_str(),
                    actual.size(), actualPath.c_str());
        return kSceneCheckSkipped;
    }
    const std::vector<std::string> failures = CompareSceneLog(test.log, actual);
    for (const std::string& line : failures)
        std::printf("%s: %s\n", options.name.c_str(), line.c_str());
    if (!failures.empty()) {
        std::printf("%s: the run's lines are not the expected ones (they are in %s)\n", options.name.c_str(),
                    actualPath.c_str());
        return kSceneCheckFailed;
    }
    std::printf("%s: the run printed the %zu expected lines in order\n", options.name.c_str(), actual.size());
    return kSceneCheckPassed;
}
