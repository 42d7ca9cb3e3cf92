// The libFuzzer entry of one loader; RB_FUZZ_TARGET names it (one binary per loader).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "tests/fuzz/targets/FuzzTargets.h"

namespace {
const rb::fuzz::Target* g_target = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_target = rb::fuzz::FindTarget(RB_FUZZ_TARGET);
    if (!g_target) {
        std::fprintf(stderr, "fuzz: no loader named %s\n", RB_FUZZ_TARGET);
        std::abort();
    }
    // scripts/fuzz.sh asks each harness where its seeds are, so the list lives in one place.
    if (std::getenv("RB_FUZZ_LIST_SEEDS")) {
        for (const std::string& seed : g_target->seeds) std::printf("%s\n", seed.c_str());
        std::exit(0);
    }
    // The loaders' error lines are expected by the thousand; only a crash matters here.
    rb::Log::SetSink([](rb::LogLevel, std::string_view) {});
    (void)rb::fuzz::ScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_target->run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
