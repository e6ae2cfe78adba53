#include "game/objects/ColourBlindMarks.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/SpriteRenderer.h"
#include "game/objects/Candy.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

namespace hk {

namespace {

using nlohmann::json;

constexpr const char* MarkName = "ColourBlindMark";

json Mark(const std::string& shape, Vec2 at, Vec2 size, float rotation, const SpriteRenderer& under, bool ring = false)
{
    json sprite = {{"type", "SpriteRenderer"}, {"shape", shape}, {"size", {size.x, size.y}},
                   {"fill", ring ? "#ffffff00" : "#ffffff"}, {"outline", ring ? "#ffffff" : "#1d2240"},
                   {"outlineWidth", ring ? 0.07f : 0.025f}, {"sortingLayer", under.sortingLayer},
                   {"orderInLayer", under.orderInLayer + 1}};
    return {{"name", MarkName}, {"position", {at.x, at.y}}, {"rotation", rotation}, {"components", json::array({sprite})}};
}

// The picture of an object: its own sprite, else the first of its children's.
SpriteRenderer* PictureOf(GameObject& o)
{
    if (auto* own = o.GetComponent<SpriteRenderer>()) return own;
    std::vector<SpriteRenderer*> found;
    o.GetComponentsInChildren(found, false);
    return found.empty() ? nullptr : found.front();
}

int MarkBounce(Scene& level, GameObject& surface)
{
    SpriteRenderer* picture = PictureOf(surface);
    if (!picture) return 0;
    Transform* parent = &picture->gameObject().transform;
    const Vec2 size = picture->size;
    const Vec2 centre = picture->offset;
    if (picture->shape == ShapeKind::Circle) {
        const float across = std::min(size.x, size.y) * 0.55f;
        return SceneLoader::InstantiateJson(level, Mark("star", centre, {across, across}, 0, *picture), parent) ? 1 : 0;
    }
    // Chevrons every 0.7 units along the longer side, pointing across it.
    const bool wide = size.x >= size.y;
    const float length = wide ? size.x : size.y;
    const float thickness = wide ? size.y : size.x;
    const float mark = std::clamp(thickness * 0.6f, 0.12f, 0.3f);
    const int count = std::max(1, static_cast<int>(length / 0.7f));
    int added = 0;
    for (int i = 0; i < count; ++i) {
        const float along = (static_cast<float>(i) + 0.5f) * length / static_cast<float>(count) - length * 0.5f;
        const Vec2 at = wide ? Vec2{centre.x + along, centre.y} : Vec2{centre.x, centre.y + along};
        if (SceneLoader::InstantiateJson(level, Mark("triangle", at, {mark, mark}, wide ? 0.0f : -90.0f, *picture), parent)) ++added;
    }
    return added;
}

int MarkCandy(Scene& level, GameObject& candy)
{
    SpriteRenderer* picture = PictureOf(candy);
    if (!picture) return 0;
    const float across = std::max(picture->size.x, picture->size.y) * 1.25f;
    return SceneLoader::InstantiateJson(level, Mark("circle", picture->offset, {across, across}, 0, *picture, true),
                                        &picture->gameObject().transform) ? 1 : 0;
}

} // namespace

int AddColourBlindMarks(Scene& level)
{
    // Marks are made while walking the list: take the objects to mark first.
    std::vector<GameObject*> bouncy, candies;
    for (const auto& o : level.Objects()) {
        if (o->name == MarkName) continue;
        if (o->CompareTag("Bounce")) bouncy.push_back(o.get());
        if (o->GetComponent<Candy>() || o->GetComponent<HalloweenCandy>()) candies.push_back(o.get());
    }
    int added = 0;
    for (GameObject* o : bouncy) added += MarkBounce(level, *o);
    for (GameObject* o : candies) added += MarkCandy(level, *o);
    return added;
}

} // namespace hk
