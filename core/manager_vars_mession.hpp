#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "core/manager_vars_enums.hpp"

// Step parameters of the story missions (ManagerVars::MessionCode::code_Paramer).

/// Parses a local position "x,y,z"; nullopt unless it is exactly three decimal numbers.
std::optional<glm::vec3> ParseMessionPosition(std::string_view code_Paramer);

/// Parses enemy counts "n~n~...", one per spawn entry; nullopt when an item is not an integer.
std::optional<std::vector<int>> ParseMessionEnemyCounts(std::string_view code_Paramer);

/// True for the step kinds whose parameter is an enemy-count list (kill and destroy steps).
bool MessionTypeReadsEnemyCounts(MessionType type);
