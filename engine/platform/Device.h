#pragma once
// Facts about the machine the game runs on: network reachability, the installed version, the
// target frame rate. Reachability reads the real network interfaces unless a test or a flag
// overrides it (also the environment: ROLLBOUND_NETWORK=offline|online).
#include <optional>
#include <string>

namespace rb::platform {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

class Device {
public:
    static NetworkReachability internetReachability();
    static bool IsOnline() { return internetReachability() != NetworkReachability::NotReachable; }
    // std::nullopt goes back to the environment and the interfaces.
    static void SetNetworkOverride(std::optional<NetworkReachability> state);
    // The interfaces only: some interface other than loopback is up, running and has an address.
    static NetworkReachability ProbeInterfaces();

    // The installed version, for example "0.1.0".
    static std::string AppVersion();

    static int targetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // Whether the machine has a touch screen (the app asks the window system); false until told.
    static bool hasTouchScreen();
    static void SetTouchScreen(bool present);
};

}  // namespace rb::platform
