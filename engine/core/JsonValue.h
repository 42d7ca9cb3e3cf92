#pragma once
// Reads of JSON values that neither throw nor convert out of range: a value of the wrong kind,
// or too big for the type asked for (1e300 as a float, 2^40 as an int), reads as none. Works
// with any nlohmann::json-like type, so this header needs no JSON library.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

namespace rb {

template <typename T, typename Json>
std::optional<T> JsonAs(const Json& v) {
    if constexpr (std::is_same_v<T, bool>) {
        if (v.is_boolean()) return v.template get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (v.is_string()) return v.template get<std::string>();
    } else if constexpr (std::is_integral_v<T>) {
        if (v.is_number_unsigned()) {
            const uint64_t n = v.template get<uint64_t>();
            if (n <= static_cast<uint64_t>(std::numeric_limits<T>::max())) return static_cast<T>(n);
        } else if (v.is_number_integer()) {
            const int64_t n = v.template get<int64_t>();
            if constexpr (std::is_signed_v<T>) {
                if (n >= std::numeric_limits<T>::min() && n <= std::numeric_limits<T>::max()) return static_cast<T>(n);
            } else if (n >= 0 && static_cast<uint64_t>(n) <= std::numeric_limits<T>::max()) {
                return static_cast<T>(n);
            }
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (v.is_number()) {
            const double d = v.template get<double>();
            if (std::isfinite(d) && std::abs(d) <= static_cast<double>(std::numeric_limits<T>::max()))
                return static_cast<T>(d);
        }
    }
    return std::nullopt;
}

// obj[key] when it is there and reads as a T, else `fallback` (what json::value() would
// give, without its exception on a wrong type).
template <typename T, typename Json>
T JsonValueOr(const Json& obj, const char* key, T fallback) {
    if (!obj.is_object()) return fallback;
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    return JsonAs<T>(*it).value_or(fallback);
}

}  // namespace rb
