/*
 * Checks that the analytics sink writes one JSON object per line and appends to what the file
 * already holds. Each test builds sinks on a file in its own temporary folder, then reads the file
 * back as lines. Together they cover flushing, escaping, invalid text and a file whose last line
 * was cut off.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/analytics/analytics_sink.h"

namespace {

// getline also returns a last line with no newline, so a torn tail counts as a line. A file that
// can't be opened gives an empty list.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(AnalyticsSink, AppendsOneFlushedJsonLinePerCall) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("herocity_analytics_sink_test_" + std::to_string(::getpid()));
    // The sink appends, so lines left by an earlier run would upset the counts.
    std::filesystem::remove_all(dir);
    // The "sub" folder does not exist yet; the sink has to create it.
    const auto file = dir / "sub" / "analytics.jsonl";
    {
        engine::AnalyticsSink sink(file);
        sink.Event("视频统计", 1, {{"本次请求高价视频", "0"}});
        sink.Start("app", "GooglePlay");
        // Flushed at once: readable while the sink is still open.
        EXPECT_EQ(ReadLines(file).size(), 2u);
        sink.PageBegin("主页面");
        sink.PageEnd("主页面");
    }
    // A second sink on the same file must keep the first four lines. The newline inside the value
    // must be written escaped, or the file would have six lines instead of five.
    engine::AnalyticsSink(file).Event("bad\xff", 2, {{"k", "v\n\"q\""}});

    const std::vector<std::string> lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0],
              R"({"kind":"event","name":"视频统计","count":1,"params":{"本次请求高价视频":"0"}})");
    EXPECT_EQ(lines[1],
              R"({"kind":"start","name":"app","count":0,"params":{"channel":"GooglePlay"}})");
    EXPECT_EQ(lines[2], R"({"kind":"page_begin","name":"主页面","count":0,"params":{}})");
    EXPECT_EQ(lines[3], R"({"kind":"page_end","name":"主页面","count":0,"params":{}})");
    const auto last = nlohmann::json::parse(lines[4]);
    // The byte 0xFF is never valid in UTF-8, so it is stored as the replacement character U+FFFD
    // and the line still parses.
    EXPECT_EQ(last["name"], "bad\uFFFD");
    EXPECT_EQ(last["params"]["k"], "v\n\"q\"");
    std::filesystem::remove_all(dir);
}

// A crash can cut the line being written; the next run's first line must still read whole.
TEST(AnalyticsSink, ARunAfterATornLineStartsOnANewLine) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("herocity_analytics_torn_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto file = dir / "analytics.jsonl";
    std::ofstream(file, std::ios::binary) << "{\"kind\":\"event\"}\n{\"kind\":\"ev";
    engine::AnalyticsSink(file).PageBegin("主页面");
    engine::AnalyticsSink(file).PageEnd("主页面");

    const std::vector<std::string> lines = ReadLines(file);
    // Two old lines and two new ones. The second sink finds a complete last line, so it must not
    // add an empty one, which would make five.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], R"({"kind":"ev)");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["kind"], "page_begin");
    EXPECT_EQ(nlohmann::json::parse(lines[3])["kind"], "page_end");
    std::filesystem::remove_all(dir);
}

}  // namespace
