#pragma once
// The analytics service over the SDK back end. Init runs the SDK's dependency check and then,
// on the main thread and whatever its outcome, turns collection on, listens to messaging and
// starts remote configuration. Each parameter is sent typed from its text: a 64-bit whole
// number as an integer, else a decimal number as a float rounded to 0.01 (halves to even),
// else as text.
#include <memory>
#include <string_view>

#include "engine/sdk/AnalyticsBackend.h"
#include "game/services/ILogService.h"

namespace rb::game {

class AnalyticsLogService final : public ILogService {
public:
    explicit AnalyticsLogService(std::unique_ptr<sdk::AnalyticsBackend> backend);
    ~AnalyticsLogService() override;

    static sdk::AnalyticsValue TypedParameter(std::string_view text);

    void Init() override;
    void LogEvent(const std::string& eventName) override;
    void LogEvent(const std::string& eventName, const LogParameters& parameter) override;
    void LogUSerProperties(const std::string& property, const std::string& value) override;

    sdk::AnalyticsBackend& backend() { return *backend_; }

private:
    std::unique_ptr<sdk::AnalyticsBackend> backend_;
};

}  // namespace rb::game
