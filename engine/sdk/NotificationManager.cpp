#include "engine/sdk/NotificationManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"

namespace rb::sdk {

using nlohmann::json;

NotificationManager::NotificationManager(std::shared_ptr<platform::KeyValueStore> store) : store_(std::move(store)) {
    LoadStored();
}

NotificationManager::~NotificationManager() = default;

void NotificationManager::LoadStored() {
    if (!store_) return;
    auto loaded = store_->Load(kStoreKey);
    if (!loaded.document) return;
    json doc = json::parse(*loaded.document, nullptr, false);
    if (!doc.is_object() || !doc.contains("pending") || !doc["pending"].is_array()) {
        Log::Warn("Notifications: the stored schedule is not readable; starting with none");
        return;
    }
    for (const json& e : doc["pending"]) {
        if (!e.is_object()) continue;
        ScheduledNotification s;
        s.notification.id = e.value("id", 0);
        s.notification.title = e.value("title", "");
        s.notification.body = e.value("body", "");
        s.notification.group = e.value("group", "");
        auto when = DateTime::Parse(e.value("deliveryTime", ""));
        if (!when) continue;  // a damaged entry is dropped rather than delivered at a wrong time
        s.notification.deliveryTime = *when;
        s.channelId = e.value("channel", "");
        s.reschedule = e.value("reschedule", false);
        pending_.push_back(std::move(s));
    }
}

void NotificationManager::Save() {
    if (!store_) return;
    json list = json::array();
    for (const auto& s : pending_) {
        list.push_back({{"id", s.notification.id},
                        {"title", s.notification.title},
                        {"body", s.notification.body},
                        {"group", s.notification.group},
                        {"deliveryTime", s.notification.deliveryTime.ToIsoString()},
                        {"channel", s.channelId},
                        {"reschedule", s.reschedule}});
    }
    json doc = {{"pending", list}};
    store_->Save(kStoreKey, doc.dump());
}

void NotificationManager::Initialize(std::vector<NotificationChannel> channels) {
    channels_ = std::move(channels);
    initialized_ = true;
}

std::optional<LocalNotification> NotificationManager::CreateNotification() const {
    if (!initialized_) return std::nullopt;
    return LocalNotification{};
}

ScheduledNotification* NotificationManager::ScheduleNotification(const LocalNotification& notification,
                                                                 const std::string& channelId) {
    bool known = std::any_of(channels_.begin(), channels_.end(), [&](const auto& c) { return c.id == channelId; });
    if (!initialized_ || !known) {
        Log::Warn("Notifications: no channel '" + channelId + "'; nothing scheduled");
        return nullptr;
    }
    // One notification per id on the device, as mobile systems keep it: a new one replaces it.
    std::erase_if(pending_, [&](const auto& s) { return s.notification.id == notification.id; });
    pending_.push_back({notification, channelId, false});
    scheduledThisRun_.push_back(notification.id);
    Save();
    return &pending_.back();
}

void NotificationManager::SetReschedule(int id, bool reschedule) {
    for (auto& s : pending_)
        if (s.notification.id == id) s.reschedule = reschedule;
    Save();
}

void NotificationManager::CancelAllNotifications() {
    std::erase_if(pending_, [&](const auto& s) {
        return std::find(scheduledThisRun_.begin(), scheduledThisRun_.end(), s.notification.id) != scheduledThisRun_.end();
    });
    scheduledThisRun_.clear();
    Save();
}

void NotificationManager::CancelAllScheduledOnDevice() {
    pending_.clear();
    Save();
}

void NotificationManager::DeliverDue(const DateTime& now) {
    std::vector<ScheduledNotification> due;
    for (const auto& s : pending_)
        if (s.notification.deliveryTime <= now) due.push_back(s);
    if (due.empty()) return;
    std::erase_if(pending_, [&](const auto& s) { return s.notification.deliveryTime <= now; });
    Save();
    for (const auto& s : due) onNotificationReceived.Invoke(s);
}

}  // namespace rb::sdk
