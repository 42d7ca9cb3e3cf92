#include "game/scenes/GameScenes.h"

#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "game/data/GameDataManager.h"
#include "game/services/MobileNotification.h"
#include "game/services/RatingHelper.h"
#include "game/data/Loading.h"
#include "game/data/RemoteConfigManager.h"
#include "game/data/SceneLoader.h"
#include "game/data/SplashScene.h"
#include "game/scenes/LoadingSettings.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/SquidGameScene.h"
#include "game/scenes/PopupLayer.h"
#include "game/services/AdCardView.h"
#include "game/services/AdManager.h"
#include "game/services/LogEventManager.h"

namespace rb::game {

namespace {
constexpr std::string_view kLevelPrefix = "Level ";
const Vector2 kScreen{Canvas::kReferenceWidth, Canvas::kReferenceHeight};
const Vector2 kBarPosition{0, -240};

template <class T>
T* MakeLongLived(Scene& scene, const char* name) {
    if (T* existing = T::Instance()) return existing;
    GameObject* go = scene.CreateObject(name);
    T* component = go->AddComponent<T>();
    DontDestroyOnLoad(go);
    return component;
}

void BuildLoadingScreen(Scene& scene) {
    if (Loading::Instance()) return;
    // Over every scene's interface, popups included.
    Canvas* canvas = ui::CreateCanvas(scene, "Loading", 0, "Notification");
    canvas->gameObject()->GetComponent<RectTransform>()->SetSize(kScreen);
    GameObject* root = canvas->gameObject();
    auto* loading = root->AddComponent<Loading>();
    GameObject* container = ui::CreateRect(root, "Container", {}, kScreen);
    loading->container = container;
    UiImage* bg = ui::CreateImage(container, "Background", {}, kScreen);
    bg->gameObject()->GetComponent<RectTransform>()->Stretch();
    loading->loadingBg = bg;
    // The game's name over the background, so the wait reads as the game starting.
    Text* title = ui::CreateText(container, "Title", {0, 60}, {1000, 160}, "Rollbound", 120);
    title->bold = true;
    title->outline = Color::FromRGBA8(120, 20, 30);
    Text* hint = ui::CreateText(container, "Hint", {0, -170}, {800, 60}, "Loading...", 36);
    hint->outline = Color::FromRGBA8(20, 24, 60);
    loading->loadingBarBg = ui::CreateImage(container, "BarFrame", kBarPosition, {320, 40});
    loading->loadingBar = ui::CreateImage(container, "Bar", kBarPosition, {312, 30});
    LoadingSettings::FromFile(LoadingSettings::DefaultPath()).ApplyTo(*loading);
    container->SetActive(false);
    DontDestroyOnLoad(root);
}

void BuildServiceFacades(Scene& scene) {
    MakeLongLived<RemoteConfigManager>(scene, "RemoteConfigManager");
    MakeLongLived<LogEventManager>(scene, "LogEventManager");
    // It reaches each scene's popup owner and the analytics facade through their Instance.
    if (!AdManager::Instance()) {
        MakeLongLived<AdManager>(scene, "AdManager");
        AdCardView::Build(scene);
    }
    // Sets up its channels and plans the come-back reminder when it starts.
    MakeLongLived<MobileNotification>(scene, "MobileNotification");
    // The rating prompt's review flow outlives the menu that asked for it.
    MakeLongLived<RatingHelper>(scene, "RatingHelper");
}
}  // namespace

int ParseLevelSceneName(const std::string& name) {
    if (!name.starts_with(kLevelPrefix)) return 0;
    const char* first = name.data() + kLevelPrefix.size();
    const char* last = name.data() + name.size();
    if (first == last || *first == '+' || *first == '-') return 0;
    int level = 0;
    auto [end, error] = std::from_chars(first, last, level);
    if (error != std::errc{} || end != last || level < 1) return 0;
    return level;
}

void BuildLongLivedObjects(Scene& scene, const GameSceneOptions& options) {
    GameDataManager* data = MakeLongLived<GameDataManager>(scene, "GameDataManager");
    if (options.shippedLevels > 0) data->maxLevel = options.shippedLevels;
    BuildLoadingScreen(scene);
    if (options.serviceFacades) BuildServiceFacades(scene);
}

void BuildSplashScene(Scene& scene, const GameSceneOptions& options) {
    BuildLongLivedObjects(scene, options);
    BuildPopupLayer(scene);
    scene.CreateObject("SplashScene")->AddComponent<SplashScene>();
}

void BuildPlaceholderScene(Scene& scene, const std::string& label) {
    Canvas* canvas = ui::CreateCanvas(scene, "SceneCanvas", 0, "Default");
    canvas->gameObject()->GetComponent<RectTransform>()->SetSize(kScreen);
    ui::CreateText(canvas->gameObject(), "Label", {}, {900, 120}, label, 64);
    BuildPopupLayer(scene);
}

void RegisterGameScenes(Engine& engine, GameSceneOptions options) {
    SceneManager& scenes = engine.scenes();
    scenes.Register(kSplashScene, [options](Scene& s) { BuildSplashScene(s, options); });
    // A run that starts straight in the menu makes the long-lived objects, as a level does.
    if (!scenes.CanBuild(SceneLoader::kMenuScene))
        scenes.Register(SceneLoader::kMenuScene, [options](Scene& s) {
            if (!GameDataManager::Instance()) {
                BuildLongLivedObjects(s, options);
                if (GameDataManager* data = GameDataManager::Instance()) data->LoadUserData();
            }
            BuildMenuScene(s);
        });
    // The race, like the menu, makes the long-lived objects when a run starts in it.
    if (!scenes.CanBuild(SceneLoader::kSquidScene))
        scenes.Register(SceneLoader::kSquidScene, [options](Scene& s) {
            if (!GameDataManager::Instance()) {
                BuildLongLivedObjects(s, options);
                if (GameDataManager* data = GameDataManager::Instance()) data->LoadUserData();
            }
            BuildSquidGameScene(s);
        });
    auto levelBuilder = options.levelBuilder;
    scenes.SetFallback([levelBuilder, options](const std::string& name) -> SceneBuilder {
        int level = ParseLevelSceneName(name);
        if (level == 0) return {};
        // A run that starts straight in a level (--scene, a replay) still keeps its save and
        // tallies: the long-lived objects the first scene would have made are made here.
        if (levelBuilder)
            return [levelBuilder, level, options](Scene& s) {
                if (!GameDataManager::Instance()) {
                    BuildLongLivedObjects(s, options);
                    if (GameDataManager* data = GameDataManager::Instance()) data->LoadUserData();
                }
                levelBuilder(s, level);
            };
        return [name](Scene& s) { BuildPlaceholderScene(s, name); };
    });
}

}  // namespace rb::game
