// The prefs file: a file that is not a store is kept aside byte for byte and never replaced;
// the values that are kept read back the same after a store.
#include "fuzz/fuzz_support.h"
#include "platform/engine/file_io.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"

#include <nlohmann/json.hpp>

#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    const std::string text(fuzz::Text(data, size));
    fuzz::ClearScratch();
    const std::filesystem::path file = fuzz::ScratchDir() / "prefs.json";
    std::ofstream(file, std::ios::binary) << text;
    // An earlier kept copy, which must survive.
    const std::string earlier = "an earlier broken file";
    fuzz::Require(!engine::KeepNewCopy(file.string() + ".bad", earlier).empty(), "scratch copy");

    engine::PrefsStore prefs(file);
    const auto kept = engine::ReadFileText(file.string() + ".bad.2");
    fuzz::Require(engine::ReadFileText(file.string() + ".bad") == earlier, "earlier copy kept");
    if (kept) fuzz::Require(*kept == text, "the broken file is kept byte for byte");

    // Without a kept copy the file was a store: every string value is there.
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (!kept) {
        fuzz::Require(parsed.is_object(), "a file read as a store is a JSON object");
        for (auto it = parsed.begin(); it != parsed.end(); ++it)
            fuzz::Require(prefs.GetString(it.key()) == it.value().get<std::string>(),
                          "every value of a good file is read");
    }

    // A stored value and those read with it read back the same.
    const std::string value = text.substr(0, 64);
    const bool stored = prefs.SetString("archiveSign", value);
    engine::PrefsStore again(file);
    if (stored) {
        fuzz::Require(again.GetString("archiveSign") == value, "a stored value reads back");
    } else if (prefs.FailedSaves() == 0) {
        fuzz::Require(again.GetString("archiveSign") == prefs.GetString("archiveSign"),
                      "a refused value leaves the stored one");
    }
    if (parsed.is_object() && !kept) {
        for (auto it = parsed.begin(); it != parsed.end(); ++it) {
            if (it.key() == "archiveSign" && stored) continue;
            fuzz::Require(again.GetString(it.key()) == it.value().get<std::string>(),
                          "the other values survive a store");
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetQuietStderr(true);
    return 0;
}
