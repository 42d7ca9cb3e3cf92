/*
 * Lets a random player loose on a small screen with a popup, and checks what it considers tappable
 * and that it never gets stuck. PopupScreen builds the screen and counts clicks through button
 * listeners. One test asks TappableNow directly with the popup hidden and then shown; the other
 * alternates Step with a frame of the engine for a long run and compares the counts of two runs.
 */
#include "app/RandomPlayer.h"

#include <gtest/gtest.h>

#include <array>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"

namespace {

// A screen with an "open" button and a popup that, when shown, covers the whole screen and
// holds a "close" button; a switched-off button and a quit button sit beside them.
struct PopupScreen {
    rb::Engine engine{{.deterministic = true}};
    rb::InputSystem input{engine};
    rb::GameObject* popup = nullptr;
    int opened = 0, closed = 0, disabledClicks = 0, quits = 0;

    PopupScreen() {
        rb::UiSystem::Get(engine);
        rb::Scene& scene = engine.scenes().CreateEmptyActiveScene("Screen");
        rb::Canvas* hud = rb::ui::CreateCanvas(scene, "hud", 0);
        // The listener holds this, so the screen must stay where it was built. popup is still null
        // at this point and is read only when the button is clicked.
        rb::ui::CreateButton(hud->gameObject(), "open", {-300, 0}, {200, 100})->onClick.AddListener([this] {
            ++opened;
            popup->SetActive(true);
        });
        rb::Button* off = rb::ui::CreateButton(hud->gameObject(), "off", {300, 0}, {200, 100});
        off->interactable = false;
        off->onClick.AddListener([this] { ++disabledClicks; });
        // Wide, so stray taps anywhere would find it often.
        rb::ui::CreateButton(hud->gameObject(), "quitButton", {0, -250}, {1200, 200})->onClick.AddListener([this] { ++quits; });
        // Order 10 against the hud's 0 puts the popup in front.
        rb::Canvas* layer = rb::ui::CreateCanvas(scene, "popups", 10);
        popup = rb::ui::CreateImage(layer->gameObject(), "shade", {0, 0}, {1280, 720})->gameObject();
        // The button is a child of the shade, so one SetActive call shows or hides both.
        rb::ui::CreateButton(popup, "close", {0, 200}, {120, 80})->onClick.AddListener([this] {
            ++closed;
            popup->SetActive(false);
        });
        popup->SetActive(false);
        engine.RunFrames(1);
    }
};

TEST(RandomPlayer, OffersOnlyWhatAFingerCouldWorkOnTopAndLeavesTheUntouchedAlone) {
    PopupScreen s;
    auto tappable = rb::app::RandomPlayer::TappableNow(s.engine, {"quitButton"});
    ASSERT_EQ(tappable.size(), 1u) << "the open button only: the other is switched off, the quit button untouched";
    // Buttons are placed from the middle of the 1280 by 720 screen and taps from its corner: -300
    // becomes 340, and a y of 0 becomes 360.
    EXPECT_NEAR(tappable[0].x, 640 - 300, 0.5f);
    EXPECT_NEAR(tappable[0].y, 360, 0.5f);
    // With no names to leave alone the quit button is offered as well; the switched-off one still
    // isn't.
    EXPECT_EQ(rb::app::RandomPlayer::TappableNow(s.engine).size(), 2u);

    s.popup->SetActive(true);
    s.engine.RunFrames(1);
    tappable = rb::app::RandomPlayer::TappableNow(s.engine, {"quitButton"});
    ASSERT_EQ(tappable.size(), 1u) << "the close button only: the shade covers the open button";
    EXPECT_NEAR(tappable[0].y, 360 + 200, 0.5f);
}

TEST(RandomPlayer, OpensAndClosesThePopupAgainAndAgainAndPlaysTheSameFromTheSameSeed) {
    auto play = [](uint64_t seed) {
        PopupScreen s;
        rb::app::RandomPlayer player(s.engine, s.input, seed, {"quitButton"});
        for (int f = 0; f < 6000; ++f) {
            // The step comes first, so its touches are there for the frame that follows.
            player.Step();
            s.engine.RunFrames(1);
        }
        EXPECT_GT(player.uiTaps(), 20);
        EXPECT_EQ(s.disabledClicks, 0);
        EXPECT_EQ(s.quits, 0) << "not even a stray tap works an untouched button";
        return std::array<int, 2>{s.opened, s.closed};
    };
    const auto first = play(3);
    EXPECT_GE(first[0], 5) << "the popup was opened many times";
    // The run may end with the popup open, so closings may be one behind: 8 openings with 7
    // closings pass.
    EXPECT_GE(first[1], first[0] - 1) << "and closed after each opening";
    EXPECT_EQ(play(3), first) << "the same seed plays the same run";
}

}  // namespace
