/*
 * Measures how much of a fixture's shape lies at or below a horizontal surface, and where the
 * centroid of that part is. SubmergedPart moves the shape into world space and hands it to the
 * circle or polygon routine; other shapes get a default result. A shape wholly above the surface
 * gets only its total area set.
 */
#include <cmath>

#include "engine/physics/detail/WorldImpl.h"

namespace rb::detail {
namespace {

constexpr float kPiF = 3.14159265358979323846f;

Submerged CirclePart(Vector2 c, float r, float surface) {
    Submerged s;
    s.totalArea = kPiF * r * r;
    float d = surface - c.y;  // height of the surface above the centre
    if (d <= -r) return s;
    if (d >= r) {
        s.area = s.totalArea;
        s.centroid = c;
        return s;
    }
    // The cap above the surface, taken away from the whole disc.
    float root = std::sqrt(std::max(0.0f, r * r - d * d));
    // Sector minus triangle: with r = 1 and d = 0 the cap is pi/2, its centroid lies 0.424 above
    // the centre, and the submerged half's centroid 0.424 below it.
    float cap = r * r * std::acos(d / r) - d * root;
    float capCentroidY = c.y + (cap > 1e-9f ? 2.0f * root * root * root / (3.0f * cap) : r);
    s.area = s.totalArea - cap;
    s.centroid = {c.x, (s.totalArea * c.y - cap * capCentroidY) / s.area};
    return s;
}

Submerged PolygonPart(const b2Vec2* v, int n, float surface) {
    Submerged s;
    b2Vec2 clipped[b2_maxPolygonVertices * 2];
    int m = 0;
    // Shoelace sum: a is twice the signed area. The winding's sign cancels out of the centroid but
    // not out of the area, hence the fabs after each call.
    auto area2 = [](const b2Vec2* p, int count, float& out, b2Vec2& centroid) {
        float a = 0;
        b2Vec2 c{0, 0};
        for (int i = 0; i < count; ++i) {
            const b2Vec2& p0 = p[i];
            const b2Vec2& p1 = p[(i + 1) % count];
            float cross = p0.x * p1.y - p1.x * p0.y;
            a += cross;
            c += cross * (p0 + p1);
        }
        out = 0.5f * a;
        centroid = std::fabs(a) > 1e-12f ? (1.0f / (3.0f * a)) * c : b2Vec2{0, 0};
    };
    b2Vec2 whole;
    area2(v, n, s.totalArea, whole);
    s.totalArea = std::fabs(s.totalArea);
    for (int i = 0; i < n; ++i) {
        const b2Vec2& p0 = v[i];
        const b2Vec2& p1 = v[(i + 1) % n];
        bool in0 = p0.y <= surface, in1 = p1.y <= surface;
        if (in0) clipped[m++] = p0;
        // The ends lie on different sides, so their heights differ and the divisor is not zero:
        // from y = 1 to 3 with the surface at 2, t is 0.5.
        if (in0 != in1) {
            float t = (surface - p0.y) / (p1.y - p0.y);
            clipped[m++] = p0 + t * (p1 - p0);
        }
    }
    if (m < 3) return s;
    b2Vec2 c;
    area2(clipped, m, s.area, c);
    s.area = std::fabs(s.area);
    s.centroid = FromB2(c);
    return s;
}

}  // namespace

Submerged SubmergedPart(const b2Fixture& f, float surfaceY) {
    const b2Transform& xf = f.GetBody()->GetTransform();
    const b2Shape* shape = f.GetShape();
    if (shape->GetType() == b2Shape::e_circle) {
        const auto* circle = static_cast<const b2CircleShape*>(shape);
        return CirclePart(FromB2(b2Mul(xf, circle->m_p)), circle->m_radius, surfaceY);
    }
    if (shape->GetType() == b2Shape::e_polygon) {
        const auto* poly = static_cast<const b2PolygonShape*>(shape);
        b2Vec2 world[b2_maxPolygonVertices];
        for (int i = 0; i < poly->m_count; ++i) world[i] = b2Mul(xf, poly->m_vertices[i]);
        return PolygonPart(world, poly->m_count, surfaceY);
    }
    return {};
}

}  // namespace rb::detail
