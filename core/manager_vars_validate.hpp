#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/manager_vars.hpp"

/// Faults that make an authored "Manager" unusable: missing tables, arrays shorter than the game
/// indexes, values it divides by. Each message starts with the field's path; empty when sound.
std::vector<std::string> FindManagerVarsErrors(const nlohmann::json& authored,
                                               const ManagerVars& loaded);

/// Slips the game survives but a designer wants to hear about (story steps whose parameters will
/// not parse). Each message starts with the field's path.
std::vector<std::string> FindManagerVarsWarnings(const ManagerVars& loaded);
