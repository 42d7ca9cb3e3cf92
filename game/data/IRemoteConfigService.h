#pragma once
// What RemoteConfigManager needs from a remote-configuration service. Every getter answers
// for an absent (or untrustworthy) key with 0, false or empty text and logs "not found key ...".
#include <cstdint>
#include <string>

namespace rb::game {

class RemoteConfigManager;

class IRemoteConfigService {
public:
    virtual ~IRemoteConfigService() = default;
    // Remembers the manager and starts the fetch.
    virtual void Init(RemoteConfigManager& manager) = 0;
    // Tells the manager that fresh values are active.
    virtual void OnFetchComplete() = 0;
    virtual int32_t GetIntValue(const std::string& key) = 0;
    virtual bool GetBoolValue(const std::string& key) = 0;
    virtual std::string GetStringValue(const std::string& key) = 0;
    virtual float GetFloatValue(const std::string& key) = 0;
};

}  // namespace rb::game
