/*
 * Sends each line through one shared sink under one mutex, which also guards the minimum level.
 * The state lives in function statics, so logging works even while other globals are still being
 * constructed. A capture scope swaps in its own sink and level and puts the old ones back at its
 * end.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace rb {
namespace {
std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}
void StderrSink(LogLevel level, std::string_view line) {
    // The precision bounds the print, as a string_view need not end in a null character.
    std::fprintf(stderr, "[%s] %.*s\n", Log::LevelName(level), static_cast<int>(line.size()), line.data());
}
Log::Sink& CurrentSink() {
    static Log::Sink sink = StderrSink;
    return sink;
}
LogLevel& MinimumLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}
}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warn: return "warn";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view line) {
    // A sink that logs (a file sink reporting its own write error) would wait on the lock it
    // holds: its lines go straight to stderr instead.
    thread_local bool insideSink = false;
    if (insideSink) {
        StderrSink(level, line);
        return;
    }
    // Held while the sink runs, so lines never interleave. A sink must therefore not call SetSink,
    // SetMinimumLevel or Enabled, which take the same lock.
    std::lock_guard lock(LogMutex());
    if (level < MinimumLevel()) return;
    if (!CurrentSink()) return;
    insideSink = true;
    CurrentSink()(level, line);
    insideSink = false;
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(LogMutex());
    Sink old = std::move(CurrentSink());
    // An empty sink means a return to stderr, not silence.
    CurrentSink() = sink ? std::move(sink) : Sink(StderrSink);
    return old;
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(LogMutex());
    MinimumLevel() = level;
}

bool Log::Enabled(LogLevel level) {
    std::lock_guard lock(LogMutex());
    return level >= MinimumLevel();
}

ScopedLogCapture::ScopedLogCapture() {
    // The sink holds `this`, so the capture must stay where it was built.
    previous_ = Log::SetSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
    // Locked only after SetSink has returned, since the mutex is not recursive.
    std::lock_guard lock(LogMutex());
    previousLevel_ = MinimumLevel();
    MinimumLevel() = LogLevel::Debug;
}
ScopedLogCapture::~ScopedLogCapture() {
    Log::SetSink(std::move(previous_));
    Log::SetMinimumLevel(previousLevel_);
}

bool ScopedLogCapture::Contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace rb
