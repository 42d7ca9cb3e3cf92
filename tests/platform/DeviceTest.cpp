/*
 * Checks the order in which Device settles reachability: an explicit override beats the
 * ROLLBOUND_NETWORK variable, and the variable beats the interface probe. A second test ties the
 * reported version to the one the build declares.
 */
#include "engine/platform/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace rb::platform {
namespace {

TEST(Device, NetworkOverrideWinsOverEnvironmentAndInterfaces) {
    ::setenv("ROLLBOUND_NETWORK", "offline", 1);
    EXPECT_EQ(Device::internetReachability(), NetworkReachability::NotReachable);
    ::setenv("ROLLBOUND_NETWORK", "online", 1);
    EXPECT_TRUE(Device::IsOnline());
    Device::SetNetworkOverride(NetworkReachability::NotReachable);
    EXPECT_FALSE(Device::IsOnline());
    Device::SetNetworkOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Device::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    // Both sources are process-wide, so both are cleared here; the probe is then what decides.
    Device::SetNetworkOverride(std::nullopt);
    ::unsetenv("ROLLBOUND_NETWORK");
    EXPECT_EQ(Device::internetReachability(), Device::ProbeInterfaces());
}

TEST(Device, VersionIsTheBuiltOne) {
    EXPECT_EQ(Device::AppVersion(), RB_DECLARED_VERSION) << "the version the build declares in CMakeLists.txt";
}

}  // namespace
}  // namespace rb::platform
