// Ray, box and overlap queries against the world's fixtures, filtered by layer mask and by
// whether triggers count. Shapes are tested by their exact outline, without Box2D's skin.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/WorldImpl.h"

namespace rb::detail {
namespace {

constexpr float kMaxQueryDistance = 1e5f;  // units; an "infinite" cast stops here
constexpr float kTouch = 1e-4f;            // units; closer than this counts as touching
// A cap on the advancement steps for one candidate in ShapeCast. A sweep that has not come within
// kTouch by then counts as a miss.
constexpr int kCastIterations = 32;

// Turns NaN and negative distances into 0 and cuts infinity down to kMaxQueryDistance, so the end
// point of a cast stays finite. NaN needs its own test: it is not less than 0, and std::min would
// hand it back.
float Finite(float distance) {
    if (std::isnan(distance) || distance < 0) return 0.0f;
    return std::min(distance, kMaxQueryDistance);
}

// Gathers the fixtures whose broad-phase boxes meet the query box. Those boxes are larger than the
// shapes, so a find is only a candidate and the caller still has to run an exact test.
struct Candidates final : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
};

// Declared here because the queries sort with it; the body is at the end of the file.
bool ById(const Collider2D* x, const Collider2D* y);

}  // namespace

// The filter shared by all queries. A layer is a bit number in the mask: layer 3 passes when the
// mask contains 8. Layers must lie in 0..31, since a wider shift is undefined.
bool WorldImpl::Accepts(const b2Fixture* f, uint32_t mask, QueryTriggers triggers) const {
    const Collider2D* c = ColliderOf(f);
    if (!c || !c->fixture_) return false;
    if (triggers == QueryTriggers::Ignore && f->IsSensor()) return false;
    return (mask & (1u << static_cast<uint32_t>(c->gameObject()->layer()))) != 0;
}

// Appends hits to `out`. In nearest-only mode the front of `out` is the best hit so far, so the
// caller must pass an empty vector or an old entry competes with the new ones. Box2D does not
// report a polygon or circle that the ray starts inside.
void WorldImpl::Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t mask, QueryTriggers triggers,
                        bool all, std::vector<RaycastHit2D>& out) const {
    Vector2 dir = direction.Normalized();
    float length = Finite(distance);
    // Box2D needs a ray of non-zero length. ShapeCast differs here: without a length it still
    // tests the starting place.
    if (dir.SqrMagnitude() == 0.0f || length <= 0.0f) return;
    struct Ray final : b2RayCastCallback {
        const WorldImpl* w;
        uint32_t mask;
        QueryTriggers triggers;
        bool all;
        float length;
        std::vector<RaycastHit2D>* out;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
            if (!w->Accepts(f, mask, triggers)) return -1.0f;  // as if it were not there
            RaycastHit2D hit;
            hit.collider = ColliderOf(f);
            hit.rigidbody = hit.collider->attachedRigidbody();
            hit.point = FromB2(point);
            hit.normal = FromB2(normal);
            hit.fraction = fraction;
            // Box2D gives the hit as a fraction of p1 to p2: 0.25 on a ray of length 20 is a
            // distance of 5.
            hit.distance = fraction * length;
            if (all) {
                out->push_back(hit);
                // Returning 1 keeps the ray at full length, so farther fixtures are reported too.
                // They come in tree order, hence the sort after the cast.
                return 1.0f;
            }
            if (out->empty()) out->push_back(hit);
            else if (fraction < out->front().fraction) out->front() = hit;
            return fraction;  // only nearer hits from now on
        }
    } ray;
    ray.w = this;
    ray.mask = mask;
    ray.triggers = triggers;
    ray.all = all;
    ray.length = length;
    ray.out = &out;
    b2Vec2 p1 = ToB2(origin), p2 = ToB2(origin + dir * length);
    world.RayCast(&ray, p1, p2);
    if (all)
        std::stable_sort(out.begin(), out.end(),
                         [](const RaycastHit2D& x, const RaycastHit2D& y) { return x.distance < y.distance; });
}

void WorldImpl::BoxCast(Vector2 origin, Vector2 size, Vector2 direction, float distance, uint32_t mask,
                        QueryTriggers triggers, bool all, std::vector<RaycastHit2D>& out) const {
    // A negative size counts as its absolute value. The checks are written as !(x > 0) so that NaN
    // fails them along with zero.
    Vector2 half{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    if (!(half.x > 0) || !(half.y > 0) || !std::isfinite(half.x) || !std::isfinite(half.y)) return;
    b2PolygonShape box;
    box.SetAsBox(half.x, half.y);
    b2DistanceProxy proxy;
    proxy.Set(&box, 0);
    // Set copies the polygon's skin radius, which would make the box touch things slightly too
    // early. The proxy also points at the vertices inside `box`, so `box` must live until
    // ShapeCast returns.
    proxy.m_radius = 0.0f;
    ShapeCast(proxy, half, origin, direction, distance, mask, triggers, all, out);
}

void WorldImpl::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, uint32_t mask,
                           QueryTriggers triggers, bool all, std::vector<RaycastHit2D>& out) const {
    // Zero and NaN are refused here, while OverlapCircle does accept a zero radius.
    if (!(radius > 0) || !std::isfinite(radius)) return;
    b2CircleShape disc;
    disc.m_radius = radius;
    b2DistanceProxy proxy;
    proxy.Set(&disc, 0);
    ShapeCast(proxy, {radius, radius}, origin, direction, distance, mask, triggers, all, out);
}

// Collects the fixtures near the whole path, then moves the shape towards each one separately
// until it touches, passes or runs out of length. The shape keeps angle 0 throughout.
void WorldImpl::ShapeCast(const b2DistanceProxy& shape, Vector2 half, Vector2 origin, Vector2 direction,
                          float distance, uint32_t mask, QueryTriggers triggers, bool all,
                          std::vector<RaycastHit2D>& out) const {
    Vector2 dir = direction.Normalized();
    float length = Finite(distance);
    // With no direction the cast becomes an overlap test at the origin: only shapes touched at the
    // start can be hit.
    if (dir.SqrMagnitude() == 0.0f) length = 0.0f;
    const b2DistanceProxy& boxProxy = shape;

    Vector2 end = origin + dir * length;
    b2AABB sweep;
    // Covers the shape at both ends. Half extents (1, 0.5) swept from (0, 0) to (10, 0) give a box
    // from (-1, -0.5) to (11, 0.5).
    sweep.lowerBound = {std::min(origin.x, end.x) - half.x, std::min(origin.y, end.y) - half.y};
    sweep.upperBound = {std::max(origin.x, end.x) + half.x, std::max(origin.y, end.y) + half.y};
    Candidates candidates;
    world.QueryAABB(&candidates, sweep);

    for (b2Fixture* f : candidates.found) {
        if (!Accepts(f, mask, triggers)) continue;
        b2DistanceProxy target = CoreProxy(f);
        b2DistanceInput in;
        in.proxyA = target;
        in.proxyB = boxProxy;
        in.transformA = f->GetBody()->GetTransform();
        // Measures from the rims of round shapes instead of their centres. Overlapping shapes then
        // give a distance of 0, not a negative one.
        in.useRadii = true;
        b2SimplexCache cache;
        // A count of 0 starts the distance search afresh. Later iterations reuse the cache as a
        // first guess; it holds vertex indices of this target, so it can't be shared between
        // fixtures.
        cache.count = 0;
        b2DistanceOutput o;

        // Conservative advancement: the gap along a straight sweep is convex, so stepping by
        // gap / closing speed never passes the first touch.
        float t = 0.0f;
        bool hit = false;
        // A shape that touches at the start has no approach direction, so its normal stays
        // opposite to the cast.
        Vector2 point, normal = -dir;
        for (int iter = 0; iter < kCastIterations; ++iter) {
            in.transformB.Set(ToB2(origin + dir * t), 0.0f);
            b2Distance(&o, &cache, &in);
            if (o.distance <= kTouch) {
                hit = true;
                if (iter == 0) {
                    // Started inside or against it: the nearest point of its outline to the centre.
                    b2CircleShape dot;
                    dot.m_radius = 0.0f;
                    b2DistanceInput pin;
                    pin.proxyA = target;
                    pin.proxyB.Set(&dot, 0);
                    pin.transformA = in.transformA;
                    pin.transformB.Set(ToB2(origin), 0.0f);
                    pin.useRadii = true;
                    b2SimplexCache pc;
                    pc.count = 0;
                    b2DistanceOutput po;
                    b2Distance(&po, &pc, &pin);
                    // A centre outside the target gives the nearest outline point, a centre inside
                    // it gives the centre itself. If the shapes have a tiny gap and don't overlap,
                    // the next line takes the witness point of that gap instead.
                    point = po.distance > 0.0f ? FromB2(po.pointA) : origin;
                    if (o.distance > 0.0f) point = FromB2(o.pointA);
                } else {
                    point = FromB2(o.pointA);
                }
                break;
            }
            Vector2 n = (FromB2(o.pointA) - FromB2(o.pointB)) / o.distance;  // from the box towards it
            // How much of each unit travelled goes into closing the gap. With n (1, 0) and dir
            // (0.8, 0.6) it is 0.8, so a gap of 2 needs a move of 2.5.
            float closing = Vector2::Dot(n, dir);
            if (closing <= 1e-6f) break;  // moving apart or alongside: never meets
            // Kept from the last step that still had a gap, because at touching distance the two
            // points are too close to give a direction.
            normal = -n;
            t += o.distance / closing;
            if (t > length) break;
        }
        if (!hit) continue;
        RaycastHit2D h;
        h.collider = ColliderOf(f);
        h.rigidbody = h.collider->attachedRigidbody();
        h.point = point;
        h.normal = normal;
        h.distance = t;
        // A cast without length can still hit at its start, so the division needs this guard.
        h.fraction = length > 0.0f ? t / length : 0.0f;
        out.push_back(h);
    }
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
        // Shapes touched at the start all have distance 0; the id then decides, so the order does
        // not depend on Box2D's tree.
        return x.distance != y.distance ? x.distance < y.distance : ById(x.collider, y.collider);
    });
    // Cut only after sorting, because candidates are not visited by distance.
    if (!all && out.size() > 1) out.resize(1);
}

void WorldImpl::OverlapCircle(Vector2 center, float radius, uint32_t mask, QueryTriggers triggers,
                              std::vector<Collider2D*>& out) const {
    // Radius 0 is allowed and finds shapes within kTouch of the centre. The negated comparison
    // also refuses NaN.
    if (!(radius >= 0.0f) || !std::isfinite(radius)) return;
    b2AABB box;
    box.lowerBound = {center.x - radius, center.y - radius};
    box.upperBound = {center.x + radius, center.y + radius};
    Candidates candidates;
    world.QueryAABB(&candidates, box);
    b2CircleShape disc;
    disc.m_radius = radius;
    for (b2Fixture* f : candidates.found) {
        if (!Accepts(f, mask, triggers)) continue;
        b2DistanceInput in;
        in.proxyA = CoreProxy(f);
        in.proxyB.Set(&disc, 0);
        in.transformA = f->GetBody()->GetTransform();
        in.transformB.Set(ToB2(center), 0.0f);
        in.useRadii = true;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput o;
        b2Distance(&o, &cache, &in);
        if (o.distance <= kTouch) out.push_back(ColliderOf(f));
    }
    std::sort(out.begin(), out.end(), ById);
}

void WorldImpl::OverlapPoint(Vector2 point, uint32_t mask, QueryTriggers triggers, std::vector<Collider2D*>& out) const {
    b2AABB box;
    // The margin only widens the search for candidates. TestPoint decides, and it has no such
    // tolerance.
    box.lowerBound = {point.x - kTouch, point.y - kTouch};
    box.upperBound = {point.x + kTouch, point.y + kTouch};
    Candidates candidates;
    world.QueryAABB(&candidates, box);
    for (b2Fixture* f : candidates.found)
        if (Accepts(f, mask, triggers) && f->TestPoint(ToB2(point))) out.push_back(ColliderOf(f));
    std::sort(out.begin(), out.end(), ById);
}

namespace {
bool ById(const Collider2D* x, const Collider2D* y) { return x->instanceOrder() < y->instanceOrder(); }
}  // namespace

}  // namespace rb::detail
