// CSV text: a table that reads writes a text that reads back as the same table.
#include "data/csv_table.h"
#include "fuzz/fuzz_support.h"
#include "platform/engine/log.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    const auto table = CSVTable::CreateTable("T", fuzz::Text(data, size));
    if (!table) return 0;
    const std::string content = table->GetContent();
    // A header of one empty cell without rows writes as empty text, which holds no table.
    if (content.empty()) return 0;
    const auto again = CSVTable::CreateTable("T", content);
    fuzz::Require(again != nullptr, "what a table writes reads back");
    fuzz::Require(again->size() == table->size(), "the same number of rows");
    fuzz::Require(again->GetContent() == content, "what a table writes reads back the same");
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetQuietStderr(true);
    return 0;
}
