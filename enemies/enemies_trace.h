#pragma once

class TraceFields;

/// The enemies' trace fields: "spawnedSoldiers", the live soldiers the crime-level spawner
/// counts against its quota, and "vehicles", its live armoured cars, tanks and helicopters
/// (each null without a spawner). Road-group patrollers count only in "enemies".
void RegisterEnemiesTraceFields(TraceFields& fields);
