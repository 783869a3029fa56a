#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/manager_vars.hpp"

/// One problem in an authored "Manager": the field as a JSON pointer and what is wrong with it.
struct ManagerVarsIssue {
    std::string field;    ///< e.g. "/playerConfig/skinInfos"
    std::string message;  ///< e.g. "needs at least 4 entries, has 2"
};

/// Faults that make an authored "Manager" unusable: missing tables, arrays shorter than the game
/// indexes, values it divides by, story steps that do not exist. Empty when the tree is sound.
std::vector<ManagerVarsIssue> FindManagerVarsErrors(const nlohmann::json& authored,
                                                    const ManagerVars& loaded);

/// Slips the game survives but a designer wants to hear about: story step parameters that will
/// not parse, so the level concerned never starts.
std::vector<ManagerVarsIssue> FindManagerVarsWarnings(const ManagerVars& loaded);
