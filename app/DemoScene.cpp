#include "app/DemoScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace rb::app {
namespace {
// Spins its object and reports once a second, so a headless run shows the loop is alive.
class DemoSpinner final : public Component {
public:
    float degreesPerSecond = 90.0f;
    void Start() override { StartRoutine(Report()); }
    void Update() override { transform().Rotate(degreesPerSecond * Time::deltaTime()); }

private:
    Routine Report() {
        for (;;) {
            co_await WaitForSeconds(1.0f);
            Log::Info("demo: frame " + std::to_string(Time::frameCount()) + ", angle " +
                      std::to_string(static_cast<int>(transform().EulerAngles().z)));
        }
    }
};
}  // namespace

void BuildDemoScene(Scene& scene) {
    GameObject* spinner = scene.CreateObject("Spinner");
    spinner->AddComponent<DemoSpinner>();
}

}  // namespace rb::app
