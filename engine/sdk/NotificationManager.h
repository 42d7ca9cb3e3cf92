#pragma once
// Local reminder notifications: channels, scheduling, cancelling, and the "reschedule" flag
// (keep it after a restart of the device). The schedule is kept as JSON in the data folder, so
// what one run of the game planned is still known to the next. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Event.h"

namespace rb::platform {
class KeyValueStore;
}

namespace rb::sdk {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // the manager's default
};

struct LocalNotification {
    int id = 0;
    std::string title;
    std::string body;
    std::string group;
    DateTime deliveryTime;  // local time
};

struct ScheduledNotification {
    LocalNotification notification;
    std::string channelId;
    bool reschedule = false;
};

class NotificationManager {
public:
    static constexpr const char* kStoreKey = "notifications";

    // A null store keeps the schedule in memory only.
    explicit NotificationManager(std::shared_ptr<platform::KeyValueStore> store = nullptr);
    ~NotificationManager();

    bool initialized() const { return initialized_; }
    void Initialize(std::vector<NotificationChannel> channels);
    const std::vector<NotificationChannel>& channels() const { return channels_; }

    // None until the manager is initialised.
    std::optional<LocalNotification> CreateNotification() const;
    // Schedules on the channel; returns the scheduled entry (null for an unknown channel).
    ScheduledNotification* ScheduleNotification(const LocalNotification& notification, const std::string& channelId);
    void SetReschedule(int id, bool reschedule);
    // Every notification this manager has scheduled in this run.
    void CancelAllNotifications();
    // Every notification waiting on the device, whoever scheduled it.
    void CancelAllScheduledOnDevice();

    const std::vector<ScheduledNotification>& pending() const { return pending_; }
    // Delivers (and removes) the notifications due by now while the game runs.
    void DeliverDue(const DateTime& now);
    EventList<const ScheduledNotification&> onNotificationReceived;

private:
    void Save();
    void LoadStored();

    std::shared_ptr<platform::KeyValueStore> store_;
    bool initialized_ = false;
    std::vector<NotificationChannel> channels_;
    std::vector<ScheduledNotification> pending_;
    std::vector<int> scheduledThisRun_;
};

}  // namespace rb::sdk
