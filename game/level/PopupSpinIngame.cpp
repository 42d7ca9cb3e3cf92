/*
 * Builds a wheel of slots, spins it to an index drawn beforehand and pays the slot there.
 * Initialize makes the slots and installs the open and close actions, so it must run before the
 * popup is opened. Opening starts SpinRoutine, which draws the index and hands the motion to a
 * tween; the tween's completion calls Landed, which pays and closes. The list of slots, the drawn
 * index and the tween are shared by these steps.
 */
#include "game/level/PopupSpinIngame.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/level/GamePlayController.h"
#include "game/menu/SpinBonusItem.h"
#include "game/services/Extended.h"
#include "game/services/SoundInGameManager.h"
#include "game/services/SoundMenuManager.h"

namespace rb::game {

// The list is emptied even when the wheel is gone, so SpinRoutine then finds no slots and closes
// the popup.
void PopupSpinIngame::ClearWheel() {
    itemList.clear();
    GameObject* wheel = rollObj.Get();
    if (!wheel) return;
    // Off at once, so the old slots neither draw nor turn while the scene finishes them.
    for (const auto& child : wheel->children()) child->SetActive(false);
    Extended::RemoveAllChild(wheel);
}

// May be called again: the old routine and tween are stopped before their slots are removed, and
// the ready flag is raised only once the new wheel and both actions are in place.
void PopupSpinIngame::Initialize() {
    _isInit = false;
    StopRoutine(_spinRoutine);
    _spin.Kill();
    ClearWheel();
    if (GameObject* wheel = rollObj.Get()) {
        // From rest at every opening, so each spin makes its full ten turns whatever the last one left.
        wheel->transform().SetLocalEulerAngles({0, 0, 0});
        for (size_t i = 0; i < bonusData.spinData.size(); ++i) {
            SpinBonusItem* slot = nullptr;
            if (slotTemplate) slot = slotTemplate(*wheel);
            if (!slot) slot = scene()->CreateObject("Slot" + std::to_string(i), wheel)->AddComponent<SpinBonusItem>();
            // The angle set below is local, so it is right only for a direct child of the wheel.
            if (slot->gameObject()->parent() != wheel) slot->gameObject()->SetParent(wheel);
            Transform& t = slot->transform();
            t.SetLocalPosition({0, 0, 0});
            t.SetLocalScale({1, 1, 1});
            // Slots stand 45 degrees apart, so eight fill the circle and a ninth would cover slot
            // 0.
            t.SetLocalEulerAngles({0, 0, kSlotDegrees * static_cast<float>(i) + kFirstSlotDegrees});
            slot->Init(bonusData.spinData[i].bonusValue);
            itemList.emplace_back(slot);
        }
    }
    openAction = [this] {
        _panel.Open(container.Get());
        StopRoutine(_spinRoutine);
        _spinRoutine = StartRoutine(SpinRoutine());
    };
    closeAction = [this] {
        StopRoutine(_spinRoutine);
        _spin.Kill();
        if (GamePlayController* level = GamePlayController::Instance()) level->Resume();
        _panel.Close(container.Get());
    };
    _isInit = true;
}

Routine PopupSpinIngame::SpinRoutine() {
    co_await WaitUntil([this] { return _isInit; });
    GameObject* wheel = rollObj.Get();
    if (!wheel || itemList.empty()) {
        // Nothing to land on: the level must not stay paused behind an empty wheel.
        Log::Warn("PopupSpinIngame: the wheel has no slots; nothing is paid");
        co_await NextFrame();  // out of Show, which is still opening the popup
        Close();
        co_return;
    }
    _currentIndex = Random::Range(0, static_cast<int>(itemList.size()));
    _ticks = 0;
    const float start = wheel->transform().LocalEulerAngles().z;
    _tickAngle = start;
    // Brings the drawn slot to the pointer at 90 degrees. Slot 3 sits at 202.5 on the wheel; the
    // end angle is 22.5 - 135 - 3600 = -3712.5, and the sum, -3510, is 90 after whole turns.
    const float end = kLandingOffsetDegrees - kSlotDegrees * static_cast<float>(_currentIndex) - kFullTurnsDegrees;
    WeakRef<GameObject> wheelRef(wheel);
    _spin = Tweens::Value(start, end, kSpinSeconds,
                          [this, wheelRef](float angle) {
                              GameObject* w = wheelRef.Get();
                              if (!w) return;
                              w->transform().SetLocalEulerAngles({0, 0, angle});
                              // One tick per update at most, however far the wheel moved in it.
                              // From 0 to slot 0 is 3577.5 degrees, so at most 79 ticks.
                              if (std::fabs(angle - _tickAngle) >= kSlotDegrees) {
                                  _tickAngle = angle;
                                  ++_ticks;
                                  // The wheel turns in a level, where the level's cues play.
                                  if (auto* menu = SoundMenuManager::Instance())
                                      menu->PlaySpinSound();
                                  else if (auto* level = SoundInGameManager::Instance())
                                      level->PlaySpinSound();
                              }
                          })
                .SetEase(Ease::InOutCubic)
                .SetUpdate(true)
                .SetTarget(*gameObject())
                .OnComplete([this] { Landed(); });
}

// A slot destroyed during the spin pays nothing, but the popup still closes. A set onPay replaces
// the level's own payout rather than adding to it.
void PopupSpinIngame::Landed() {
    if (_currentIndex < 0 || _currentIndex >= static_cast<int>(itemList.size())) return;
    SpinBonusItem* slot = itemList[static_cast<size_t>(_currentIndex)].Get();
    if (slot) {
        if (onPay)
            onPay(slot->bonusValue(), *slot);
        else if (GamePlayController* level = GamePlayController::Instance())
            level->SetXCoin(slot->bonusValue());
    }
    Close();
}

}  // namespace rb::game
