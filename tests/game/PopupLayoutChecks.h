#pragma once
// Layout checks for interface trees: nothing shown clashes with a sibling, nothing leaves the
// screen at 16:9, a phone's 19.5:9 or a tablet's 4:3, and a popup's parts stay on its panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Letterbox.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace rb::game::layout_check {

struct Placed {
    std::string path;
    Rect box;
};

inline Rect BoxOf(const GameObject& go) {
    const auto c = go.GetComponent<RectTransform>()->WorldCorners();
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

inline bool Shown(const GameObject& go) {
    if (!go.activeInHierarchy()) return false;
    const Graphic* g = go.GetComponent<Graphic>();
    return !g || g->EffectiveColor().a > 0.01f;
}

// The shown children of `parent` that draw something (themselves or below them).
inline std::vector<Placed> ShownChildren(const GameObject& parent, const std::string& prefix) {
    std::vector<Placed> out;
    for (const auto& child : parent.children()) {
        if (!Shown(*child) || !child->GetComponent<RectTransform>()) continue;
        const bool draws = child->GetComponent<Graphic>() || !child->GetComponentsInChildren<Graphic>().empty();
        if (draws) out.push_back({prefix + child->name, BoxOf(*child)});
    }
    return out;
}

inline bool Holds(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// Two siblings clash when their boxes cross: one wholly inside the other is a layer (a face on
// its panel, a word on its ribbon, an icon in a label's box), and a glow is meant to spill.
inline bool Clash(const Placed& a, const Placed& b) {
    for (const Placed* p : {&a, &b})
        if (p->path.ends_with("/Glow") || p->path.ends_with("/Panel")) return false;
    return a.box.Overlaps(b.box) && !Holds(a.box, b.box) && !Holds(b.box, a.box);
}

// Nothing shown clashes with a sibling, and every group of siblings is checked down the tree.
inline void ExpectTidy(const GameObject& root, const std::string& where, std::vector<std::string>* seen) {
    const auto kids = ShownChildren(root, root.name + "/");
    for (size_t i = 0; i < kids.size(); ++i) {
        if (seen) seen->push_back(kids[i].path);
        for (size_t j = i + 1; j < kids.size(); ++j)
            EXPECT_FALSE(Clash(kids[i], kids[j])) << where << ": " << kids[i].path << " overlaps " << kids[j].path;
    }
    for (const auto& child : root.children())
        if (Shown(*child)) ExpectTidy(*child, where, seen);
}

inline void ExpectOnScreen(const GameObject& root, const std::string& where) {
    const int sizes[][2] = {{1280, 720}, {2340, 1080}, {1440, 1080}};  // 16:9, a phone's 19.5:9, 4:3
    for (const Graphic* g : root.GetComponentsInChildren<Graphic>()) {
        if (!Shown(*g->gameObject())) continue;
        const Rect r = BoxOf(*g->gameObject());
        for (const auto& size : sizes) {
            const Letterbox box = Letterbox::Fit(size[0], size[1]);
            const Vector2 lo = box.CanvasToWindow({r.x, r.y + r.height});
            const Vector2 hi = box.CanvasToWindow({r.x + r.width, r.y});
            EXPECT_TRUE(lo.x >= -0.5f && lo.y >= -0.5f && hi.x <= size[0] + 0.5f && hi.y <= size[1] + 0.5f)
                << where << " at " << size[0] << "x" << size[1] << ": " << g->gameObject()->name << " leaves the screen";
        }
    }
}

// Every part of a popup's panel stays on the panel (the ribbon that crowns it may stand above).
inline void ExpectOnPanel(const GameObject& container, const std::string& where) {
    const Rect panel = BoxOf(container);
    for (const Graphic* g : container.GetComponentsInChildren<Graphic>()) {
        const GameObject& go = *g->gameObject();
        if (!Shown(go) || go.name == "Ribbon" || go.name == "Title" || go.name == "Panel") continue;
        const Rect r = BoxOf(go);
        EXPECT_TRUE(r.x >= panel.x - 0.5f && r.y >= panel.y - 0.5f && r.x + r.width <= panel.x + panel.width + 0.5f &&
                    r.y + r.height <= panel.y + panel.height + 0.5f)
            << where << ": " << go.name << " sticks out of the panel";
    }
}

}  // namespace rb::game::layout_check
