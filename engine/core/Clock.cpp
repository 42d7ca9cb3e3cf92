/*
 * Reads the machine's wall clock and time zone, both queried afresh on each call.
 */
#include "engine/core/Clock.h"

#include <ctime>

namespace rb {

int64_t SystemClock::UtcNowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int SystemClock::LocalOffsetMinutes() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff counts seconds east of UTC, so 7200 gives 120.
    return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace rb
