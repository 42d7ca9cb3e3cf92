#pragma once
// Wall clocks behind an interface so tests and replays can set the date and time.
#include <chrono>
#include <cstdint>

namespace rb {

class IClock {
public:
    virtual ~IClock() = default;
    // Milliseconds since the Unix epoch, UTC.
    virtual int64_t UtcNowMs() const = 0;
    // Offset of local time from UTC, in minutes, at the current moment.
    virtual int LocalOffsetMinutes() const = 0;
    int64_t LocalNowMs() const { return UtcNowMs() + int64_t{LocalOffsetMinutes()} * 60'000; }
};

class SystemClock final : public IClock {
public:
    int64_t UtcNowMs() const override;
    int LocalOffsetMinutes() const override;
};

// A clock that only moves when told to.
class FakeClock final : public IClock {
public:
    explicit FakeClock(int64_t utcMs = 1'767'225'600'000 /* 2026-01-01 00:00 UTC */, int offsetMinutes = 0)
        : utcMs_(utcMs), offsetMinutes_(offsetMinutes) {}
    int64_t UtcNowMs() const override { return utcMs_; }
    int LocalOffsetMinutes() const override { return offsetMinutes_; }
    void SetUtcMs(int64_t ms) { utcMs_ = ms; }
    void AdvanceSeconds(double s) { utcMs_ += static_cast<int64_t>(s * 1000.0); }
    void SetOffsetMinutes(int m) { offsetMinutes_ = m; }

private:
    int64_t utcMs_;
    int offsetMinutes_;
};

}  // namespace rb
