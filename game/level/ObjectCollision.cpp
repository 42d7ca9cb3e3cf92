#include "game/level/ObjectCollision.h"

namespace rb::game {

// An event nobody set costs nothing: stays arrive every step for every touching body.
void ObjectCollision::OnCollisionEnter2D(const Collision2D& c) {
    if (!collisionEnter2DEvent.Empty()) collisionEnter2DEvent.Invoke(c);
}
void ObjectCollision::OnCollisionStay2D(const Collision2D& c) {
    if (!collisionStay2DEvent.Empty()) collisionStay2DEvent.Invoke(c);
}
void ObjectCollision::OnCollisionExit2D(const Collision2D& c) {
    if (!collisionExit2DEvent.Empty()) collisionExit2DEvent.Invoke(c);
}

}  // namespace rb::game
