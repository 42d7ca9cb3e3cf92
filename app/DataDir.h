#pragma once
// Finds and makes the folder for saves, preferences and logs.
#include <string>

namespace rb::app {

// Returns the folder, made if needed, or an empty string with `error` set.
std::string PrepareDataDir(const std::string& requested, std::string& error);

}  // namespace rb::app
