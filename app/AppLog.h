#pragma once
// Sends the engine's debug log to stderr and to rollbound.log in the data folder.
#include <string>

namespace rb::app {

void StartFileLog(const std::string& dataDir, bool verbose);
void StopFileLog();

}  // namespace rb::app
