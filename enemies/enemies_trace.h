#pragma once

class TraceFields;

/// The enemies' trace field: "spawnedSoldiers", the live soldiers the crime-level spawner
/// counts against its quota (null without a spawner). Road-group patrollers count only in
/// "enemies".
void RegisterEnemiesTraceFields(TraceFields& fields);
