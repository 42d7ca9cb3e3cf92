#pragma once
// The debug log: plain text lines. A sink decides where they go (stderr by default;
// the app adds a file in the data folder, tests capture them).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rb {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warn(std::string_view line) { Write(LogLevel::Warn, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }
    static void Write(LogLevel level, std::string_view line);

    // Replaces the sink; returns the previous one so a scope can restore it.
    static Sink SetSink(Sink sink);
    static void SetMinimumLevel(LogLevel level);
    // Whether a line of this level would be written: lets a hot path skip building it.
    static bool Enabled(LogLevel level);
    static const char* LevelName(LogLevel level);
};

// Captures log lines for the life of a scope (tests read them back).
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;

private:
    std::vector<std::string> lines_;
    Log::Sink previous_;
    LogLevel previousLevel_ = LogLevel::Info;
};

}  // namespace rb
