// The save archive's text: whatever is read, what the next store writes reads back whole and
// writes the same text again.
#include "core/manager_vars.hpp"
#include "core/save_archive.h"
#include "fuzz/fuzz_support.h"

namespace {

ManagerVars Fresh() {
    ManagerVars vars;
    vars.playerConfig.skinInfos.resize(4);
    vars.playerConfig.skillInfos_Hulk.resize(4);
    vars.achievementInfos.resize(3);
    vars.signConfig.signDay = "2020:01:01";
    return vars;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    ManagerVars vars = Fresh();
    std::size_t restored = 0;
    const bool whole = DecodeArchive(fuzz::Text(data, size), vars, &restored);
    fuzz::Require(whole == (restored == 16), "complete means all 16 items restored");
    const std::string stored = EncodeArchive(vars);
    ManagerVars again = Fresh();
    fuzz::Require(DecodeArchive(stored, again), "a stored archive restores completely");
    fuzz::Require(EncodeArchive(again) == stored, "a stored archive reads back the same");
    return 0;
}
