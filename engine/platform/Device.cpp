/*
 * Answers questions about the host from process-wide values, plus a live scan of the network
 * interfaces. A reachability query takes the first answer it meets: the override, then
 * ROLLBOUND_NETWORK, then the scan. Results are not cached, so a later query can differ when an
 * interface comes or goes.
 */
#include "engine/platform/Device.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cstdlib>
#include <string_view>

#ifndef RB_VERSION
#define RB_VERSION "0.0.0"
#endif

namespace rb::platform {
namespace {
// Held in a function-local static, which is built on first use, so a setter also works while other
// files' globals are still being initialised.
std::optional<NetworkReachability>& Override() {
    static std::optional<NetworkReachability> value;
    return value;
}
int& FrameRate() {
    static int value = -1;  // -1: the platform's default
    return value;
}
}  // namespace

NetworkReachability Device::ProbeInterfaces() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    NetworkReachability found = NetworkReachability::NotReachable;
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        // getifaddrs can list an interface with no address; reading its family would dereference
        // null.
        if (!it->ifa_addr) continue;
        int family = it->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        unsigned flags = it->ifa_flags;
        // Up means switched on, running means operational: an unplugged cable can leave an
        // interface up but not running.
        if ((flags & IFF_LOOPBACK) || !(flags & IFF_UP) || !(flags & IFF_RUNNING)) continue;
        found = NetworkReachability::ReachableViaLocalAreaNetwork;
        break;
    }
    ::freeifaddrs(list);
    return found;
}

NetworkReachability Device::internetReachability() {
    if (Override()) return *Override();
    // Matched exactly: a value such as "Offline" falls through to the scan.
    if (const char* env = std::getenv("ROLLBOUND_NETWORK")) {
        std::string_view v(env);
        if (v == "offline") return NetworkReachability::NotReachable;
        if (v == "online") return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    return ProbeInterfaces();
}

void Device::SetNetworkOverride(std::optional<NetworkReachability> state) { Override() = state; }

std::string Device::AppVersion() { return RB_VERSION; }

int Device::targetFrameRate() { return FrameRate(); }

namespace {
bool& TouchScreen() {
    static bool present = false;
    return present;
}
}  // namespace

bool Device::hasTouchScreen() { return TouchScreen(); }
void Device::SetTouchScreen(bool present) { TouchScreen() = present; }
void Device::SetTargetFrameRate(int framesPerSecond) { FrameRate() = framesPerSecond; }

}  // namespace rb::platform
