// The authored templates that tools/make_content.py writes: the committed files must be exactly
// what the tool writes (nobody edits them by hand), and every level must leave each capture time
// to finish — a girl pulled into a cabinet has to arrive before her capture animation puts her
// back on her path, or the catch is silently dropped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

const fs::path kSource = CC_SOURCE_DIR;
const fs::path kResources = kSource / "assets" / "Resources";

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Comments in a template are skipped, and malformed text throws, so a broken file fails the test
// instead of giving an empty document.
Json ReadTemplate(const fs::path& file) { return Json::parse(ReadFile(file), nullptr, true, true); }

// Follows `path` one name at a time, split at '/', and returns nullptr as soon as a step has no
// match. An empty path gives `node` itself, and among siblings of the same name the last one wins.
// The children looked at must have a "name" key, since a const lookup does not add one. The
// pointer points into `node`, which must outlive it.
const Json* Child(const Json& node, const std::string& path) {
    const Json* at = &node;
    std::stringstream parts(path);
    for (std::string name; std::getline(parts, name, '/');) {
        const Json* next = nullptr;
        if (at->contains("children"))
            for (const Json& c : (*at)["children"])
                if (c["name"] == name) next = &c;
        if (!next) return nullptr;
        at = next;
    }
    return at;
}

// Gives the first component of that class, or nullptr. The node must have a "components" key, and
// the result lives only as long as `node`.
const Json* Component(const Json& node, const std::string& cls) {
    for (const Json& c : node["components"])
        if (c["class"] == cls) return &c;
    return nullptr;
}

struct Point {
    double x = 0, y = 0;
};

// A node without a "position" counts as being at 0, 0.
Point PositionOf(const Json& node) {
    const Json p = node.value("position", Json::array({0, 0}));
    return {p[0].get<double>(), p[1].get<double>()};
}

// A clip's playing time: its length, or its last key or event when the length is 0.
double ClipDuration(const Json& clip) {
    // For example, a clip of length 0 with keys at 0 and 0.3 and an event at 0.5 lasts 0.5. Kinds
    // of track the clip does not have count as empty lists.
    double length = clip.value("length", 0.0);
    if (length > 0) return length;
    for (const char* tracks : {"spriteFrames", "localPosition", "localScale", "active"})
        for (const Json& track : clip.value(tracks, Json::array()))
            for (const Json& key : track["keys"]) length = std::max(length, key["time"].get<double>());
    for (const Json& event : clip.value("events", Json::array()))
        length = std::max(length, event["time"].get<double>());
    return length;
}

std::vector<fs::path> FilesUnder(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // Directory iteration has no fixed order; sorting makes failures come out in the same order on
    // each run.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(Content, CommittedTemplatesAreWhatTheGeneratorWrites) {
    // The process id keeps test programs running at the same time apart, and clearing the folder
    // first drops what an earlier process with the same id may have left.
    const fs::path out = fs::temp_directory_path() / ("cc_content_" + std::to_string(getpid()));
    fs::remove_all(out);
    fs::create_directories(out / "Resources");
    fs::create_directories(out / "Scenes");
    // The tool is given a copy of the committed scene beside its output folder. Comparing that
    // copy with the committed file after the run shows whether the run changed it.
    fs::copy_file(kSource / "assets" / "Scenes" / "Start.json", out / "Scenes" / "Start.json");

    const std::string command = "python3 '" + (kSource / "tools" / "make_content.py").string() + "' --out '" +
                                (out / "Resources").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    std::vector<fs::path> written = FilesUnder(out / "Resources");
    // Without this, a tool that wrote nothing would pass, because the loop below would have
    // nothing to compare.
    ASSERT_FALSE(written.empty());
    // The comparison starts from what the tool wrote, so Resources may also hold files the tool
    // does not make. A written file that was never committed reads as empty text and so differs.
    for (const fs::path& file : written) {
        const fs::path committed = kResources / fs::relative(file, out / "Resources");
        EXPECT_EQ(ReadFile(file), ReadFile(committed)) << committed << " is not what tools/make_content.py writes";
    }
    EXPECT_EQ(ReadFile(out / "Scenes" / "Start.json"), ReadFile(kSource / "assets" / "Scenes" / "Start.json"))
        << "assets/Scenes/Start.json: the advertising front is not what tools/make_content.py writes";
    fs::remove_all(out);
}

// First finds the shortest "Captured" clip over the girls, then walks each path of each level past
// each cabinet and checks that the longest possible pull still ends before that clip does. A
// change to the reach or pull speed in the game needs the same change in the constants here.
TEST(Content, EveryCaptureOutlastsThePullAndPathsStayOnTheBackground) {
    constexpr double kReach = 2.0;      // a girl is caught within this horizontal distance
    constexpr double kPullSpeed = 5.0;  // units a second toward the cabinet
    constexpr double kSlack = 0.1;      // a frame or two of the fixed step

    // Starts far above a real clip's length, so the first girl's clip replaces it.
    double shortestCapture = 1e9;
    for (const fs::path& file : FilesUnder(kResources / "Girls")) {
        const Json girl = ReadTemplate(file);
        const Json* animator = Component(girl, "engine.Animator");
        ASSERT_NE(animator, nullptr) << file;
        const Json* captured = nullptr;
        for (const Json& state : (*animator)["fields"]["states"])
            if (state["name"] == "Captured") captured = &state;
        ASSERT_NE(captured, nullptr) << file << ": no state \"Captured\"";
        const Json& clip = (*captured)["clip"];
        bool revives = false;
        for (const Json& event : clip.value("events", Json::array())) revives |= event["function"] == "Revive";
        EXPECT_TRUE(revives) << file << ": the capture never calls Revive";
        // The levels are checked against the shortest clip of all, so the result does not depend
        // on which girls a level uses.
        shortestCapture = std::min(shortestCapture, ClipDuration(clip));
    }

    // The search stays inside the opening svg tag, and the white space before `width` keeps an
    // attribute such as stroke-width from matching. The value must be a plain number in double
    // quotes.
    const std::regex svgWidth("<svg[^>]*\\swidth=\"([0-9.]+)\"");
    for (const fs::path& file : FilesUnder(kResources / "Levels")) {
        SCOPED_TRACE(file.string());
        const Json level = ReadTemplate(file);
        const Json& fields = (*Component(level, "Level"))["fields"];
        // The level's own component names its two root nodes by path, which Child follows from the
        // level's top node.
        const Json* boxRoot = Child(level, fields["_boxRoot"].get<std::string>());
        const Json* posRoot = Child(level, fields["_posRoot"].get<std::string>());
        const Json* background = Child(level, "Background");
        ASSERT_TRUE(boxRoot && posRoot && background);

        const std::string sprite = (*Component(*background, "engine.SpriteRenderer"))["fields"]["sprite"];
        std::smatch width;
        const std::string svg = ReadFile(kResources / (sprite + ".svg"));
        ASSERT_TRUE(std::regex_search(svg, width, svgWidth)) << sprite;
        // A picture 1920 pixels wide gives 1920 / 100 / 2 = 9.6 units each side of the centre, so
        // points may go out to 8.6 and cabinets to 8.3.
        const double halfWidth = std::stod(width[1]) / 100.0 / 2.0;  // 100 pixels a unit, centred

        std::vector<Point> cabinets, points;
        // The children's positions are taken as they stand, without adding their root's, so both
        // roots are taken to sit at the level's origin.
        for (const Json& c : boxRoot->value("children", Json::array())) cabinets.push_back(PositionOf(c));
        for (const Json& p : posRoot->value("children", Json::array())) points.push_back(PositionOf(p));
        for (const Point& p : points) EXPECT_LE(std::abs(p.x), halfWidth - 1.0) << "a target point off the background";
        for (const Point& c : cabinets) EXPECT_LE(std::abs(c.x), halfWidth - 1.3) << "a cabinet off the background";

        // Points come in pairs, the two ends of one path: 0 and 1 are path 0, 2 and 3 are path 1.
        // A last point without a partner forms no path.
        for (const Point& cabinet : cabinets)
            for (size_t i = 0; i + 1 < points.size(); i += 2) {
                // Stays 0 when the path never comes within reach of this cabinet, and the check
                // then only asks that the capture outlast the slack.
                double longest = 0;
                // Samples 401 places, both ends included, along the straight line between the two
                // points.
                for (int step = 0; step <= 400; ++step) {
                    const double t = step / 400.0;
                    const Point at{points[i].x + (points[i + 1].x - points[i].x) * t,
                                   points[i].y + (points[i + 1].y - points[i].y) * t};
                    // Only the horizontal distance decides whether she can be caught, but the pull
                    // covers the straight distance. At 1.5 across and 2 up she is in reach and has
                    // 2.5 units to go.
                    if (std::abs(at.x - cabinet.x) < kReach)
                        longest = std::max(longest, std::hypot(at.x - cabinet.x, at.y - cabinet.y));
                }
                // Those 2.5 units take 2.5 / 5 = 0.5 s, so with the slack the shortest capture
                // must last more than 0.6 s.
                EXPECT_LT(longest / kPullSpeed + kSlack, shortestCapture)
                    << "a girl on path " << i / 2 << " caught at the cabinet at x " << cabinet.x
                    << " would be put back before she arrives";
            }
    }
}

}  // namespace
