/*
 * Measures what scene content costs: parsing its JSON, building objects from it, checking files,
 * instantiating a prefab and stepping a loaded scene. The content is generated, either as text in
 * memory or as files in the system's temporary directory. Benchmarks that load by name point
 * Resources at that directory first and reset the roots at the end, since the static setting would
 * outlast them. Allocations are summed over the iterations and reported as an average.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "counting_allocator.h"
#include "engine/core/core.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

// Holds a number, a vector and a reference to another object, so a build has to convert values and
// resolve a path besides creating objects.
class Crate : public Component {
    SUNNY_COMPONENT(Crate)
  public:
    int count = 0;
    Vec3 offset;
    Weak<SceneObject> neighbour;
};
// Registered during static initialisation, before a benchmark runs. The field names must match the
// keys that streetScene and prefabRoot write.
const auto kCrate = registerComponent<Crate>()
                        .field("count", &Crate::count)
                        .field("offset", &Crate::offset)
                        .field("neighbour", &Crate::neighbour);

// A street of `count` shops, each with two children, every shop pointing at the one before.
std::string streetScene(int count) {
    std::string text = R"({"objects": [{"name": "Street", "children": [)";
    for (int i = 0; i < count; ++i) {
        std::string name = "Shop" + std::to_string(i);
        // Shop 5 names "Street/Shop4"; shop 0 has none before it and names itself, so every
        // reference has a target.
        std::string before = "Street/Shop" + std::to_string(i > 0 ? i - 1 : 0);
        text +=
            (i ? "," : "") + std::string(R"({"name": ")") + name +
            R"(", "transform": {"position": [1, 0, 2]}, "components": [{"type": "Crate", "fields": {"count": 3,
                "offset": [0, 1, 0], "neighbour": ")" +
            before + R"("}}], "children": [{"name": "Door"}, {"name": "Sign"}]})";
    }
    return text + "]}]}";
}

// Rewrites both files on each call and returns their directory for use as a resource root. Each
// stream is a temporary that closes at the end of its statement, so the files are complete before
// a caller loads them.
std::string prefabRoot() {
    std::string dir = (std::filesystem::temp_directory_path() / "sunny_scene_bench").string();
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/Shop.prefab") << R"({"name": "Shop", "components": [{"type": "Crate", "fields":
        {"neighbour": "Door"}}], "children": [{"name": "Door"}, {"name": "Sign"}, {"name": "Awning"}]})";
    std::ofstream(dir + "/street.scene") << streetScene(50);
    return dir;
}

void BM_ParseSceneText(benchmark::State& state) {
    std::string text = streetScene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(parseJson(text, "street.scene", error));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseSceneText)->Arg(100)->Arg(1000);

void BM_BuildScene(benchmark::State& state) {
    std::string error;
    JsonValue document = *parseJson(streetScene(static_cast<int>(state.range(0))), "street.scene", error);
    Runtime runtime;
    long long allocations = 0;
    for (auto _ : state) {
        Scene& scene = runtime.createScene("Street");
        AllocationScope scope;
        benchmark::DoNotOptimize(buildScene(scene, document, "street.scene"));
        // Read before the teardown, so what destroyScene allocates is not counted.
        allocations += scope.count();
        state.PauseTiming();
        runtime.destroyScene(scene);
        state.ResumeTiming();
    }
    // The Street plus a shop, a door and a sign for each count: 100 shops make 301 objects.
    state.counters["objects"] = static_cast<double>(state.range(0) * 3 + 1);
    state.counters["allocs_per_build"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BuildScene)->Arg(100)->Arg(1000);

void BM_InstantiatePrefab(benchmark::State& state) {
    Resources::setRoots({prefabRoot()});
    Runtime runtime;
    SceneObject& parent = runtime.createObject("Parent");
    for (auto _ : state) {
        SceneObject* shop = instantiatePrefab("Shop", &parent.transform());
        state.PauseTiming();
        runtime.destroyNow(*shop);
        state.ResumeTiming();
    }
    Resources::resetRoots();
}
BENCHMARK(BM_InstantiatePrefab);

// The content check of a flat scene of `range(0)` root objects: built, then torn down, both
// linear in the number of roots.
void BM_CheckRootObjects(benchmark::State& state) {
    std::string file = (std::filesystem::temp_directory_path() / "sunny_scene_bench_roots.scene").string();
    {
        // The inner block closes the stream, so the whole text is written before the check opens
        // the file.
        std::ofstream out(file);
        out << R"({"objects": [)";
        for (int64_t i = 0; i < state.range(0); ++i)
            out << (i ? "," : "") << R"({"name": "o)" << i << R"("})";
        out << "]}";
    }
    for (auto _ : state) benchmark::DoNotOptimize(checkContentFiles({file}));
    state.SetComplexityN(state.range(0));
    std::filesystem::remove(file);
}
// A multiplier of 4 gives the sizes 10000, 16384, 65536 and 160000: the two ends and the powers of
// 4 between them.
BENCHMARK(BM_CheckRootObjects)
    ->RangeMultiplier(4)
    ->Range(10000, 160000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// Steady state with a scene manager and a loaded street: frames must not allocate.
void BM_IdleFrameWithSceneManager(benchmark::State& state) {
    Resources::setRoots({prefabRoot()});
    Runtime runtime;
    runtime.service<SceneManager>().loadSingle("street");
    // Keeps the work of the first frames after the load request out of the count.
    runtime.stepFrames(3);
    long long allocations = 0;
    for (auto _ : state) {
        AllocationScope scope;
        runtime.step(Runtime::kFixedFrameDelta);
        allocations += scope.count();
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    Resources::resetRoots();
}
BENCHMARK(BM_IdleFrameWithSceneManager);

}  // namespace
