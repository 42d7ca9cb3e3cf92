#include "game/level/CoinValueText.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/ui/Text.h"

namespace rb::game {

void CoinValueText::DeclareOperations(OperationRegistry& registry) {
    registry.Add<CoinValueText>("Complete", &CoinValueText::CompleteSelf);
}

void CoinValueText::Awake() {
    if (!coinValueText) coinValueText = GetComponentInChildren<Text>(true);
}

void CoinValueText::SetValue(int32_t value) {
    if (Text* label = coinValueText.Get()) label->SetText("+" + std::to_string(value));
}

void CoinValueText::Complete(GameObject* target) {
    if (target) Destroy(target);
}

}  // namespace rb::game
