// libFuzzer's own mutations, plus two that JSON loaders meet from hostile files: a number swapped
// for an extreme (0, -1, the integer and float limits, NaN, 1e400, ...) and a value buried under
// deep nesting.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <random>
#include <string>

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

const char* const kExtremes[] = {
    "0",          "-1",          "1",           "-0",          "2147483647",  "-2147483648",
    "2147483648", "4294967295",  "4294967296",  "9223372036854775807",  "-9223372036854775808",
    "18446744073709551615",      "18446744073709551616",       "3.4028235e38", "3.5e38",
    "-3.5e38",    "1.17549435e-38", "1e-45",    "1.7976931348623157e308",  "1e400", "-1e400",
    "NaN",        "nan",         "Infinity",    "-Infinity",   "1e-400",      "0.5",  "1e9",
};

bool IsNumberChar(uint8_t c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// Replaces the number at a random place with an extreme; 0 when the input has no number.
size_t SwapNumber(uint8_t* data, size_t size, size_t maxSize, std::mt19937& rng) {
    if (size == 0) return 0;
    size_t start = rng() % size;
    size_t i = start;
    while (i < size && !(data[i] >= '0' && data[i] <= '9')) ++i;
    if (i == size) return 0;
    size_t begin = i, end = i;
    while (begin > 0 && IsNumberChar(data[begin - 1])) --begin;
    while (end < size && IsNumberChar(data[end])) ++end;
    const char* extreme = kExtremes[rng() % (sizeof kExtremes / sizeof *kExtremes)];
    std::string out(reinterpret_cast<char*>(data), begin);
    out += extreme;
    out.append(reinterpret_cast<char*>(data) + end, size - end);
    if (out.size() > maxSize) return 0;
    std::memcpy(data, out.data(), out.size());
    return out.size();
}

// Buries the value at a random place under many arrays or objects, closed at the end.
size_t NestDeeply(uint8_t* data, size_t size, size_t maxSize, std::mt19937& rng) {
    const size_t at = size ? rng() % (size + 1) : 0;
    const bool arrays = rng() % 2;
    const std::string open = arrays ? "[" : "{\"a\":", close = arrays ? "]" : "}";
    size_t depth = 1 + rng() % 60000;
    const size_t room = maxSize > size ? maxSize - size : 0;
    depth = std::min(depth, room / (open.size() + close.size()));
    if (depth == 0) return 0;
    std::string out(reinterpret_cast<char*>(data), at);
    for (size_t d = 0; d < depth; ++d) out += open;
    out.append(reinterpret_cast<char*>(data) + at, size - at);
    for (size_t d = 0; d < depth; ++d) out += close;
    std::memcpy(data, out.data(), out.size());
    return out.size();
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
    std::mt19937 rng(seed);
    const unsigned pick = rng() % 16;
    size_t n = 0;
    if (pick < 3) n = SwapNumber(data, size, maxSize, rng);
    else if (pick == 3) n = NestDeeply(data, size, maxSize, rng);
    return n ? n : LLVMFuzzerMutate(data, size, maxSize);
}
