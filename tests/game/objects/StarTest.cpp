/*
 * Hands a star contacts of various layers and tags and checks whether it counts as collected.
 * Contacts go straight into TriggerEnter or OnCollide, with no frames run, so the star's own
 * filters decide the outcome. A collected star must change the controller's total, its collider,
 * its icon and effect, and the first star of the controller fixture together; a refused one must
 * change none of them.
 */
#include "game/objects/Star.h"

#include <gtest/gtest.h>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "tests/game/level/GamePlayControllerFixture.h"

namespace playtest {
namespace {

TEST(StarTest, CollectedOnceByTheRightContacts) {
    enum class Path { Trigger, Collision };
    struct Case {
        const char* name;
        Path path;
        const char* layer;
        const char* tag;
        // The two paths filter differently: a trigger accepts the tested layers other than the
        // excluded one whatever the tag, while a collision also needs the Player tag.
        bool collected;
    } cases[] = {
        {"trigger, ball layer", Path::Trigger, "Ball", "Untagged", true},
        {"trigger, a box", Path::Trigger, "Box", "Untagged", true},
        {"trigger, excluded layer", Path::Trigger, "BallArea", "Player", false},
        {"touch by the player", Path::Collision, "Ball", "Player", true},
        {"touch by the player on the excluded layer", Path::Collision, "BallArea", "Player", false},
        {"touch by something else", Path::Collision, "Ball", "Untagged", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScene s({.withBall = false});
        // The star knows its excluded layer by number and the cases by name. If the two drifted
        // apart, the refused rows would be testing some other layer.
        ASSERT_EQ(Physics2D::NameToLayer("BallArea"), Star::kExcludedLayer);
        GameObject* go = s.scene->CreateObject("Star");
        auto* area = go->AddComponent<CircleCollider2D>();
        GameObject* icon = s.scene->CreateObject("Icon", go);
        GameObject* effect = s.scene->CreateObject("Effect", go);
        effect->SetActive(false);
        auto* star = go->AddComponent<Star>();
        star->icon = icon;
        star->effect = effect;
        GameObject* other = s.Body("Other", {0, 0, 0}, c.layer, c.tag);
        Collision2D contact;
        contact.gameObject = other;
        contact.collider = other->GetComponent<CircleCollider2D>();
        // Each contact is delivered twice, so a star that failed to remember its collection would
        // count 2.
        for (int i = 0; i < 2; ++i) {
            if (c.path == Path::Trigger)
                star->TriggerEnter(contact.collider);
            else
                star->OnCollide(contact);
        }
        EXPECT_EQ(s.controller->totalStars, c.collected ? 1 : 0);
        EXPECT_EQ(area->enabled(), !c.collected);
        EXPECT_EQ(icon->activeSelf(), !c.collected);
        EXPECT_EQ(effect->activeSelf(), c.collected);
        EXPECT_EQ(s.stars[0]->activeSelf(), c.collected);
    }
}

}  // namespace
}  // namespace playtest
