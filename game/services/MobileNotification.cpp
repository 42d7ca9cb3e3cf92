/*
 * Plans local reminders through one notification manager that all instances share and that
 * outlives them. The first Start or focus gain that finds the manager uninitialised sets up the
 * channels, cancels older plans and plans the come-back reminder; the spin and gift reminders are
 * added on request. All of them pass through SendNotification, which gives each channel one id and
 * refuses an id this instance has already used. Update then asks the manager to deliver what has
 * fallen due.
 */
#include "game/services/MobileNotification.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace rb::game {

namespace {
std::shared_ptr<sdk::NotificationManager>& SharedManager() {
    static std::shared_ptr<sdk::NotificationManager> manager = std::make_shared<sdk::NotificationManager>();
    return manager;
}
}  // namespace

const char* NotificationChannelId(NotificationChannel channel) {
    switch (channel) {
        case NotificationChannel::DefaultChannel: return "DefaultChannel";
        case NotificationChannel::ReminderChannel: return "ReminderChannel";
        case NotificationChannel::GameChannel: return "GameChannel";
    }
    return "DefaultChannel";
}

const std::vector<std::string>& MobileNotification::GameReminderBodies() {
    static const std::vector<std::string> bodies = {
        "\xF0\x9F\x8E\x88\xF0\x9F\x8E\x88 More and more level are coming. Have you beat'em all? \xF0\x9F\x8E\x88\xF0\x9F\x8E\x88",
        "\xF0\x9F\x94\xA5 You win so much level yesterday! How many can you beat today? \xF0\x9F\x94\xA5",
        "\xF0\x9F\x8F\x86\xEF\xB8\x8F\xF0\x9F\xA5\x81 We are missing you! Come back with us! \xEF\xB8\x8F\xF0\x9F\x8E\xB5\xEF\xB8\x8F\xF0\x9F\x8D\x92",
    };
    return bodies;
}

const std::vector<std::string>& MobileNotification::LuckySpinBodies() {
    static const std::vector<std::string> bodies = {
        "\xF0\x9F\x8E\x81 You got 1 free lucky spin. Try it now \xF0\x9F\x8E\x89",
        "\xF0\x9F\x92\x98\xEF\xB8\x8F Free spin available now. Roll and receive special reward!\xF0\x9F\x8E\x8A\xEF\xB8\x8F\xF0\x9F\x8E\xB6",
        "\xE2\x98\x80 Today is a beautiful day, our Hero has just sent you a lucky spin, take a chance to check it out \xEF\xB8\x8F\xF0\x9F\x8E\x88",
    };
    return bodies;
}

const std::vector<std::string>& MobileNotification::DailyGiftBodies() {
    static const std::vector<std::string> bodies = {
        "\xF0\x9F\x8E\x81 Come grab your HUGE daily prize! You've earned it! \xF0\x9F\x8E\x89",
        "\xF0\x9F\x92\x98\xEF\xB8\x8F Did you receive the gift today? \xF0\x9F\x8E\x8A\xEF\xB8\x8F\xF0\x9F\x8E\xB6",
        "\xE2\x98\x80\xEF\xB8\x8F Today is a beautiful day, our Hero has just sent you a special gift, take a chance to check it out \xEF\xB8\x8F\xF0\x9F\x8E\x88",
    };
    return bodies;
}

// Before 14:00 the reminder comes eight hours later, so 13:59 gives 21:59 the same day. From 14:00
// on it would fall late in the evening, so 14:00 gives 08:00 the next day.
DateTime MobileNotification::LuckySpinReminderTime(const DateTime& now) {
    if (now.Hour() < kLuckySpinCutoffHour) return now.AddHours(kLuckySpinDelayHours);
    return now.Date().AddDays(1).AddHours(kMorningHour);
}

// At 07:30 an unclaimed gift is announced at 08:00 today, a claimed one at 08:00 tomorrow. From
// 08:00 on the answer is tomorrow either way, so the time returned is later than now in every
// case.
DateTime MobileNotification::DailyGiftReminderTime(const DateTime& now, bool receive) {
    DateTime morning = now.Date().AddHours(kMorningHour);
    return (now.Hour() >= kMorningHour || receive) ? morning.AddDays(1) : morning;
}

// Null puts a fresh in-memory manager in place, so the shared pointer is never empty and Manager()
// can dereference it unchecked.
void MobileNotification::SetManager(std::shared_ptr<sdk::NotificationManager> manager) {
    SharedManager() = manager ? std::move(manager) : std::make_shared<sdk::NotificationManager>();
}

sdk::NotificationManager& MobileNotification::Manager() { return *SharedManager(); }

void MobileNotification::Awake() { ClaimInstance(); }

void MobileNotification::OnDestroy() {
    // The manager outlives this component, so the handler has to be taken off by hand; an id of 0
    // means this instance never subscribed.
    if (subscription_) Manager().onNotificationReceived.Remove(subscription_);
    ReleaseInstance();
}

void MobileNotification::Start() {
    // An initialised manager keeps its pending plans: a later instance neither cancels nor replans
    // them.
    if (!Manager().initialized()) SetUpChannels();
}

void MobileNotification::Update() {
    // Unscaled time keeps deliveries going while the game's time scale is zero. The countdown
    // starts at 0, so the first update checks at once, and it restarts at a full second, so a long
    // frame causes one check and no catching up.
    secondsToDeliveryCheck_ -= Time::unscaledDeltaTime();
    if (secondsToDeliveryCheck_ > 0.0f) return;
    secondsToDeliveryCheck_ = kDeliveryCheckSeconds;
    Manager().DeliverDue(Now());
}

void MobileNotification::OnApplicationFocus(bool hasFocus) {
    if (hasFocus && !Manager().initialized()) SetUpChannels();
}

DateTime MobileNotification::Now() const { return DateTime::Now(scene()->engine().clock()); }

// Needs a non-empty list. The upper bound counts as exclusive: three bodies give an index from 0
// to 2.
std::string MobileNotification::Pick(const std::vector<std::string>& bodies) {
    return bodies[static_cast<size_t>(Random::Range(0, static_cast<int>(bodies.size())))];
}

void MobileNotification::SetUpChannels() {
    _defaultNotificationChannels = {
        {"DefaultChannel", "Default Game Channel", "Generic notifications"},
        {"ReminderChannel", "Reminder Channel", "Reminder notifications"},
        {"GameChannel", "Game Channel", "Game notifications"},
    };
    sdk::NotificationManager& m = Manager();
    m.Initialize(_defaultNotificationChannels);
    // Clears what an earlier run left pending, so the come-back reminder counts from this start.
    // This has to precede the SendNotification calls below, or it would cancel the new plans too.
    m.CancelAllNotifications();
    m.CancelAllScheduledOnDevice();
    // Drops this instance's earlier subscription, so a repeated setup does not log each delivery
    // twice.
    if (subscription_) m.onNotificationReceived.Remove(subscription_);
    subscription_ = m.onNotificationReceived.Add([](const sdk::ScheduledNotification& s) {
        Log::Debug("Notification received: id " + std::to_string(s.notification.id) + ", title \"" +
                   s.notification.title + "\", body \"" + s.notification.body + "\", channel " + s.channelId);
    });
    const char* game = NotificationChannelId(NotificationChannel::GameChannel);
    DateTime now = Now();
    // Both passes use the game channel and so the same id: day 1 is scheduled, and
    // SendNotification turns day 3 away.
    for (int day : {kGameReminderFirstDay, kGameReminderSecondDay})
        SendNotification("", Pick(GameReminderBodies()), GameReminderTime(now, day), true, game);
}

void MobileNotification::SetLuckySpinReminder() {
    SendNotification(LuckySpinTitle(), Pick(LuckySpinBodies()), LuckySpinReminderTime(Now()), false,
                     NotificationChannelId(NotificationChannel::ReminderChannel));
}

void MobileNotification::DailyRewardResetReminder(bool receive) {
    SendNotification(DailyGiftTitle(), Pick(DailyGiftBodies()), DailyGiftReminderTime(Now(), receive), true,
                     NotificationChannelId(NotificationChannel::DefaultChannel));
}

void MobileNotification::SendNotification(const std::string& title, const std::string& body,
                                          const DateTime& deliveryTime, bool reschedule, const std::string& channelId) {
    sdk::NotificationManager& m = Manager();
    std::optional<sdk::LocalNotification> n = m.CreateNotification();
    // Nothing has been recorded yet, so a later call for the same channel can still succeed.
    if (!n) return;
    n->title = title;
    n->body = body;
    n->group = channelId.empty() ? "DefaultChannel" : channelId;
    n->deliveryTime = deliveryTime;
    // A channel name that matches none of the three keeps id 0, which it shares with
    // DefaultChannel, though its group stays the name given.
    n->id = 0;
    for (auto c : {NotificationChannel::DefaultChannel, NotificationChannel::ReminderChannel, NotificationChannel::GameChannel})
        if (channelId == NotificationChannelId(c)) n->id = static_cast<int>(c);
    // The first notification for an id stands: a second lucky spin reminder from the same instance
    // is dropped and does not move the delivery time.
    bool known = std::any_of(_listNotifications.begin(), _listNotifications.end(),
                             [&](const sdk::LocalNotification& x) { return x.id == n->id; });
    if (known) return;
    // Recorded before scheduling, so the id counts as used even if the manager then returns no
    // entry.
    _listNotifications.push_back(*n);
    // An empty channel id schedules on the default channel, as its group says.
    if (sdk::ScheduledNotification* scheduled = m.ScheduleNotification(*n, n->group)) scheduled->reschedule = reschedule;
    m.SetReschedule(n->id, reschedule);
}

}  // namespace rb::game
