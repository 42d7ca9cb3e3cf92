#pragma once
// The remote-configuration service over the SDK back end: fetch with a 12-hour cache, log the
// outcome, activate and report on the main thread. Values of the wrong type or out of range
// are treated as absent and logged.
#include <memory>

#include "game/data/IRemoteConfigService.h"

namespace rb::sdk {
class RemoteConfigBackend;
enum class FetchTaskOutcome;
}  // namespace rb::sdk

namespace rb::game {

class CloudRemoteConfigService final : public IRemoteConfigService {
public:
    static constexpr double kCacheLifetimeHours = 12.0;

    explicit CloudRemoteConfigService(std::unique_ptr<sdk::RemoteConfigBackend> backend);
    ~CloudRemoteConfigService() override;

    void Init(RemoteConfigManager& manager) override;
    void OnFetchComplete() override;
    int32_t GetIntValue(const std::string& key) override;
    bool GetBoolValue(const std::string& key) override;
    std::string GetStringValue(const std::string& key) override;
    float GetFloatValue(const std::string& key) override;

    sdk::RemoteConfigBackend& backend() { return *backend_; }

private:
    void OnFetchTaskEnded(sdk::FetchTaskOutcome outcome);

    std::unique_ptr<sdk::RemoteConfigBackend> backend_;
    RemoteConfigManager* _remoteConfigManager = nullptr;
};

}  // namespace rb::game
