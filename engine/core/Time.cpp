/*
 * Gives static access to the current engine's clocks, with a default state standing in when no
 * engine is current. While a fixed step runs, deltaTime and time answer with the fixed-step
 * values, so the same gameplay code works in either update.
 */
#include "engine/core/Time.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace rb {
namespace {
TimeState& State() {
    if (Engine* e = Engine::Current()) return e->time();
    static TimeState none;
    return none;
}
}  // namespace

float Time::deltaTime() {
    const TimeState& t = State();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }
float Time::timeScale() { return State().timeScale; }
void Time::SetTimeScale(float scale) {
    // A NaN or infinite scale would poison every clock and the fixed-step accumulator for good.
    if (!std::isfinite(scale)) return;
    // A negative scale becomes 0, a pause; there is no upper limit.
    State().timeScale = scale < 0 ? 0 : scale;
}
double Time::time() {
    const TimeState& t = State();
    return t.inFixedStep ? t.fixedTime : t.time;
}
double Time::unscaledTime() { return State().unscaledTime; }
uint64_t Time::frameCount() { return State().frameCount; }
uint64_t Time::fixedStepCount() { return State().fixedStepCount; }

}  // namespace rb
