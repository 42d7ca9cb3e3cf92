/*
 * Turns logged events and user properties into calls on the analytics back end, which the service
 * owns. A LogValue flattens its value to text, and LogEvent gives that text a type again through
 * TypedParameter, which tries a whole number, then a decimal, and otherwise keeps the text. The
 * type therefore depends on how a value reads rather than on how it was passed: the string "42"
 * and the int 42 arrive alike. Init waits for the dependency check and does the rest of the setup
 * inside its callback.
 */
#include "game/services/AnalyticsLogService.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "game/data/RemoteConfigManager.h"

namespace rb::game {
namespace {

std::string_view Trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Succeeds only if the entire text is one integer within 64 bits; "12a", "1.0" and
// "9223372036854775808" all give nullopt, and TypedParameter then tries the decimal route.
std::optional<int64_t> ParseWhole(std::string_view s) {
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        // from_chars takes a minus but no plus, so the plus is removed by hand; without this test
        // "+-5" would then read as -5.
        if (!s.empty() && s.front() == '-') return std::nullopt;
    }
    if (s.empty()) return std::nullopt;
    int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// A decimal number written [sign] digits [. digits] [e [sign] digits], rounded to hundredths
// on its decimal digits, so that a written half ("2.675") is a true half and goes to even.
std::optional<double> ParseDecimalToHundredths(std::string_view s) {
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::string digits;
    long pointPos = 0;
    size_t intStart = i;
    while (i < s.size() && IsDigit(s[i])) digits += s[i++];
    // Counts the digits left of the decimal point; the exponent shifts it, so "12.5e1" has the
    // digits 125 and pointPos 2 + 1 = 3.
    pointPos = static_cast<long>(i - intStart);
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i])) digits += s[i++];
    }
    if (digits.empty()) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
        size_t expStart = i;
        long exp = 0;
        while (i < s.size() && IsDigit(s[i])) {
            // Once exp reaches 100000 further digits are read but ignored, so a very long exponent
            // cannot overflow.
            if (exp < 100000) exp = exp * 10 + (s[i] - '0');
            ++i;
        }
        if (i == expStart) return std::nullopt;
        pointPos += expNegative ? -exp : exp;
    }
    if (i != s.size()) return std::nullopt;
    // Huge magnitudes have no hundredths worth rounding in a double.
    if (pointPos > 20) {
        double v = std::strtod(std::string(s).c_str(), nullptr);
        // "1e400" overflows to infinity and is refused here, which leaves it to be sent as text.
        if (!std::isfinite(v)) return std::nullopt;
        return v;
    }
    // For "2.675" the digits are 2675 and pointPos is 1, so keep is 3: 267 stays, the cut 5 is an
    // exact half, and the odd 7 rounds up to 268, giving 2.68.
    const long keep = pointPos + 2;  // digits up to and including the hundredths
    std::string kept = keep > 0 ? digits.substr(0, static_cast<size_t>(std::min<long>(keep, static_cast<long>(digits.size())))) : "";
    while (static_cast<long>(kept.size()) < keep) kept += '0';
    // Compare what is cut off with one half of the last kept place.
    int cmp = -1;  // below half
    // A negative keep means the magnitude is under 0.001, so cmp stays at below half and the
    // result is zero.
    if (keep >= 0 && static_cast<size_t>(keep) < digits.size()) {
        char first = digits[static_cast<size_t>(keep)];
        bool restZero = digits.find_first_not_of('0', static_cast<size_t>(keep) + 1) == std::string::npos;
        cmp = first > '5' || (first == '5' && !restZero) ? 1 : (first == '5' ? 0 : -1);
    }
    bool lastOdd = !kept.empty() && (kept.back() - '0') % 2 == 1;
    bool up = cmp > 0 || (cmp == 0 && lastOdd);
    // An empty kept stands for zero hundredths; it needs a digit before rounding so that "6e-3"
    // can become 0.01.
    if (kept.empty()) kept = "0";
    if (up) {
        // A run of nines carries leftwards: "9.999" keeps 999, which turns to 000 and gains a
        // leading 1, giving 10.00.
        int pos = static_cast<int>(kept.size()) - 1;
        while (pos >= 0 && kept[static_cast<size_t>(pos)] == '9') kept[static_cast<size_t>(pos--)] = '0';
        if (pos < 0) kept.insert(kept.begin(), '1');
        else kept[static_cast<size_t>(pos)]++;
    }
    while (kept.size() < 3) kept.insert(kept.begin(), '0');
    std::string text = (negative ? "-" : "") + kept.substr(0, kept.size() - 2) + "." + kept.substr(kept.size() - 2);
    return std::strtod(text.c_str(), nullptr);
}

template <class T>
std::string ShortestText(T v) {
    // to_chars without a precision writes the fewest digits that read back to the same value, so
    // 0.1f becomes "0.1" and not the longer digits of its double.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

}  // namespace

LogValue::LogValue(int value) : text_(std::to_string(value)) {}
LogValue::LogValue(int64_t value) : text_(std::to_string(value)) {}
LogValue::LogValue(float value) : text_(ShortestText(value)) {}
LogValue::LogValue(double value) : text_(ShortestText(value)) {}
LogValue::LogValue(bool value) : text_(value ? "True" : "False") {}
LogValue::LogValue(const char* value) : text_(value ? value : "") {}
LogValue::LogValue(std::string value) : text_(std::move(value)) {}

sdk::AnalyticsValue AnalyticsLogService::TypedParameter(std::string_view text) {
    std::string_view t = Trim(text);
    if (auto whole = ParseWhole(t)) return *whole;
    if (auto decimal = ParseDecimalToHundredths(t)) return *decimal;
    // The untrimmed original is returned, so spaces around plain text survive.
    return std::string(text);
}

AnalyticsLogService::AnalyticsLogService(std::unique_ptr<sdk::AnalyticsBackend> backend)
    : backend_(std::move(backend)) {}

AnalyticsLogService::~AnalyticsLogService() = default;

void AnalyticsLogService::Init() {
    backend_->CheckAndFixDependenciesAsync([this](sdk::DependencyStatus status) {
        if (status != sdk::DependencyStatus::Available)
            Log::Warn("analytics: dependencies are not available; events may be lost");
        backend_->SetAnalyticsCollectionEnabled(true);
        backend_->SubscribeTokenReceived(
            [](const std::string& token) { Log::Debug("Received Registration Token: " + token); });
        backend_->SubscribeMessageReceived(
            [](const std::string& from) { Log::Debug("Received a new message from: " + from); });
        if (RemoteConfigManager* remote = RemoteConfigManager::Instance())
            remote->InitRemoteConfig();
        else
            Log::Warn("analytics: no remote configuration to start");
    });
}

void AnalyticsLogService::LogEvent(const std::string& eventName) { backend_->LogEvent(eventName); }

void AnalyticsLogService::LogEvent(const std::string& eventName, const LogParameters& parameter) {
    sdk::AnalyticsParameters typed;
    typed.reserve(parameter.size());
    for (const auto& [name, value] : parameter) typed.emplace_back(name, TypedParameter(value.Text()));
    backend_->LogEvent(eventName, typed);
}

// Unlike event parameters, the value is passed on as text even when it reads as a number.
void AnalyticsLogService::LogUSerProperties(const std::string& property, const std::string& value) {
    backend_->SetUserProperty(property, value);
}

}  // namespace rb::game
