// The trace: one JSON object a line with the frame, the time and the kind, written as it happens.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/trace/trace.h"
#include "engine/log/log.h"
#include "engine/time/time.h"

namespace {

// Opens a trace file for each test, sets off events directly or through the log and the time
// scale, and reads the file back while the trace is still open. Lines parses what has reached the
// disk so far, so the tests also depend on each event being flushed when it is written. Trace, log
// and time are static, which is why they are put into a known state before each test and restored
// after it. The last tests cover a closed trace, a path that cannot be opened and a device that
// refuses writes.
class TraceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::Log::SetEnabled(true);
        engine::Log::SetEchoToStderr(false);
        // The test's name goes into the path, so tests running side by side do not write to the
        // same file.
        path = std::string(CC_BINARY_DIR) + "/trace_test_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl";
        ASSERT_TRUE(engine::Trace::Open(path));
    }
    void TearDown() override {
        // Closed first, so that restoring the log and the time cannot add lines to the file.
        engine::Trace::Close();
        engine::Log::SetEnabled(true);
        engine::Time::Reset();
    }
    // Every line of the file so far; each must be one JSON object.
    std::vector<nlohmann::json> Lines() {
        // A new stream for each call reads from the first line again. A broken line makes parse
        // throw, which fails the test.
        std::ifstream in(path);
        std::vector<nlohmann::json> out;
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::string path;
};

TEST_F(TraceTest, LinesCarryFrameTimeAndKindFirst) {
    engine::Trace::Write("start", {{"seed", 5}});
    engine::Time::BeginFrame(0.5);
    engine::Time::BeginFrame(1.0);
    engine::Trace::Write("quit", {{"reason", "end"}});
    auto lines = Lines();  // flushed as it happens: readable before Close
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (nlohmann::json{{"f", 0}, {"t", 0.0}, {"ev", "start"}, {"seed", 5}}));
    EXPECT_EQ(lines[1]["f"], 2);
    // Both frames are 0.5 long by the clock but count as 1/3 each under the default cap, so t is
    // 2/3 and not 1.
    EXPECT_NEAR(lines[1]["t"].get<double>(), 2.0 / 3.0, 1e-6) << "t is capped unscaled time";
    EXPECT_EQ(lines[1]["ev"], "quit");
    // The order of the keys has to be checked on the raw text, because nlohmann::json sorts an
    // object's keys when it parses. Searching backwards from position 0 can match at the start
    // only, so a result of 0 means the line begins with this prefix.
    std::ifstream in(path);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first.rfind(R"({"f":0,"t":0.0,"ev":"start")", 0), 0u) << first;
}

TEST_F(TraceTest, LogCallsAreTracedAlsoWhileTheLogIsOff) {
    engine::Log::Warning("careful");
    engine::Log::SetEnabled(false);
    // Switching the log off does not keep the call out of the trace; the line is written with
    // "shown" false. An exception is traced at level "error".
    engine::Log::Exception(std::runtime_error("silenced"));
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["ev"], "log");
    EXPECT_EQ(lines[0]["level"], "warning");
    EXPECT_EQ(lines[0]["text"], "careful");
    EXPECT_EQ(lines[0]["shown"], true);
    EXPECT_EQ(lines[1]["level"], "error");
    EXPECT_EQ(lines[1]["shown"], false);
}

TEST_F(TraceTest, TimeScaleWritesAreTraced) {
    // The setter writes the event itself, without a frame having to begin.
    engine::Time::SetTimeScale(-2.0f);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["ev"], "timescale");
    EXPECT_EQ(lines[0]["value"], 0.0) << "the value in force is written";
}

TEST_F(TraceTest, InvalidUtf8IsReplacedNotThrown) {
    // The byte 0xff cannot occur in UTF-8, and the JSON library's default is to throw on it when
    // writing. The space after it matters in the source as well: without it the "b" would be read
    // as another hex digit.
    engine::Trace::Write("log", {{"text", std::string("bad \xff byte")}});
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    // These three bytes are U+FFFD, the replacement character, in UTF-8.
    EXPECT_EQ(lines[0]["text"], "bad \xEF\xBF\xBD byte");
}

TEST_F(TraceTest, ClosedTraceWritesNothingAndBadPathStaysClosed) {
    engine::Trace::Close();
    EXPECT_FALSE(engine::Trace::Enabled());
    // Writing to a closed trace is a quiet no-op, so callers need not check Enabled first.
    engine::Trace::Write("start", {});
    EXPECT_TRUE(Lines().empty());
    EXPECT_FALSE(engine::Trace::Open("/nonexistent-dir/trace.jsonl"));
    EXPECT_FALSE(engine::Trace::Enabled());
}

TEST_F(TraceTest, AWriteThatFailsEndsTheTraceAndIsReported) {
    engine::Trace::Close();
    // On Linux this device accepts the open and answers each write with "no space left", so the
    // error can only show up in Write.
    ASSERT_TRUE(engine::Trace::Open("/dev/full")) << "the device opens; its writes fail";
    EXPECT_TRUE(engine::Trace::Error().empty());
    engine::Trace::Write("start", {{"seed", 1}});
    EXPECT_FALSE(engine::Trace::Enabled()) << "no more events are built for a trace that cannot be written";
    EXPECT_NE(engine::Trace::Error().find("'/dev/full'"), std::string::npos) << engine::Trace::Error();
    // The failed write has already switched the trace off, but Close still returns false, so a
    // caller that checks only there learns of the loss.
    EXPECT_FALSE(engine::Trace::Close()) << "closing reports the lost lines";
    ASSERT_TRUE(engine::Trace::Open(path));
    EXPECT_TRUE(engine::Trace::Error().empty()) << "a new trace starts clean";
}

}  // namespace
