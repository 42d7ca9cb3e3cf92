#pragma once
// A 2D rigid body. Colliders on its object and on its children (down to the next body) move
// with it. A dynamic body writes its pose back to its object after every step; an object moved
// by code, a tween or a parent carries its body along before the next step, velocity kept.
// Settings made while the object is inactive are kept and applied when it becomes active.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace rb {

class Collider2D;
class PhysicsWorld2D;
namespace detail {
struct WorldImpl;
}

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

enum RigidbodyConstraints2D : uint8_t {
    kConstraintsNone = 0,
    kFreezePositionX = 1 << 0,
    kFreezePositionY = 1 << 1,
    kFreezeRotation = 1 << 2,
    kFreezePosition = kFreezePositionX | kFreezePositionY,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

class Rigidbody2D final : public Component {
public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    // Changing the type keeps the contacts that go on touching: no exit and enter for them.
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
    void SetKinematic(bool kinematic) { SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

    Vector2 velocity() const;                  // units/s
    void SetVelocity(Vector2 unitsPerSecond);
    float angularVelocity() const;             // degrees/s, counter-clockwise
    void SetAngularVelocity(float degreesPerSecond);

    float mass() const { return mass_; }       // independent of collider size, as designers set it
    void SetMass(float mass);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    float linearDrag() const { return linearDrag_; }    // 1/s
    void SetLinearDrag(float perSecond);
    float angularDrag() const { return angularDrag_; }  // 1/s
    void SetAngularDrag(float perSecond);

    uint8_t constraints() const { return constraints_; }
    void SetConstraints(uint8_t constraints);
    bool freezeRotation() const { return (constraints_ & kFreezeRotation) != 0; }
    void SetFreezeRotation(bool freeze);

    // A body that is not simulated takes part in nothing: no motion, contacts or queries.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool simulated);

    // A kinematic body normally touches only dynamic bodies (and triggers); with this it also
    // reports contacts with static and kinematic colliders, without being pushed by them.
    bool useFullKinematicContacts() const { return fullKinematicContacts_; }
    void SetUseFullKinematicContacts(bool value) { fullKinematicContacts_ = value; }

    Vector2 position() const;                  // world units, the body's origin
    float rotation() const;                    // degrees
    Vector2 worldCenterOfMass() const;

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    // Moves the body to the pose over the next step by giving it the velocity to get there; the
    // velocity set by other code is restored afterwards. For kinematic rolling and driven bodies.
    void MovePosition(Vector2 worldPosition);
    void MoveRotation(float degrees);

    bool IsAwake() const;
    void WakeUp();
    void Sleep();

    const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct detail::WorldImpl;
    friend class Collider2D;
    void ApplySettingsToBody();

    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    float mass_ = 1.0f;
    float gravityScale_ = 1.0f;
    float linearDrag_ = 0.0f;
    float angularDrag_ = 0.05f;
    uint8_t constraints_ = kConstraintsNone;
    bool simulated_ = true;
    bool fullKinematicContacts_ = false;
    Vector2 pendingVelocity_;          // kept while no body exists
    float pendingAngularVelocity_ = 0.0f;

    // Bridge state, owned by the world.
    PhysicsWorld2D* world_ = nullptr;
    b2Body* body_ = nullptr;
    std::vector<Collider2D*> colliders_;
    uint64_t poseSignature_ = 0;       // the transform chain as it was when the pose was last written
    Vector2 writtenPosition_;
    float writtenAngle_ = 0.0f;        // degrees
    bool hasMovePosition_ = false, hasMoveRotation_ = false;
    Vector2 movePosition_;
    float moveRotation_ = 0.0f;
    int32_t registryIndex_ = -1;
    // Drawing between steps: the pose before the last step, whether that step moved the body,
    // and the in-between pose the object shows until the next step.
    Vector2 stepFromPosition_;
    float stepFromAngle_ = 0.0f;
    bool movedByLastStep_ = false;
    bool showsBetween_ = false;
    Vector2 shownPosition_;
    float shownAngle_ = 0.0f;
    Vector3 shownLocalPosition_;  // what the transform held as it showed that pose
    float shownLocalAngle_ = 0.0f;
};

}  // namespace rb
