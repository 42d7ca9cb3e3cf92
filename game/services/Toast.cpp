#include "game/services/Toast.h"

#include "engine/ui/Text.h"
#include "game/services/SoundManager.h"

namespace rb::game {

void Toast::Awake() {
    BasePopup::Awake();
    openAction = [this] {
        // The stay time restarts when the opening ends; an earlier message's stay must not
        // close the toast while it is opening again.
        StopRoutine(_stay);
        if (SoundManager* s = SoundManager::Instance()) s->PlayPopupOpenSound();
    };
    closeAction = [] {
        if (SoundManager* s = SoundManager::Instance()) s->PlayPopupCloseSound();
    };
    openCompleteAction = [this] {
        StopRoutine(_stay);
        _stay = StartRoutine(Stay());
    };
}

void Toast::Initialized(const std::string& description) { Initialized(description, 0); }

void Toast::Initialized(const std::string& description, float staySeconds) {
    if (Text* t = descriptionTxt.Get()) t->SetText(description);
    _thisStay = staySeconds;
}

Routine Toast::Stay() {
    co_await WaitForSeconds(_thisStay > 0 ? _thisStay : stayDuration);
    Close();
}

}  // namespace rb::game
