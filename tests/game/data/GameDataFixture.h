#pragma once
// A running engine on a fake clock with one GameDataManager over an in-memory save service,
// and the network state under the test's control.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/platform/KeyValueStore.h"
#include "game/data/GameDataManager.h"

namespace rb::game::test {

class GameDataFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine.SetClock(clock);
        engine.scenes().CreateEmptyActiveScene();
        SetOnline(true);
        manager = MakeManager(store);
    }
    void TearDown() override { platform::Device::SetNetworkOverride(std::nullopt); }

    GameDataManager* MakeManager(std::shared_ptr<platform::KeyValueStore> over) {
        GameObject* go = engine.scenes().activeScene()->CreateObject("GameData");
        auto* m = go->AddComponent<GameDataManager>();
        m->saveService = std::move(over);
        m->startData = StartData{1, 3, "classic"};
        return m;
    }
    // What a restart would read back from the store.
    UserData Stored() {
        auto loaded = store->Load("ball_data_t1");
        EXPECT_TRUE(loaded.document);
        GameObject* go = engine.scenes().activeScene()->CreateObject("Reader");
        auto* reader = go->AddComponent<GameDataManager>();
        reader->saveService = store;
        reader->LoadUserData();
        UserData copy = reader->userData();
        manager = reader;  // the newest instance wins, as in the game
        return copy;
    }
    static void SetOnline(bool online) {
        platform::Device::SetNetworkOverride(online ? platform::NetworkReachability::ReachableViaLocalAreaNetwork
                                                    : platform::NetworkReachability::NotReachable);
    }

    Engine engine{EngineSettings{.deterministic = true}};
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<platform::KeyValueStore> store = std::make_shared<platform::KeyValueStore>("");
    GameDataManager* manager = nullptr;
};

}  // namespace rb::game::test
