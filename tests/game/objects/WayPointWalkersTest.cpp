// The way-point walkers: which points they visit in which order, what they report when, and how
// a switched walker answers a command that comes halfway through a step.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/camera/CameraCinematics.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/CinematicView.h"
#include "game/objects/AutoMoving.h"
#include "game/objects/AutoMovingPivotPlatform.h"
#include "game/objects/PivotGear.h"
#include "game/objects/TriggerMoving.h"
#include "game/services/SimpleAudio.h"
#include "tests/game/level/GamePlayControllerFixture.h"

namespace playtest {
namespace {

// A walker of kind T on points one unit apart at 1 unit/s (each step takes 1 s), driving a
// separate target, with the way points' positions as given.
template <class T>
struct Walk {
    // The fixture owns the whole scene. The raw pointers below refer to objects in it and are good
    // only as long as this Walk lives.
    LevelScene s{{.withBall = false}};
    T* walker = nullptr;
    GameObject* target = nullptr;
    std::vector<int> reached;  // pointIndex each time it changes
    // Starting from -1, which is no point's index, makes the first watched frame record the index
    // the walker starts with, so the expected lists begin with 0.
    int lastIndex = -1;

    // The optional setup runs after the defaults and before activation, so a test can override a
    // default and the walker still wakes with the final values.
    explicit Walk(std::vector<Vector3> points, std::function<void(T&)> setup = {}) {
        GameObject* go = s.scene->CreateObject("Walker");
        go->SetActive(false);  // the fields are set before it wakes, as a scene would have them
        GameObject* marks = s.scene->CreateObject("Points", go);
        // The children's order under the parent is the order of the path.
        for (Vector3 p : points) s.scene->CreateObject("P", marks)->transform().SetPosition(p);
        target = s.scene->CreateObject("Target");
        walker = go->template AddComponent<T>();
        walker->target = target;
        walker->pointParent = marks;
        walker->startAtFirstPoint = true;
        walker->line = go->template AddComponent<LineRenderer>();
        if (setup) setup(*walker);
        go->SetActive(true);
    }
    void Run(double seconds) {
        // Rounding turns a span such as 1.0 / 60.0 into exactly one frame, where cutting off the
        // fraction could give none. Index changes are noticed only here: running the inner scene
        // directly also moves time on, but records nothing.
        const int frames = static_cast<int>(std::lround(seconds * 60.0));
        for (int i = 0; i < frames; ++i) {
            s.engine.RunFrames(1);
            if (walker->pointIndex != lastIndex) reached.push_back(lastIndex = walker->pointIndex);
        }
    }
    float X() const { return target->transform().Position().x; }
};

// Each point's x equals its index, so on the way out at 1 unit/s the target's x is also the
// seconds walked.
const std::vector<Vector3> kThree = {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
const std::vector<Vector3> kFour = {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}};

TEST(AutoMovingTest, ClosedLoopsAndBackAndForthVisitTheirPointsInTurn) {
    struct Case {
        const char* name;
        std::vector<Vector3> points;
        bool openEnded;
        double seconds;
        std::vector<int> reached;
        // A closed loop reports every finished step as a next move: the three-point one finishes
        // steps at 1, 2, 4 and 5 s, so 4 by 5.5 s. Back and forth reports only at the ends: next
        // at 2 and 6 s, back at 4 s.
        int nextCompletes, backCompletes;
        size_t linePoints;
    };
    const std::vector<Case> cases = {
        // The closing step of three points is the diagonal 2 -> 0: two units, two seconds.
        {"closed loop of three", kThree, false, 5.5, {0, 1, 2, 0, 1}, 4, 0, 4},
        {"closed loop of two", {{0, 1, 0}, {1, 1, 0}}, false, 3.5, {0, 1, 0, 1}, 3, 0, 2},
        {"back and forth", kThree, true, 6.5, {0, 1, 2, 1, 0, 1, 2}, 2, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Walk<AutoMoving> w(c.points, [&](AutoMoving& m) { m.openEnded = c.openEnded; });
        int nextCompletes = 0, backCompletes = 0;
        w.walker->onMoveNextComplete.AddListener([&] { ++nextCompletes; });
        w.walker->onMoveBackComplete.AddListener([&] { ++backCompletes; });
        w.Run(c.seconds);
        EXPECT_EQ(w.reached, c.reached);
        EXPECT_EQ(nextCompletes, c.nextCompletes);
        EXPECT_EQ(backCompletes, c.backCompletes);
        const auto& line = w.walker->line.Get()->positions;
        ASSERT_EQ(line.size(), c.linePoints);
        // Three points give a line of four, the first repeated. Two points stay at two, since the
        // way back covers the same segment.
        if (!c.openEnded && c.points.size() > 2) {
            EXPECT_EQ(line.back(), line.front()) << "the loop is drawn closed";
        }
    }
}

TEST(AutoMovingTest, TurnsReportAfterTheTurningStepHasStarted) {
    Walk<AutoMoving> w(kThree, [](AutoMoving& m) { m.openEnded = true; });
    std::vector<bool> increasingAtReport;
    w.walker->onMoveNextComplete.AddListener([&] { increasingAtReport.push_back(w.walker->increasing()); });
    w.Run(2.2);
    // Only the turn at 2 s falls within the 2.2 s run, hence a single entry. It is false because
    // the direction has already flipped when the listener is called.
    EXPECT_EQ(increasingAtReport, (std::vector<bool>{false}));
    EXPECT_LT(w.X(), 2.0f) << "already on its way down when it reports the turn";
}

TEST(AutoMovingTest, StartModes) {
    {
        Walk<AutoMoving> w(kThree, [](AutoMoving& m) {
            m.autoMove = false;
            m.onBallEnterMove = true;
        });
        w.Run(1.5);
        EXPECT_FLOAT_EQ(w.X(), 0.0f) << "waits for its first Active()";
        w.walker->Active();
        w.walker->Active();  // a walk already runs: nothing new
        w.Run(1.5);
        // Time spent waiting does not count: 1.5 s after the command only point 1 has been
        // reached.
        EXPECT_EQ(w.reached, (std::vector<int>{0, 1}));
    }
    {
        Walk<AutoMoving> w(kThree, [](AutoMoving& m) { m.autoMove = false; });
        w.Run(1.5);
        EXPECT_FLOAT_EQ(w.X(), 0.0f) << "without a picture to be seen by it waits for ever";
    }
    {
        // Declared ahead of the walker because setup, which runs inside its constructor, fills it
        // in.
        SpriteRenderer* picture = nullptr;
        Walk<AutoMoving> w(kThree, [&](AutoMoving& m) {
            m.autoMove = false;
            picture = m.target.Get()->AddComponent<SpriteRenderer>();
            m.detectCamera = m.target.Get();
        });
        w.Run(1.5);
        EXPECT_FLOAT_EQ(w.X(), 0.0f) << "not yet seen";
        picture->SetVisible(true);
        // Counted from the moment of becoming visible, 1.2 s is enough for one step and too short
        // for a second.
        w.Run(1.2);
        EXPECT_EQ(w.reached, (std::vector<int>{0, 1})) << "walks from the first sight of its picture";
    }
}

TEST(AutoMovingTest, StopHoldsItWhereItIsAndDeActiveWalksBackToTheFirstPoint) {
    Walk<AutoMoving> w(kFour, [](AutoMoving& m) { m.openEnded = true; });
    w.Run(2.5);
    w.walker->Stop();
    // The target is held between points, near x 2.5, so standing still must mean this exact place
    // and not a snap to the nearest point.
    const float heldAt = w.X();
    w.Run(1.0);
    EXPECT_FLOAT_EQ(w.X(), heldAt);
    EXPECT_FALSE(w.walker->started());
    w.walker->DeActive();
    // The way back takes about 0.5 s to point 2 and 2 s more to point 0, which fits in the 3 s.
    w.Run(3.0);
    EXPECT_NEAR(w.X(), 0.0f, 1e-4f);
    EXPECT_EQ(w.reached, (std::vector<int>{0, 1, 2, 1, 0})) << "back to 2 first, then down";
    EXPECT_FALSE(w.walker->increasing());
    w.walker->DeActive();  // at point 0, going down: nothing moves
    w.Run(1.0);
    EXPECT_NEAR(w.X(), 0.0f, 1e-4f);
}

// A player for the stop clip, so a test can tell when the stop sound starts.
struct StopSound {
    SimpleAudio* audio;
    AudioClipRef clip = AudioClip::Silence("stop", 0.5);
    int plays = 0;
    bool wasPlaying = false;
    explicit StopSound(Scene& scene) {
        GameObject* go = scene.CreateObject("Sound");
        go->AddComponent<AudioSource>();
        audio = go->AddComponent<SimpleAudio>();
    }
    // Must be called after every frame, as it counts changes from silent to playing. The
    // half-second clip spans about 30 frames, so a start cannot slip by between calls, and
    // comparing the clip keeps other sounds out of the count.
    void Watch() {
        AudioSource* s = audio->source();
        const bool playing = s && s->isPlaying() && s->clip == clip;
        if (playing && !wasPlaying) ++plays;
        wasPlaying = playing;
    }
};

TEST(TriggerMovingTest, DeActiveHalfwayReturnsToTheLastPointThenWalksDownWithOneStopSound) {
    Walk<TriggerMoving> w(kFour);
    StopSound sound(*w.s.scene);
    w.walker->simpleAudio = sound.audio;
    w.walker->stopSound = sound.clip;
    // Runs the scene itself and not the walk, so the walker gets its first frames before the
    // command without adding to the record.
    w.s.Run(0.1);
    w.walker->Active();
    for (int i = 0; i < 150; ++i) {  // 2.5 s: halfway between points 2 and 3
        w.Run(1.0 / 60.0);
        sound.Watch();
    }
    EXPECT_NEAR(w.X(), 2.5f, 0.05f);
    EXPECT_EQ(sound.plays, 0);
    w.walker->DeActive();
    // Four seconds cover the 2.5 s return and the clip's 0.5 s. The return has two parts, to point
    // 2 and then down, yet must sound only once.
    for (int i = 0; i < 240; ++i) {
        w.Run(1.0 / 60.0);
        sound.Watch();
    }
    EXPECT_NEAR(w.X(), 0.0f, 1e-4f);
    EXPECT_EQ(w.reached, (std::vector<int>{0, 1, 2, 1, 0}));
    EXPECT_EQ(sound.plays, 1);
}

TEST(TriggerMovingTest, ItDecidesTheWalkByWhereItsTargetStandsNotByItself) {
    // The walker's own object stands on point 1; only the target's place says whether it is there.
    Walk<TriggerMoving> w(kThree);
    w.walker->transform().SetPosition(kThree[1]);
    w.s.Run(0.1);
    w.walker->Active();
    // The walk needs 2 s for its two units. A walker that judged by its own place on point 1 would
    // make a different walk.
    w.Run(3.0);
    EXPECT_NEAR(w.X(), 2.0f, 1e-4f) << "walked on to the last point";
    w.walker->Active();  // at the end: nothing moves
    w.Run(1.0);
    EXPECT_NEAR(w.X(), 2.0f, 1e-4f);
    w.walker->DeActive();
    w.Run(2.5);
    EXPECT_NEAR(w.X(), 0.0f, 1e-4f);
}

TEST(TriggerMovingTest, TheStepDelayComesBeforeEveryStepTheZeroLengthFirstOneToo) {
    Walk<TriggerMoving> w(kThree, [](TriggerMoving& m) { m.stepStartDelay = 0.5f; });
    w.s.Run(0.1);
    w.walker->Active();
    // Without the delay before the empty first step the target would set off at 0.5 s and be near
    // 0.45 by now. With it, movement begins at 1.0 s and has about 0.2 s to show by the second
    // check.
    w.Run(0.95);  // the first step (to point 0, no length) waits 0.5 s, the second 0.5 s more
    EXPECT_FLOAT_EQ(w.X(), 0.0f);
    w.Run(0.25);
    EXPECT_GT(w.X(), 0.05f);
}

TEST(TriggerMovingTest, StepsRunWhileTheGameStandsStill) {
    Walk<TriggerMoving> w(kThree);
    w.s.Run(0.1);
    Time::SetTimeScale(0.0f);
    w.walker->Active();
    w.Run(2.5);
    // The time scale is global, so it is put back before the check; left at 0 it would freeze the
    // tests that follow.
    Time::SetTimeScale(1.0f);
    EXPECT_NEAR(w.X(), 2.0f, 1e-4f);
}

TEST(TriggerMovingTest, TheFirstCommandPlaysTheCutSceneWithTheGameFrozenAndOnlyTheFirst) {
    Walk<TriggerMoving> w(kThree, [](TriggerMoving& m) { m.useCinematic = true; });
    GameObject* cam = w.s.scene->CreateObject("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->AddComponent<CameraRig>();
    auto* player = cam->AddComponent<CameraCinematics>();
    auto* view = w.s.scene->CreateObject("Cinematic")->AddComponent<CinematicView>();
    // The half-second times set the timeline: the camera arrives at 0.5 s, the two-unit walk ends
    // at about 2.5 s, and the wait and the way back follow. The checks at 0.4, 2.8 and 4.0 s fall
    // between these moments.
    view->moveTime = 0.5f;
    view->waitTime = 0.5f;
    view->moveBackTime = 0.5f;
    w.s.Run(0.1);
    w.walker->Active();
    // Read before any frame has run: the freeze takes effect within Active() itself.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    w.Run(0.4);
    EXPECT_FLOAT_EQ(w.X(), 0.0f) << "it moves once the camera is there";
    w.Run(2.4);
    EXPECT_NEAR(w.X(), 2.0f, 1e-4f) << "its whole walk ran while the game stood still";
    EXPECT_EQ(Time::timeScale(), 0.0f);
    w.Run(1.2);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the camera is back";
    EXPECT_FALSE(player->isPlaying());
    // Reversing the same walker shows that the cut-scene is used up by the first command,
    // whichever way the next one goes.
    w.walker->DeActive();
    EXPECT_FALSE(player->isPlaying()) << "a second command plays no cut-scene";
    EXPECT_EQ(Time::timeScale(), 1.0f);
    w.Run(2.5);
    EXPECT_NEAR(w.X(), 0.0f, 1e-4f);
}

TEST(PivotGearTest, TheGearTurnsByThePathsFirstLegAndStandsStillWithTheGame) {
    struct Case {
        Vector3 first, second;
        // A first leg towards larger x or y gives Left and one towards smaller gives Right; the
        // two axes follow the same rule.
        MoveDirection direction;
    } cases[] = {
        {{0, 0, 0}, {3, 0, 0}, MoveDirection::Left},
        {{3, 0, 0}, {0, 0, 0}, MoveDirection::Right},
        {{0, 0, 0}, {0, 3, 0}, MoveDirection::Left},
        {{0, 3, 0}, {0, 0, 0}, MoveDirection::Right},
    };
    for (const Case& c : cases) EXPECT_EQ(PivotRotateDirection({c.first, c.second}), c.direction);

    Walk<AutoMovingPivotPlatform> w({{0, 1, 0}, {4, 1, 0}});
    GameObject* gear = w.s.scene->CreateObject("Gear", w.target);
    w.walker->pivotGear = gear;
    w.Run(0.5);
    // Half a second at 180 degrees a second is 90, and the 4-degree tolerance allows for one
    // frame's turn of 3.
    EXPECT_NEAR(gear->transform().LocalEulerAngles().z, -90.0f, 4.0f) << "clockwise at 180 degrees a second";
    Time::SetTimeScale(0.0f);
    const float before = gear->transform().LocalEulerAngles().z;
    // Frames go on running at time scale 0, so a gear that ignored the scale would turn another 90
    // degrees here.
    w.Run(0.5);
    Time::SetTimeScale(1.0f);
    EXPECT_FLOAT_EQ(gear->transform().LocalEulerAngles().z, before);
}

}  // namespace
}  // namespace playtest
