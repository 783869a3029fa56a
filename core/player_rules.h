#pragma once

#include "core/manager_vars.hpp"

/// The rules of coins, HP, experience and crime on the player's record. Each returns whether
/// the change raised the outcome that the game announces; the caller logs and broadcasts.
namespace PlayerRules {

/// Adds `change` coins; refuses (false, balance kept) a payment the balance cannot cover.
bool ChangeCoin(ManagerVars::PlayerConfig& player, int change);
/// Subtracts `change` from HP (negative heals), clamped to 0..defcultHP; true when HP is 0.
bool ChangeHP(ManagerVars::PlayerConfig& player, int change);
/// Adds experience; at most one level per call, the level clamped to the last threshold.
/// True when a threshold was reached (a level-up to announce).
bool ChangeExp(ManagerVars::PlayerConfig& player, int change);
/// Adds crime points unless the top crime level is passed; at most one level per call.
/// True when the crime level rose.
bool ChangeCrime(ManagerVars::PlayerConfig& player, int change);

}  // namespace PlayerRules
