// Environment variables the launcher sets for itself only (its web renderer choice): the
// programs it starts (the player's browser, an installer) get the environment as the player
// gave it.
#pragma once

#include <string>
#include <vector>

// Sets name to value unless the player set it already; call before any thread exists.
void ZemSetOwnEnvironment(const char* name, const char* value);

// This process's environment without the variables ZemSetOwnEnvironment added, as
// "NAME=value" strings, and as the null-ended pointer vector exec functions take (pointing
// into strings, which must outlive it).
std::vector<std::string> ZemChildEnvironment();
std::vector<char*> ZemEnvironmentPointers(std::vector<std::string>& strings);
