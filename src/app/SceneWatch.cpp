#include "app/SceneWatch.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/data/Content.h"
#include "engine/data/SceneLoader.h"

#include <system_error>

namespace hk {

namespace fs = std::filesystem;

SceneWatch::SceneWatch(std::string sceneName) : scene(std::move(sceneName)), seen(NewestChange()) {}

fs::file_time_type SceneWatch::NewestChange() const
{
    // Errors count as "no change": an editor may replace the file by a rename, leaving a moment
    // where it does not exist.
    std::error_code ec;
    fs::file_time_type newest = fs::last_write_time(Content::Path("scenes/" + scene + ".json"), ec);
    if (ec) newest = fs::file_time_type::min();
    for (fs::directory_iterator it(Content::Path("prefabs"), ec), end; !ec && it != end; it.increment(ec)) {
        fs::file_time_type t = it->last_write_time(ec);
        if (!ec && t > newest) newest = t;
    }
    return newest;
}

void SceneWatch::Poll(World& world, double now)
{
    if (now < nextLook) return;
    nextLook = now + interval;
    fs::file_time_type latest = NewestChange();
    if (latest <= seen) return;
    seen = latest;

    try {
        Content::LoadJson("scenes/" + scene + ".json");
    } catch (const std::exception& e) {
        Log::Error(std::string("Watch: ") + e.what() + "; the running scene stays");
        return;
    }
    SceneLoader::ClearCache();
    for (int i = world.SceneCount() - 1; i >= 0; --i) world.UnloadSceneAsync(i);
    SceneOperationPtr load = world.LoadSceneAsync(scene);
    ++reloads;
    int count = reloads;
    std::string name = scene;
    // The operation outlives its completion call; holding it in its own callback would keep it forever.
    SceneOperation* op = load.get();
    load->completed = [op, count, name] {
        if (!op->error.empty()) {
            Log::Error("Watch: " + name + " did not load: " + op->error);
            return;
        }
        Log::Info("Watch: reloaded " + name);
        Trace::Write("watch", {{"scene", name}, {"reloads", count}});
    };
}

} // namespace hk
