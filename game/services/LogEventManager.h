#pragma once
// The analytics facade the game calls: forwards events and user properties to its service
// and writes a debug line for each. The service is made (and started) when the scene starts;
// events sent before that are dropped. The newest instance wins.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "game/services/ILogService.h"

namespace rb::game {

class LogEventManager : public Component, public SingleInstance<LogEventManager> {
public:
    LogEventManager();
    ~LogEventManager() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Replaces the service made at Start (tests, other back ends); set it before Start.
    void SetService(std::unique_ptr<ILogService> service);
    ILogService* service() const { return started_ ? _logService.get() : nullptr; }

    void LogEvent(const std::string& eventName, const LogParameters& parameters);
    void LogEvent(const std::string& eventName);
    void SetUserProperties(const std::string& userProperty, const std::string& value);

private:
    std::unique_ptr<ILogService> _logService;
    bool started_ = false;
};

}  // namespace rb::game
