/*
 * Keeps the list of scheduled local notifications and mirrors it to a key-value store. The
 * constructor loads what earlier runs left, and calls that change the list write it back whole.
 * Initialize has to supply the channels before anything can be scheduled. The game then calls
 * DeliverDue with the current time, which removes the due entries and raises them as events. A
 * second list holds the ids scheduled in this run, so they can be cancelled apart from older ones.
 * Without a store the schedule lives in memory only.
 */
#include "engine/sdk/NotificationManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/JsonValue.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"

namespace rb::sdk {

using nlohmann::json;

NotificationManager::NotificationManager(std::shared_ptr<platform::KeyValueStore> store) : store_(std::move(store)) {
    LoadStored();
}

NotificationManager::~NotificationManager() = default;

namespace {

// A schedule the game could have written: any other is set aside by the store, and the backup
// (or no schedule) used.
std::string CheckSchedule(std::string_view text) {
    // With exceptions turned off, bad JSON gives a discarded value, which is not an object and so
    // fails the next test.
    json doc = json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("pending") || !doc["pending"].is_array())
        return "not a notification schedule";
    for (const json& e : doc["pending"]) {
        if (!e.is_object()) return "a scheduled notification is not an object";
        // Fields may be missing, since LoadStored has defaults for them, but one that is present
        // must have the right type. A new field written by Save needs its check here and its read
        // in LoadStored.
        if (e.contains("id") && !JsonAs<int>(e["id"])) return "a notification id is not a 32-bit whole number";
        for (const char* key : {"title", "body", "group", "deliveryTime", "channel"})
            if (e.contains(key) && !e[key].is_string()) return std::string("a notification's ") + key + " is not text";
        if (e.contains("reschedule") && !e["reschedule"].is_boolean()) return "a notification's reschedule is not a flag";
    }
    return {};
}

}  // namespace

void NotificationManager::LoadStored() {
    if (!store_) return;
    auto loaded = store_->Load(kStoreKey, CheckSchedule);
    if (!loaded.document) {
        // A first run, with nothing stored, stays silent; the warning is for data that exists but
        // could not be used.
        if (!loaded.setAside.empty() || store_->HasKey(kStoreKey))
            Log::Warn("Notifications: the stored schedule is not readable; starting with none");
        return;
    }
    json doc = json::parse(*loaded.document, nullptr, false);
    // Relies on CheckSchedule having accepted the document, so "pending" is taken to be an array
    // of objects without testing again.
    for (const json& e : doc["pending"]) {
        ScheduledNotification s;
        s.notification.id = JsonValueOr(e, "id", 0);
        s.notification.title = JsonValueOr(e, "title", std::string());
        s.notification.body = JsonValueOr(e, "body", std::string());
        s.notification.group = JsonValueOr(e, "group", std::string());
        auto when = DateTime::Parse(JsonValueOr(e, "deliveryTime", std::string()));
        // The dropped entry stays in the store until the next Save writes the list without it.
        if (!when) continue;  // a damaged entry is dropped rather than delivered at a wrong time
        s.notification.deliveryTime = *when;
        s.channelId = JsonValueOr(e, "channel", std::string());
        s.reschedule = JsonValueOr(e, "reschedule", false);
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

// Replaces the whole channel list. Pending entries are not compared with it, so one restored from
// an earlier run stays even if its channel is gone.
void NotificationManager::Initialize(std::vector<NotificationChannel> channels) {
    channels_ = std::move(channels);
    initialized_ = true;
}

std::optional<LocalNotification> NotificationManager::CreateNotification() const {
    if (!initialized_) return std::nullopt;
    return LocalNotification{};
}

// The returned pointer refers to an element of pending_, so it is good only until the list next
// changes. Edits made through it reach the store with the next Save; SetReschedule saves at once.
// Null means that Initialize has not run or the channel is unknown, and the list is then
// unchanged.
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

// An unknown id changes nothing, though the schedule is still saved.
void NotificationManager::SetReschedule(int id, bool reschedule) {
    for (auto& s : pending_)
        if (s.notification.id == id) s.reschedule = reschedule;
    Save();
}

// Removes only entries whose id was scheduled since this object was made. If 7 was loaded from the
// store and 8 scheduled now, 8 goes and 7 stays, unless 7 was scheduled again in this run.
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

// An entry due exactly now counts: at 10:00, those for 09:59 and 10:00 are delivered and 10:01
// stays. They are raised in list order, not sorted by time.
void NotificationManager::DeliverDue(const DateTime& now) {
    std::vector<ScheduledNotification> due;
    for (const auto& s : pending_)
        if (s.notification.deliveryTime <= now) due.push_back(s);
    if (due.empty()) return;
    // The due entries were copied, and are removed and saved before a handler runs. A handler can
    // then schedule the same id again without losing it, and a crash inside one does not deliver
    // the batch twice.
    std::erase_if(pending_, [&](const auto& s) { return s.notification.deliveryTime <= now; });
    Save();
    for (const auto& s : due) onNotificationReceived.Invoke(s);
}

}  // namespace rb::sdk
