// Reading the configuration asset's JSON: the engine's checked parse (path tracking, depth
// bound) against the JSON library's own.
#include "platform/engine/file_io.h"
#include "platform/engine/json_text.h"

#include <benchmark/benchmark.h>

namespace {

const std::string& ManagerText() {
    static const std::string text = engine::ReadAssetText("Manager.json").value_or("{}");
    return text;
}

void BM_JsonParseChecked(benchmark::State& state) {
    const std::string& text = ManagerText();
    for (auto _ : state) benchmark::DoNotOptimize(engine::ParseJsonText(text, "Manager.json"));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_JsonParseChecked);

void BM_JsonParseLibrary(benchmark::State& state) {
    const std::string& text = ManagerText();
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_JsonParseLibrary);

}  // namespace
