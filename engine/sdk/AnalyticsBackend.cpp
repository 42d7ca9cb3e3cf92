/*
 * Writes analytics events and user properties as JSON lines to a local file, and passes messaging
 * callbacks through the main thread's queue. State lives in a Shared block owned by the backend;
 * queued callbacks hold it weakly, so those still waiting when the backend goes away do nothing.
 * File writes happen directly in the calling thread, and only the dependency check uses a worker.
 * The queue is kept as a plain pointer and must outlive the backend.
 */
#include "engine/sdk/AnalyticsBackend.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

namespace rb::sdk {
namespace {

using OrderedJson = nlohmann::ordered_json;

std::string NewToken() {
    std::random_device rd;
    std::uniform_int_distribution<uint64_t> dist;
    // Two 64-bit numbers at 16 hex digits each make 32 characters plus the terminator, which fits
    // in 40.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(dist(rd)),
                  static_cast<unsigned long long>(dist(rd)));
    return buf;
}

}  // namespace

struct AnalyticsBackend::Shared {
    MainThreadQueue* mainThread = nullptr;
    std::string path;
    std::function<int64_t()> now;
    bool enabled = true;
    bool warned = false;
    std::string token = NewToken();
    std::vector<std::function<void(const std::string&)>> messageHandlers;
    std::thread worker;

    // A failed write loses that line, and only the first failure is logged. Text in the line must
    // be valid UTF-8, because dump() throws on anything else.
    void Append(const OrderedJson& line) {
        if (path.empty()) return;
        std::string text = line.dump() + "\n";
        // One write of a whole line in append mode, so a line is never interleaved or half kept
        // by another writer of the same file.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (fd >= 0) ::close(fd);
        if (!ok && !warned) {
            warned = true;
            Log::Warn("analytics: cannot write " + path + ": " + std::strerror(errno) + "; events are dropped");
        }
    }
    std::string Stamp() const {
        return DateTime::FromUnixMs(now ? now() : DateTime::UtcNow().ToUnixMs()).ToIsoString();
    }
};

AnalyticsBackend::AnalyticsBackend(MainThreadQueue& mainThread, std::string filePath, std::function<int64_t()> nowUtcMs)
    : shared_(std::make_shared<Shared>()) {
    shared_->mainThread = &mainThread;
    shared_->path = std::move(filePath);
    shared_->now = std::move(nowUtcMs);
}

AnalyticsBackend::~AnalyticsBackend() {
    // Destroying a thread that is still joinable ends the program, so the check is waited for
    // here.
    if (shared_->worker.joinable()) shared_->worker.join();
}

const std::string& AnalyticsBackend::filePath() const { return shared_->path; }

void AnalyticsBackend::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    // Assigning over a joinable thread would also end the program, so a second check blocks until
    // the first is done.
    if (shared_->worker.joinable()) shared_->worker.join();
    std::weak_ptr<Shared> weak = shared_;
    MainThreadQueue* queue = shared_->mainThread;
    std::string path = shared_->path;
    shared_->worker = std::thread([queue, weak, path, done = std::move(done)]() mutable {
        DependencyStatus status = DependencyStatus::Available;
        if (!path.empty()) {
            std::filesystem::path folder = std::filesystem::path(path).parent_path();
            // A bare file name such as "analytics.jsonl" has no parent folder, so the current
            // folder is tested instead. A folder that does not exist fails the test too; it is not
            // created.
            if (folder.empty()) folder = ".";
            if (::access(folder.c_str(), W_OK) != 0) status = DependencyStatus::UnavailableOther;
        }
        queue->Post([weak, status, done = std::move(done)] {
            if (weak.lock() && done) done(status);
        });
    });
}

// Events logged while this is off are dropped rather than held back. Tokens and messages are not
// affected.
void AnalyticsBackend::SetAnalyticsCollectionEnabled(bool enabled) { shared_->enabled = enabled; }
bool AnalyticsBackend::collectionEnabled() const { return shared_->enabled; }

void AnalyticsBackend::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
    if (!shared_->enabled) return;
    OrderedJson params = OrderedJson::object();
    for (const auto& [key, value] : parameters)
        params[key] = std::visit([](const auto& v) { return OrderedJson(v); }, value);
    OrderedJson line;
    line["time"] = shared_->Stamp();
    line["event"] = name;
    line["params"] = std::move(params);
    shared_->Append(line);
}

void AnalyticsBackend::SetUserProperty(const std::string& name, const std::string& value) {
    if (!shared_->enabled) return;
    // The property is not remembered or added to later events; a reader has to apply it from its
    // place in the file.
    OrderedJson line;
    line["time"] = shared_->Stamp();
    line["userProperty"] = name;
    line["value"] = value;
    shared_->Append(line);
}

void AnalyticsBackend::SubscribeTokenReceived(std::function<void(const std::string&)> handler) {
    std::weak_ptr<Shared> weak = shared_;
    // Queued even when called on the main thread, so the handler does not run before this call
    // returns.
    shared_->mainThread->Post([weak, handler = std::move(handler)] {
        if (auto s = weak.lock(); s && handler) handler(s->token);
    });
}

void AnalyticsBackend::SubscribeMessageReceived(std::function<void(const std::string&)> handler) {
    if (handler) shared_->messageHandlers.push_back(std::move(handler));
}

void AnalyticsBackend::DeliverMessage(const std::string& from) {
    std::weak_ptr<Shared> weak = shared_;
    shared_->mainThread->Post([weak, from] {
        // The handler list is read when the queue runs this, so a handler subscribed after the
        // message was posted but before then also gets it.
        if (auto s = weak.lock())
            for (auto& h : s->messageHandlers) h(from);
    });
}

}  // namespace rb::sdk
