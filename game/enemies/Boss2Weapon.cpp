/*
 * Takes a spike through warning, burst and retreat: Prepare places it and blinks the warning,
 * Attack puts the warning out and runs rise, hold and sink as one sequence, and Stow hides
 * everything. Stow ends that sequence and can also cut it short from outside, so it resets from
 * any stage. A running tween is killed before another takes over its sprite or transform.
 */
#include "game/enemies/Boss2Weapon.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"

namespace rb::game {

void Boss2Weapon::SetWarningAlpha(float alpha) {
    if (SpriteRenderer* w = warning.Get()) w->color.a = alpha;
}

void Boss2Weapon::Prepare(Vector3 position) {
    transform().SetPosition(position);
    _blink.Kill();
    SpriteRenderer* w = warning.Get();
    if (!w) return;
    w->gameObject()->SetActive(true);
    w->SetEnabled(true);
    SetWarningAlpha(1);
    WeakRef<Boss2Weapon> self(this);
    _blink = Tweens::Value(1, 0, kBlinkAlphaPerSecond, [self](float a) {
                 if (Boss2Weapon* b = self.Get()) b->SetWarningAlpha(a);
             })
                 .SetSpeedBased()
                 .SetEase(Ease::Linear)
                 .SetLoops(-1, LoopType::Yoyo)
                 .SetTarget(*this);
}

void Boss2Weapon::Attack(float duration) {
    _blink.Kill();
    if (SpriteRenderer* w = warning.Get()) w->gameObject()->SetActive(false);
    GameObject* s = spike.Get();
    if (!s) return;
    Transform& t = s->transform();
    // The rest height is read once, before the first rise; read later, a spike caught halfway up
    // would pass for resting.
    if (!_restKnown) {
        _spikeRestY = t.LocalPosition().y;
        _restKnown = true;
    }
    _spikeTween.Kill();
    Vector3 rest = t.LocalPosition();
    rest.y = _spikeRestY;
    t.SetLocalPosition(rest);
    s->SetActive(true);
    _out = true;
    WeakRef<Boss2Weapon> self(this);
    Sequence seq = Tweens::NewSequence();
    seq.Append(Tweens::LocalMoveY(t, _spikeRestY + kRise, kRiseSeconds).SetEase(Ease::InQuad));
    // With a duration of 1 the whole run takes 0.15 + 1 + 0.3 = 1.45 s.
    seq.AppendInterval(duration);
    seq.Append(Tweens::LocalMoveY(t, _spikeRestY, kSinkSeconds).SetEase(Ease::OutQuad));
    seq.OnComplete([self] {
        if (Boss2Weapon* b = self.Get()) b->Stow();
    });
    _spikeTween = seq;
}

void Boss2Weapon::Stow() {
    _blink.Kill();
    _spikeTween.Kill();
    _out = false;
    if (GameObject* s = spike.Get()) {
        // Before the first attack no rest height is known, and no tween here has moved the spike.
        if (_restKnown) {
            Vector3 p = s->transform().LocalPosition();
            p.y = _spikeRestY;
            s->transform().SetLocalPosition(p);
        }
        s->SetActive(false);
    }
    if (SpriteRenderer* w = warning.Get()) w->gameObject()->SetActive(false);
    gameObject()->SetActive(false);
}

void Boss2Weapon::OnDestroy() {
    _blink.Kill();
    _spikeTween.Kill();
}

}  // namespace rb::game
