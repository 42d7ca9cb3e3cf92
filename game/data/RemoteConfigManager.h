#pragma once
// Copies remote tuning values into GameDataManager once a fetch has completed, in a fixed key
// order, then lets the data manager grant the default skin. Until then, and for the whole run
// if the fetch fails, the data manager's defaults apply. The newest instance wins.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "game/data/IRemoteConfigService.h"

namespace rb::game {

class RemoteConfigManager : public Component, public SingleInstance<RemoteConfigManager> {
public:
    RemoteConfigManager();
    ~RemoteConfigManager() override;

    // The keys in the order they are applied.
    static const std::vector<std::string>& Keys();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Replaces the service (tests, other back ends); otherwise Start makes the cloud one.
    void SetService(std::unique_ptr<IRemoteConfigService> service);
    IRemoteConfigService* service() const { return _IRemoteConfigService.get(); }

    // Called once analytics has started (whatever its outcome): starts the fetch.
    void InitRemoteConfig();
    // Applies every key to GameDataManager, then GameDataManager::RemoteConfigLoaded().
    void OnFetchComplete();
    bool applied() const { return applied_; }

private:
    void MakeDefaultService();

    std::unique_ptr<IRemoteConfigService> _IRemoteConfigService;
    bool applied_ = false;
};

}  // namespace rb::game
