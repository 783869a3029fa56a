#pragma once

#include <glm/vec2.hpp>

/// Pays a coin pick-up: GameManager.GetCoin with a uniform real in [range.x, range.y] rounded
/// to the nearest integer, and the coin sound. Returns the amount.
int PayCoins(const glm::vec2& range);
