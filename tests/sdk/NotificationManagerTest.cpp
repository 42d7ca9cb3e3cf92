/*
 * Checks how scheduled notifications are stored, replaced, cancelled and delivered. A manager
 * takes its channels through Initialize, and scheduling on a channel it does not know is refused.
 * Restarts are played by building a second manager over the same stored data, and the passing of
 * time by giving DeliverDue a chosen moment, so no test waits.
 */
#include "engine/sdk/NotificationManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"
#include "platform/TempFolder.h"

namespace rb::sdk {
namespace {

std::vector<NotificationChannel> Channels() { return {{"DefaultChannel", "Default Game Channel", "Generic notifications"}, {"GameChannel", "Game Channel", "Game notifications"}}; }

// Builds a notification whose title follows from its id, such as "t2" for id 2, so a reloaded
// entry can be recognised by its content.
LocalNotification At(int id, const DateTime& when) {
    LocalNotification n;
    n.id = id;
    n.title = "t" + std::to_string(id);
    n.body = "b";
    n.deliveryTime = when;
    return n;
}

const DateTime kNoon = *DateTime::FromParts(2026, 3, 10, 12, 0);

TEST(NotificationManager, NothingBeforeInitialisationOrOnAnUnknownChannel) {
    NotificationManager m;
    EXPECT_FALSE(m.CreateNotification());
    m.Initialize(Channels());
    ASSERT_TRUE(m.CreateNotification());
    ScopedLogCapture log;
    // A refused schedule returns null, logs the channel name and leaves nothing pending.
    EXPECT_EQ(m.ScheduleNotification(At(1, kNoon), "Nope"), nullptr);
    EXPECT_TRUE(log.Contains("no channel 'Nope'"));
    EXPECT_TRUE(m.pending().empty());
}

TEST(NotificationManager, ScheduleIsKeptInTheDataFolder) {
    test::TempFolder folder;
    auto store = std::make_shared<platform::KeyValueStore>(folder.path());
    {
        NotificationManager m(store);
        m.Initialize(Channels());
        m.ScheduleNotification(At(2, kNoon.AddDays(1)), "GameChannel");
        m.SetReschedule(2, true);
    }
    // A new store on the same folder has no memory of the first one, so what it finds must have
    // been written to disk. The pending list is already filled here without a call to Initialize.
    NotificationManager next(std::make_shared<platform::KeyValueStore>(folder.path()));
    ASSERT_EQ(next.pending().size(), 1u);
    const ScheduledNotification& s = next.pending()[0];
    EXPECT_EQ(s.notification.id, 2);
    EXPECT_EQ(s.notification.title, "t2");
    EXPECT_EQ(s.notification.deliveryTime, kNoon.AddDays(1));
    EXPECT_EQ(s.channelId, "GameChannel");
    EXPECT_TRUE(s.reschedule);
}

TEST(NotificationManager, UnreadableScheduleStartsEmpty) {
    auto store = std::make_shared<platform::KeyValueStore>("");
    // The text is valid JSON, but pending is a number where a list belongs. The manager reports
    // this and starts with no entries.
    store->Save(NotificationManager::kStoreKey, R"({"pending": 5})");
    ScopedLogCapture log;
    NotificationManager m(store);
    EXPECT_TRUE(m.pending().empty());
    EXPECT_TRUE(log.Contains("not readable"));
    // One bad entry must not cost the others: "soon" is no time, so id 1 is dropped while id 2 is
    // kept.
    store->Save(NotificationManager::kStoreKey, R"({"pending": [{"id": 1, "deliveryTime": "soon"}, {"id": 2, "deliveryTime": "2026-03-10T08:00:00"}]})");
    NotificationManager partial(store);
    ASSERT_EQ(partial.pending().size(), 1u);  // the entry without a real time is dropped
    EXPECT_EQ(partial.pending()[0].notification.id, 2);
}

TEST(NotificationManager, SameIdReplacesAndCancelsReachWhatTheySay) {
    NotificationManager m;
    m.Initialize(Channels());
    m.ScheduleNotification(At(0, kNoon), "DefaultChannel");
    // The id is the key. Scheduling id 0 again moves it to one o'clock instead of adding a second
    // entry.
    m.ScheduleNotification(At(0, kNoon.AddHours(1)), "DefaultChannel");
    ASSERT_EQ(m.pending().size(), 1u);
    EXPECT_EQ(m.pending()[0].notification.deliveryTime, kNoon.AddHours(1));

    // Both managers share this store, so the second one starts with id 2 from the earlier run and
    // then adds id 0 itself. That makes the reach of the two cancel calls differ: the first leaves
    // id 2, the second removes it too.
    auto store = std::make_shared<platform::KeyValueStore>("");
    {
        NotificationManager earlierRun(store);
        earlierRun.Initialize(Channels());
        earlierRun.ScheduleNotification(At(2, kNoon), "GameChannel");
    }
    NotificationManager run(store);
    run.Initialize(Channels());
    run.ScheduleNotification(At(0, kNoon), "DefaultChannel");
    run.CancelAllNotifications();  // only what this run scheduled
    ASSERT_EQ(run.pending().size(), 1u);
    EXPECT_EQ(run.pending()[0].notification.id, 2);
    run.CancelAllScheduledOnDevice();
    EXPECT_TRUE(run.pending().empty());
}

TEST(NotificationManager, DueNotificationsArriveOnceWhileRunning) {
    NotificationManager m;
    m.Initialize(Channels());
    m.ScheduleNotification(At(0, kNoon), "DefaultChannel");
    m.ScheduleNotification(At(2, kNoon.AddDays(1)), "GameChannel");
    std::vector<int> received;
    m.onNotificationReceived.Add([&](const ScheduledNotification& s) { received.push_back(s.notification.id); });
    // One second early delivers nothing, while the exact delivery time already counts as due.
    m.DeliverDue(kNoon.AddSeconds(-1));
    EXPECT_TRUE(received.empty());
    m.DeliverDue(kNoon);
    // Two hours later id 0 must not arrive again, because delivery took it off the pending list.
    // Id 2 is due the next day and stays.
    m.DeliverDue(kNoon.AddHours(2));
    EXPECT_EQ(received, std::vector<int>{0});
    EXPECT_EQ(m.pending().size(), 1u);
}

}  // namespace
}  // namespace rb::sdk
