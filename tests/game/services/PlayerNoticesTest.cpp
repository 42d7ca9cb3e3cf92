/*
 * Checks the notices that tell a player about trouble such as a refused save, from the queue that
 * holds them to the toast that shows them. The first test drives the user data manager against a
 * folder that is missing, then present, then missing again, and takes notices straight from the
 * queue. The board tests put a NoticeBoard beside a toast and watch which text is up as time
 * passes.
 */
#include "game/services/PlayerNotices.h"

#include <unistd.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/services/Toast.h"
#include "tests/game/data/GameDataFixture.h"
#include "tests/game/services/BasePopupFixture.h"

namespace rb::game::test {
namespace {

// A save folder the disk refuses (it does not exist) tells the player once per spell of
// failures; the record stays whole in memory and goes out with the first save that works.
TEST_F(GameDataFixture, ARefusedSaveIsToldOnceAndLosesNothing) {
    // Notices are kept in static state, so ones left by an earlier test would be counted here.
    PlayerNotices::Reset();
    // The process id keeps test processes that run side by side out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("rb_notice_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    auto disk = std::make_shared<platform::KeyValueStore>(folder.string());
    manager = MakeManager(disk);
    ScopedLogCapture quiet;
    manager->LoadUserData();
    manager->UpdateCoin(100);
    manager->UpdateCoin(50);
    ASSERT_TRUE(PlayerNotices::TakeNext()) << "told on the first refused save";
    EXPECT_FALSE(PlayerNotices::TakeNext()) << "and not again while saves keep failing";
    EXPECT_EQ(manager->GetCurrentCoin(), 150);

    std::filesystem::create_directories(folder);
    // The first save that succeeds writes the full total, 100 + 50 + 1 = 151, so the two refused
    // updates are included.
    manager->UpdateCoin(1);
    EXPECT_FALSE(PlayerNotices::HasPending());
    auto stored = platform::KeyValueStore(folder.string()).Load("ball_data_t1");
    ASSERT_TRUE(stored.document);
    EXPECT_NE(stored.document->find("\"coin\":151"), std::string::npos) << *stored.document;

    std::filesystem::remove_all(folder);
    manager->UpdateCoin(1);
    EXPECT_TRUE(PlayerNotices::TakeNext()) << "a new failure after a good save is told again";
}

class NoticeBoardTest : public BasePopupFixture {
protected:
    void SetUp() override {
        BasePopupFixture::SetUp();
        PlayerNotices::Reset();
        GameObject* go = ui::CreateRect(controller->gameObject(), "Toast", {}, {600, 100});
        go->AddComponent<Canvas>();
        go->AddComponent<CanvasGroup>();
        label = ui::CreateText(go, "Description", {}, {560, 80}, "");
        toast = go->AddComponent<Toast>();
        toast->descriptionTxt = label;
        toast->stayDuration = 1.0f;
        // The toast starts hidden, and the board has to bring it up when a notice arrives.
        go->SetActive(false);
        controller->toast = toast;
        controller->gameObject()->AddComponent<NoticeBoard>();
    }
    Toast* toast = nullptr;
    Text* label = nullptr;
};

TEST_F(NoticeBoardTest, ShowsEachNoticeInTurnForItsLongerStay) {
    PlayerNotices::Tell("save", "first");
    PlayerNotices::Tell("level:2", "second");
    Run(0.1f);
    EXPECT_TRUE(toast->IsShowing());
    EXPECT_EQ(label->text, "first");
    // With the 0.1 s already run, this ends 0.2 s short of one DURATION plus the notice's stay,
    // far beyond the toast's own 1 s.
    Run(BasePopup::DURATION + NoticeBoard::kStaySeconds - 0.3f);
    EXPECT_EQ(label->text, "first") << "a notice outstays the toast's own " << toast->stayDuration << " s";
    // Leaves room for the first notice to finish its stay and close, and for the second to be up.
    Run(BasePopup::DURATION + 0.6f);
    EXPECT_EQ(label->text, "second");
    EXPECT_FALSE(PlayerNotices::HasPending());
}

}  // namespace
}  // namespace rb::game::test
