// Environment variables the launcher sets for itself only (its web renderer choice): the
// programs it starts (the player's browser, an installer) get the environment as the player
// gave it.
#pragma once

#include <string>
#include <vector>

// Names the variables the launcher added to its own environment as its first step
// (comma-separated); the variable itself is the launcher's too.
inline constexpr const char kOwnEnvironmentList[] = "ZEM_OWN_ENVIRONMENT";

// Sets name to value unless the player set it already; call before any thread exists.
void ZemSetOwnEnvironment(const char* name, const char* value);

// This process's environment without the variables the launcher added (by
// ZemSetOwnEnvironment or as kOwnEnvironmentList names them), as "NAME=value" strings, and
// as the null-ended pointer vector exec functions take (pointing into strings, which must
// outlive it).
std::vector<std::string> ZemChildEnvironment();
std::vector<char*> ZemEnvironmentPointers(std::vector<std::string>& strings);

// Makes environment ("NAME=value" strings) this process's environment without setenv: a new
// array takes the old one's place in one store, and neither is ever freed, so a thread that
// reads the environment meanwhile reads a whole one, the old or the new.
void ZemPublishEnvironment(const std::vector<std::string>& environment);
