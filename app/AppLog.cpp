/*
 * Joins the engine's Log to a single spdlog logger that writes to stderr and, if the file can be
 * opened, to a rotating log. StartFileLog builds the sinks, makes the logger spdlog's default and
 * gives Log a callback that forwards by level. Both thresholds come from the same verbose flag.
 */
#include "app/AppLog.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <filesystem>

#include "engine/core/Log.h"

namespace rb::app {

void StartFileLog(const std::string& dataDir, bool verbose) {
    std::vector<spdlog::sink_ptr> sinks;
    sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    try {
        auto path = (std::filesystem::path(dataDir) / "rollbound.log").string();
        // Rolls over at 2 MiB and keeps two older files, about 6 MiB in all; if opening throws,
        // stderr alone remains.
        sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, 2 * 1024 * 1024, 2));
    } catch (const spdlog::spdlog_ex& e) {
        Log::Warn(std::string("log file unavailable: ") + e.what());
    }
    auto logger = std::make_shared<spdlog::logger>("rollbound", sinks.begin(), sinks.end());
    logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    logger->set_level(verbose ? spdlog::level::debug : spdlog::level::info);
    logger->flush_on(spdlog::level::warn);
    spdlog::set_default_logger(logger);
    Log::SetMinimumLevel(verbose ? LogLevel::Debug : LogLevel::Info);
    Log::SetSink([logger](LogLevel level, std::string_view line) {
        switch (level) {
            case LogLevel::Debug: logger->debug(line); break;
            case LogLevel::Info: logger->info(line); break;
            case LogLevel::Warn: logger->warn(line); break;
            case LogLevel::Error: logger->error(line); break;
        }
    });
}

void StopFileLog() {
    // The callback holds a shared pointer to the logger, so it is dropped before spdlog shuts
    // down.
    Log::SetSink(nullptr);
    spdlog::shutdown();
}

}  // namespace rb::app
