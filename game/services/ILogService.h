#pragma once
// What LogEventManager needs from an analytics service. A parameter value is kept as its text
// form ("12", "0.5", "True", "lv_3"); the service decides its type from that text.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace rb::game {

class LogValue {
public:
    LogValue(int value);
    LogValue(int64_t value);
    LogValue(float value);
    LogValue(double value);
    LogValue(bool value);
    LogValue(const char* value);
    LogValue(std::string value);

    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

using LogParameters = std::vector<std::pair<std::string, LogValue>>;

class ILogService {
public:
    virtual ~ILogService() = default;
    virtual void Init() = 0;
    virtual void LogEvent(const std::string& eventName) = 0;
    virtual void LogEvent(const std::string& eventName, const LogParameters& parameter) = 0;
    virtual void LogUSerProperties(const std::string& property, const std::string& value) = 0;
};

}  // namespace rb::game
