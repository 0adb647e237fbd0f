#pragma once
#include <string>

/// Fresh identifiers for compliance checks: random version-4 UUIDs in lower-case hyphenated form.
/// Drawn from the system's entropy, not the game's seeded random numbers, so two runs differ.
class ComplianceUserId {
public:
    static std::string New();
};
