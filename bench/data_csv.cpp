// Reading CSV tables: one very wide row, and many short rows under a wide header.
#include "data/csv_table.h"
#include "platform/engine/log.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The header gives the full column count, while each row holds its index followed by cellsPerRow -
// 1 cells of "v", with no newline at the end. WideText(3, 1, 3) gives "id,c1,c2", then "0,v,v";
// with cellsPerRow 1 a row is just its number.
std::string WideText(int columns, int rows, int cellsPerRow) {
    std::string text = "id";
    for (int j = 1; j < columns; ++j) text += ",c" + std::to_string(j);
    for (int i = 0; i < rows; ++i) {
        text += "\n" + std::to_string(i);
        for (int j = 1; j < cellsPerRow; ++j) text += ",v";
    }
    return text;
}

void BM_CsvLoadOneWideRow(benchmark::State& state) {
    const int columns = static_cast<int>(state.range(0));
    const std::string text = WideText(columns, 1, columns);
    for (auto _ : state) benchmark::DoNotOptimize(CSVTable::CreateTable("T", text));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CsvLoadOneWideRow)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CsvLoadShortRowsUnderAWideHeader(benchmark::State& state) {
    // 2,000 rows of one cell under 20,000 columns: work done per header column for each row would
    // run to 40 million steps, against 2,000 cells really present.
    const std::string text = WideText(20000, 2000, 1);
    for (auto _ : state) benchmark::DoNotOptimize(CSVTable::CreateTable("T", text));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CsvLoadShortRowsUnderAWideHeader)->Unit(benchmark::kMillisecond);

}  // namespace
