#pragma once
// Local reminder notifications: a come-back reminder planned at every start, a reminder when
// the free lucky spin is used and one when the daily gift is claimed. Each instance schedules
// at most one notification per channel; each start cancels everything before planning anew.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/InstanceSlot.h"
#include "engine/sdk/NotificationManager.h"

namespace rb::game {

enum class NotificationChannel { DefaultChannel = 0, ReminderChannel = 1, GameChannel = 2 };

const char* NotificationChannelId(NotificationChannel channel);

class MobileNotification final : public Component, public SingleInstance<MobileNotification> {
public:
    static constexpr int kGameReminderFirstDay = 1;   // days ahead
    static constexpr int kGameReminderSecondDay = 3;  // days ahead; same channel, so not scheduled
    static constexpr int kLuckySpinCutoffHour = 14;   // from this hour the reminder waits for morning
    static constexpr int kLuckySpinDelayHours = 8;
    static constexpr int kMorningHour = 8;            // 08:00, local time

    static const std::vector<std::string>& GameReminderBodies();
    static const std::vector<std::string>& LuckySpinBodies();
    static const std::vector<std::string>& DailyGiftBodies();
    static const char* LuckySpinTitle() { return "Free Spin await! \xF0\x9F\x8E\x81 "; }
    static const char* DailyGiftTitle() { return "Gift await! \xF0\x9F\x8E\x81 "; }

    // Delivery times from a local "now".
    static DateTime GameReminderTime(const DateTime& now, int days) { return now.AddDays(days); }
    static DateTime LuckySpinReminderTime(const DateTime& now);
    static DateTime DailyGiftReminderTime(const DateTime& now, bool receive);

    // The device's notification manager, shared by every instance (in memory until set).
    static void SetManager(std::shared_ptr<sdk::NotificationManager> manager);
    static sdk::NotificationManager& Manager();

    void Awake() override;
    void Start() override;
    // Hands out the notifications that fall due while the game runs, once a second.
    void Update() override;
    void OnDestroy() override;
    // The app calls this when its window gains or loses focus.
    void OnApplicationFocus(bool hasFocus);

    void SetLuckySpinReminder();
    void DailyRewardResetReminder(bool receive);

    const std::vector<sdk::LocalNotification>& listNotifications() const { return _listNotifications; }
    const std::vector<sdk::NotificationChannel>& defaultChannels() const { return _defaultNotificationChannels; }

private:
    void SetUpChannels();
    void SendNotification(const std::string& title, const std::string& body, const DateTime& deliveryTime,
                          bool reschedule, const std::string& channelId);
    DateTime Now() const;
    static std::string Pick(const std::vector<std::string>& bodies);

    std::vector<sdk::LocalNotification> _listNotifications;
    std::vector<sdk::NotificationChannel> _defaultNotificationChannels;
    EventList<const sdk::ScheduledNotification&>::Id subscription_ = 0;
    float secondsToDeliveryCheck_ = 0.0f;
    static constexpr float kDeliveryCheckSeconds = 1.0f;
};

}  // namespace rb::game
