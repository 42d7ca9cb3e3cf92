/*
 * Checks when local reminders are due, which texts and channels they carry, and how they are
 * planned, cancelled and delivered. The time rules are tested as plain functions of a local time.
 * The remaining scheduling tests go through NotificationScene, which installs a manager and a fake
 * clock, adds the component and runs one frame so that it starts. From there a test requests
 * reminders, moves the clock and looks at the manager's pending list.
 */
#include "game/services/MobileNotification.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"

namespace rb::game {
namespace {

// A time in March 2026, on the 10th unless a day is given. The result is dereferenced without a
// check, so the parts must form a real date.
DateTime Local(int h, int m, int day = 10) { return *DateTime::FromParts(2026, 3, day, h, m); }

TEST(MobileNotification, LuckySpinReminderTimes) {
    struct Case {
        int h, m;
        DateTime expected;
    };
    // The reminder falls eight hours later if that is still before 22:00: 13:59 gives 21:59. From
    // 14:00 on it moves to 8:00 the next morning, and midnight plus eight hours is 8:00 the same
    // day.
    const Case cases[] = {
        {13, 59, Local(21, 59)},  {14, 0, Local(8, 0, 11)}, {0, 0, Local(8, 0)},
        {23, 59, Local(8, 0, 11)}, {9, 30, Local(17, 30)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MobileNotification::LuckySpinReminderTime(Local(c.h, c.m)), c.expected) << c.h << ":" << c.m;
}

TEST(MobileNotification, DailyGiftReminderTimes) {
    struct Case {
        int h, m;
        bool receive;
        DateTime expected;
    };
    // The target is the next 8:00 strictly after now, so at 8:00 sharp it is already tomorrow's.
    // With receive true, today's 8:00 is passed over even at 7:30.
    const Case cases[] = {
        {7, 30, false, Local(8, 0)},     {8, 0, false, Local(8, 0, 11)}, {7, 59, false, Local(8, 0)},
        {7, 30, true, Local(8, 0, 11)},  {23, 0, false, Local(8, 0, 11)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MobileNotification::DailyGiftReminderTime(Local(c.h, c.m), c.receive), c.expected)
            << c.h << ":" << c.m << " receive " << c.receive;
}

TEST(MobileNotification, GiftReminderCrossesTheMonthEnd) {
    // 20:00 is past today's 8:00, so a day is added, and the 28th is the last day of February in
    // 2026.
    EXPECT_EQ(MobileNotification::DailyGiftReminderTime(*DateTime::FromParts(2026, 2, 28, 20, 0), false),
              *DateTime::FromParts(2026, 3, 1, 8, 0));
}

// A scene with the notification component at a local time of day set by a fake clock.
struct NotificationScene {
    Engine engine{{.deterministic = true}};
    std::shared_ptr<FakeClock> clock;
    MobileNotification* notes = nullptr;

    NotificationScene(int hour, int minute, std::shared_ptr<sdk::NotificationManager> manager = nullptr) {
        // The manager is static and must be in place before the component starts in the frame
        // below. Without one from the caller, a fresh manager keeps tests from seeing each other's
        // plans.
        MobileNotification::SetManager(manager ? manager : std::make_shared<sdk::NotificationManager>());
        // 2026-03-10 at hour:minute local, with the local zone two hours ahead of UTC.
        clock = std::make_shared<FakeClock>(Local(hour, minute).ToUnixMs() - 120 * 60'000, 120);
        // Set before the component exists, so its start already reads the fake time. For 10:15 the
        // clock holds 08:15 UTC, which its 120-minute offset turns back into 10:15 local.
        engine.SetClock(clock);
        engine.scenes().CreateEmptyActiveScene();
        notes = engine.scenes().activeScene()->CreateObject("Notifications")->AddComponent<MobileNotification>();
        engine.RunFrames(1);
    }
    ~NotificationScene() { MobileNotification::SetManager(nullptr); }
    // Returns null when no pending entry has this id. The pointer leads into the manager's list,
    // so look it up again after anything that may change the list.
    const sdk::ScheduledNotification* Pending(int id) {
        for (const auto& s : MobileNotification::Manager().pending())
            if (s.notification.id == id) return &s;
        return nullptr;
    }
};

// Tests accept whichever listed text was picked, since they do not control the choice.
bool OneOf(const std::string& s, const std::vector<std::string>& options) {
    return std::find(options.begin(), options.end(), s) != options.end();
}

TEST(MobileNotification, StartSetsUpChannelsAndOnlyTheOneDayReminder) {
    NotificationScene s(10, 15);
    const auto& channels = s.notes->defaultChannels();
    ASSERT_EQ(channels.size(), 3u);
    EXPECT_EQ(channels[0].id, "DefaultChannel");
    EXPECT_EQ(channels[0].name, "Default Game Channel");
    EXPECT_EQ(channels[1].description, "Reminder notifications");
    EXPECT_EQ(channels[2].name, "Game Channel");
    ASSERT_EQ(MobileNotification::Manager().pending().size(), 1u);
    const sdk::ScheduledNotification* game = s.Pending(2);
    ASSERT_NE(game, nullptr);
    // Exactly one day after the start: 10:15 on the 11th.
    EXPECT_EQ(game->notification.deliveryTime, Local(10, 15, 11));
    EXPECT_EQ(game->notification.title, "");
    EXPECT_EQ(game->notification.group, "GameChannel");
    EXPECT_TRUE(OneOf(game->notification.body, MobileNotification::GameReminderBodies()));
    EXPECT_TRUE(game->reschedule);
}

TEST(MobileNotification, EachStartCancelsWhatAnEarlierRunPlanned) {
    auto store = std::make_shared<platform::KeyValueStore>("");
    {
        // The inner scope ends this manager before the next one is made, so its plan survives only
        // in the shared store.
        sdk::NotificationManager earlierRun(store);
        earlierRun.Initialize({{"ReminderChannel", "r", "r"}});
        sdk::LocalNotification spin;
        spin.id = 1;
        spin.deliveryTime = Local(9, 0, 12);
        earlierRun.ScheduleNotification(spin, "ReminderChannel");
    }
    auto device = std::make_shared<sdk::NotificationManager>(store);
    // Confirms that the old plan really was loaded; otherwise its absence after the start would
    // prove nothing.
    ASSERT_EQ(device->pending().size(), 1u);
    NotificationScene s(10, 0, device);
    EXPECT_EQ(s.Pending(1), nullptr);
    ASSERT_NE(s.Pending(2), nullptr);
    EXPECT_EQ(sdk::NotificationManager(store).pending().size(), 1u) << "the store holds only the new plan";
    // Focus on an initialised manager changes nothing.
    s.notes->OnApplicationFocus(true);
    EXPECT_EQ(MobileNotification::Manager().pending().size(), 1u);
}

TEST(MobileNotification, SpinReminderTextsTimeAndOnlyOncePerInstance) {
    NotificationScene s(13, 59);
    s.notes->SetLuckySpinReminder();
    const sdk::ScheduledNotification* spin = s.Pending(1);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->notification.deliveryTime, Local(21, 59));
    EXPECT_EQ(spin->notification.title, "Free Spin await! \xF0\x9F\x8E\x81 ");
    EXPECT_TRUE(OneOf(spin->notification.body, MobileNotification::LuckySpinBodies()));
    EXPECT_FALSE(spin->reschedule);
    // Moves the time to 14:00, where a newly scheduled reminder would be due at 8:00 the next day.
    // Finding 21:59 below therefore shows that the second request was ignored.
    s.clock->AdvanceSeconds(60);
    s.notes->SetLuckySpinReminder();
    EXPECT_EQ(s.Pending(1)->notification.deliveryTime, Local(21, 59)) << "the second request is not scheduled";
    EXPECT_EQ(s.notes->listNotifications().size(), 2u);  // the game reminder and the spin
}

TEST(MobileNotification, GiftReminderOnTheDefaultChannel) {
    NotificationScene s(7, 30);
    s.notes->DailyRewardResetReminder(false);
    const sdk::ScheduledNotification* gift = s.Pending(0);
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->notification.deliveryTime, Local(8, 0));
    EXPECT_EQ(gift->notification.title, "Gift await! \xF0\x9F\x8E\x81 ");
    EXPECT_EQ(gift->notification.group, "DefaultChannel");
    EXPECT_EQ(gift->channelId, "DefaultChannel");
    EXPECT_TRUE(OneOf(gift->notification.body, MobileNotification::DailyGiftBodies()));
    EXPECT_TRUE(gift->reschedule);
}

TEST(MobileNotification, ArrivalWhileRunningWritesADebugLine) {
    NotificationScene s(13, 0);
    s.notes->SetLuckySpinReminder();
    ScopedLogCapture log;
    // The arrival line is written at debug level and would be filtered out under a higher minimum.
    Log::SetMinimumLevel(LogLevel::Debug);
    // From 13:00 the reminder is due at 21:00. This stops at 20:59:59, and the single second added
    // below reaches it; the frames run after each step give the component time to notice.
    s.clock->AdvanceSeconds(8 * 3600 - 1);
    s.engine.RunSeconds(1.5);
    EXPECT_FALSE(log.Contains("Notification received"));
    s.clock->AdvanceSeconds(1);
    s.engine.RunSeconds(1.5);
    EXPECT_TRUE(log.Contains("Notification received: id 1, title \"Free Spin await!"));
    EXPECT_TRUE(log.Contains("channel ReminderChannel"));
    // A delivered spin reminder does not repeat, so it leaves the pending list.
    EXPECT_EQ(s.Pending(1), nullptr);
}

TEST(MobileNotification, TextsAreTheGamesOwn) {
    // The list sizes matter to the checks below, which index into the lists directly.
    for (const auto* list : {&MobileNotification::GameReminderBodies(), &MobileNotification::LuckySpinBodies(),
                             &MobileNotification::DailyGiftBodies()})
        EXPECT_EQ(list->size(), 3u);
    EXPECT_NE(MobileNotification::GameReminderBodies()[2].find("We are missing you! Come back with us!"), std::string::npos);
    EXPECT_NE(MobileNotification::LuckySpinBodies()[0].find("You got 1 free lucky spin. Try it now"), std::string::npos);
    EXPECT_NE(MobileNotification::DailyGiftBodies()[1].find("Did you receive the gift today?"), std::string::npos);
}

}  // namespace
}  // namespace rb::game
