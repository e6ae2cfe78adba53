#include "game/flow/Solutions.h"

#include "engine/data/Content.h"

#include <cmath>

namespace hk {

const std::vector<ScreenShape>& VerifyShapes()
{
    static const std::vector<ScreenShape> shapes{{"4x3", 1024, 768}, {"16x9", 1280, 720}, {"20x9", 2400, 1080}};
    return shapes;
}

const ScreenShape& NearestShape(float width, float height)
{
    const float aspect = width > 0 && height > 0 ? width / height : 16.0f / 9.0f;
    const ScreenShape* nearest = &VerifyShapes()[1];
    float best = INFINITY;
    for (const ScreenShape& s : VerifyShapes()) {
        const float off = std::fabs(std::log(aspect * static_cast<float>(s.height) / static_cast<float>(s.width)));
        if (off < best) {
            best = off;
            nearest = &s;
        }
    }
    return *nearest;
}

std::string SolutionFor(int scene, const ScreenShape& shape)
{
    std::string base = "solutions/Level" + std::to_string(scene);
    if (Content::Exists(base + "." + shape.tag + ".input")) return Content::Path(base + "." + shape.tag + ".input");
    if (Content::Exists(base + ".input")) return Content::Path(base + ".input");
    return {};
}

} // namespace hk
