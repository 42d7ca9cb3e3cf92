/*
 * Holds one analytics service and lets calls through once Start has run. Start builds the default
 * service only if SetService gave none, then initialises whichever it has. The logging methods
 * test started_, not the pointer, so a service set early still receives nothing before Start.
 */
#include "game/services/LogEventManager.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/sdk/AnalyticsBackend.h"
#include "game/services/AnalyticsLogService.h"

namespace rb::game {

LogEventManager::LogEventManager() = default;
LogEventManager::~LogEventManager() { ReleaseInstance(); }

void LogEventManager::Awake() { ClaimInstance(); }
void LogEventManager::OnDestroy() { ReleaseInstance(); }

// Init is called only from Start, so a service set later is not initialised here, and it must not
// be null because the logging methods then use it unchecked.
void LogEventManager::SetService(std::unique_ptr<ILogService> service) { _logService = std::move(service); }

void LogEventManager::Start() {
    if (!_logService) {
        const std::string& dir = platform::Platform::DataDir();
        // Without a data directory the path stays empty; joining would give a bare file name,
        // relative to the working directory.
        std::string path = dir.empty() ? std::string() : (std::filesystem::path(dir) / sdk::AnalyticsBackend::kFileName).string();
        _logService = std::make_unique<AnalyticsLogService>(
            std::make_unique<sdk::AnalyticsBackend>(scene()->engine().mainThread(), std::move(path)));
    }
    started_ = true;
    _logService->Init();
}

void LogEventManager::LogEvent(const std::string& eventName, const LogParameters& parameters) {
    if (!started_) {
        Log::Debug("LogEventManager: '" + eventName + "' dropped, the analytics service has not started");
        return;
    }
    _logService->LogEvent(eventName, parameters);
    Log::Debug(" LogEventManager.LogEvent( " + eventName + " )");
}

void LogEventManager::LogEvent(const std::string& eventName) {
    if (!started_) {
        Log::Debug("LogEventManager: '" + eventName + "' dropped, the analytics service has not started");
        return;
    }
    _logService->LogEvent(eventName);
    Log::Debug(" LogEventManager.LogEvent( " + eventName + " )");
}

void LogEventManager::SetUserProperties(const std::string& userProperty, const std::string& value) {
    if (!started_) {
        Log::Debug("LogEventManager: property '" + userProperty + "' dropped, the analytics service has not started");
        return;
    }
    _logService->LogUSerProperties(userProperty, value);
    Log::Debug(" LogEventManager.SetUserProperties( " + userProperty + " )");
}

}  // namespace rb::game
