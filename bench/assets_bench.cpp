// Resource store figures: making copies of a template, loading a folder of templates from disk
// (cold: nothing cached; warm: all cached) and an XML round trip of a long list.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/resource_store.h"
#include "engine/assets/template.h"
#include "engine/module.h"
#include "engine/reflect/module.h"
#include "engine/scene/world.h"
#include "engine/xml/xml_record.h"
#include "support/alloc_counter.h"

namespace {

// Element of the list in the XML benchmark; it mixes an integer, a float and a string, so each
// point converts three kinds of value.
struct Point {
    int number = 0;
    float weight = 0.0f;
    std::string name;
    static void Describe(engine::ClassBuilder<Point>& c) {
        c.Field("number", &Point::number);
        c.Field("weight", &Point::weight);
        c.Field("name", &Point::name);
    }
};

struct Track {
    std::string title;
    std::vector<Point> points;
    static void Describe(engine::ClassBuilder<Track>& c) {
        c.Field("title", &Track::title);
        c.Field("points", &Track::points);
    }
};

// The component the templates carry. Its fields cover a number, a string, a list and an object
// reference, so a copy has to allocate and resolve references as well as copy plain values.
class Piece : public engine::Component {
public:
    int count = 0;
    std::string label;
    std::vector<float> weights;
    engine::Ref<engine::SceneObject> anchor;
    static void Describe(engine::ClassBuilder<Piece>& c) {
        c.Base<engine::Component>();
        c.ComponentFactory();
        c.Field("count", &Piece::count);
        c.Field("label", &Piece::label);
        c.Field("weights", &Piece::weights);
        c.Field("anchor", &Piece::anchor);
    }
};

// The benchmark library may call a benchmark function several times while it settles the iteration
// count, so this has to bear being repeated.
void Register() {
    engine::RegisterEngineModule();
    engine::Module::Define("bench-assets").Add<Piece>("bench.Piece");
    engine::Template::UseModule("bench-assets");
}

// A root with `count - 1` objects below it, in rows of seven, each with a Piece pointing at the
// root's first child.
std::string TemplateText(int count) {
    std::string children;
    int made = 1;
    for (int row = 0; made < count; ++row) {
        std::string inner;
        // The row object itself takes one of the remaining places. For 50 objects, seven rows of 1
        // + 6 follow the root; for 10, the second row gets min(6, 10 - 8 - 1) = 1 leaf.
        int leaves = std::min(6, count - made - 1);
        for (int i = 0; i < leaves; ++i)
            inner +=
                std::string(i ? "," : "") + R"({"name": "L)" + std::to_string(i) +
                R"(", "position": [1, 2], "components": [{"class": "bench.Piece", "fields": {"count": 1, "label": "leaf", "weights": [1, 2, 3], "anchor": "R0"}}]})";
        made += leaves + 1;
        children += std::string(row ? "," : "") + R"({"name": "R)" + std::to_string(row) +
                    R"(", "components": [{"class": "bench.Piece", "fields": {"anchor": "."}}], "children": [)" + inner +
                    "]}";
    }
    return R"({"name": "Root", "components": [{"class": "bench.Piece"}], "children": [)" + children + "]}";
}

// Counts the object itself and everything below it, so a lone object gives 1.
int CountObjects(engine::Transform& t) {
    int n = 1;
    for (size_t i = 0; i < t.ChildCount(); ++i) n += CountObjects(t.Child(i));
    return n;
}

void BM_InstantiateTemplate50(benchmark::State& state) {
    Register();
    engine::World world;
    auto tpl = engine::Template::Parse(TemplateText(50), "bench.json");
    // This extra copy is made before timing starts, to learn the divisor for the figures per
    // object. The first clean-up in the loop removes it with the timed copy.
    int objects = CountObjects(tpl->Instantiate().GetTransform());
    uint64_t allocations = 0;
    for (auto _ : state) {
        // Read right before and after the copy, so allocations made by the clean-up are left out.
        uint64_t before = bench::AllocationCount();
        benchmark::DoNotOptimize(&tpl->Instantiate());
        allocations += bench::AllocationCount() - before;
        // Destroying the copy is not part of the figure, yet it has to happen in each pass, or the
        // world would grow with the iterations.
        state.PauseTiming();
        for (size_t i = 0; i < world.RootCount(); ++i) world.Destroy(world.Root(i));
        world.FlushDestroys();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * objects);
    state.counters["objects"] = objects;
    // The inverted rate is measured time divided by objects made: 1000 iterations of 50 objects in
    // 5 ms give 0.005 / 50000 s, which is 100 ns.
    state.counters["ns_per_object"] = benchmark::Counter(double(state.iterations()) * objects,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Average per copy, then per object: 150 allocations in each copy of 50 objects give 3.
    state.counters["allocs_per_object"] = double(allocations) / double(state.iterations()) / objects;
}
BENCHMARK(BM_InstantiateTemplate50);

// Keeps a folder of 100 equal templates on disk for the lifetime of one benchmark call. The
// process id in the name keeps runs at the same time apart.
struct Folder {
    std::filesystem::path root;
    Folder() {
        root = std::filesystem::temp_directory_path() / ("cc-bench-assets-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Many");
        std::string text = TemplateText(8);
        for (int i = 0; i < 100; ++i) std::ofstream(root / "Many" / ("T" + std::to_string(i) + ".json")) << text;
        engine::ResourceStore::Instance().AddRoot(root);
    }
    ~Folder() {
        // The store lets go of the folder before the files are deleted.
        engine::ResourceStore::Instance().ResetRoots();
        std::filesystem::remove_all(root);
    }
};

void BM_LoadFolderOf100Templates(benchmark::State& state) {
    Register();
    Folder folder;
    auto& store = engine::ResourceStore::Instance();
    const bool warm = state.range(0) != 0;
    // Fills the cache before timing, so the first timed pass is already a warm one.
    if (warm) store.LoadAll<engine::Template>("Many");
    for (auto _ : state) {
        // Runs inside the timed part, so the cold figure includes emptying the cache.
        if (!warm) store.ClearCache();
        auto all = store.LoadAll<engine::Template>("Many");
        if (all.size() != 100) state.SkipWithError("the folder did not load");
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 100);
    state.SetLabel(warm ? "warm" : "cold");
}
BENCHMARK(BM_LoadFolderOf100Templates)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Times writing and reading together. The check compares the number of points, not their values.
void BM_XmlRoundTrip1000(benchmark::State& state) {
    Track track{"long", {}};
    for (int i = 0; i < 1000; ++i) track.points.push_back({i, float(i) * 0.5f, "p" + std::to_string(i)});
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = engine::WriteXml(track);
        auto back = engine::ReadXml<Track>(text, "bench.xml");
        if (!back || back->points.size() != 1000) state.SkipWithError("the round trip lost points");
        bytes = text.size();
    }
    state.counters["document_bytes"] = double(bytes);
    state.SetItemsProcessed(int64_t(state.iterations()) * 1000);
}
// Shown in microseconds; one iteration covers all 1000 points.
BENCHMARK(BM_XmlRoundTrip1000)->Unit(benchmark::kMicrosecond);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
