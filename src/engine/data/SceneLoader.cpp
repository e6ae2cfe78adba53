#include "engine/data/SceneLoader.h"

#include "engine/data/Content.h"
#include "engine/data/PrefabParameters.h"
#include "engine/data/Project.h"
#include "engine/data/Registry.h"

#include <map>
#include <set>
#include <stdexcept>

namespace hk::SceneLoader {

namespace {

constexpr int MaxPrefabDepth = 16; // deeper nesting is a prefab that includes itself

std::map<std::string, nlohmann::json>& PrefabCache()
{
    static std::map<std::string, nlohmann::json> cache;
    return cache;
}

const nlohmann::json& LoadPrefab(const std::string& name)
{
    auto& cache = PrefabCache();
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    return cache[name] = Content::LoadJson("prefabs/" + name + ".json");
}

// Thrown with the full location; caught once at the top of a build.
struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string ObjectPath(const GameObject& o)
{
    std::string path = o.name;
    for (const Transform* t = o.transform.Parent(); t; t = t->Parent()) path = t->gameObject.name + "/" + path;
    return path;
}

class Builder {
public:
    Builder(Scene& s, std::string f) : scene(s), file(std::move(f)) {}

    GameObject& Object(const nlohmann::json& j, Transform* parent, GameObject* prefabRoot, int depth)
    {
        if (!j.is_object()) throw LoadError(file + ": an object entry must be a JSON object");
        if (j.contains("prefab")) return PrefabInstance(j, parent, depth);

        GameObject& o = scene.CreateObject(j.value("name", std::string("GameObject")), parent);
        ApplyCommon(o, j);
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) throw LoadError(Where(o) + ": 'components' must be a list");
            for (const auto& cj : *it) AddComponent(o, cj, prefabRoot);
        }
        if (auto it = j.find("children"); it != j.end()) {
            for (const auto& child : *it) Object(child, &o.transform, prefabRoot, depth);
        }
        CheckKeys(o, j, {"name", "tag", "layer", "active", "position", "rotation", "scale", "depth", "components", "children"});
        return o;
    }

    void Resolve()
    {
        for (auto& p : ctx.pending) {
            std::string err;
            GameObject* target = Lookup(*p.from, p.root, p.path);
            if (!target) throw LoadError(p.where + ": no object at path '" + p.path + "'");
            if (!p.apply(target, err)) throw LoadError(p.where + ": '" + p.path + "': " + err);
        }
        ctx.pending.clear();
    }

private:
    GameObject& PrefabInstance(const nlohmann::json& j, Transform* parent, int depth)
    {
        std::string prefab = j.at("prefab").get<std::string>();
        if (depth >= MaxPrefabDepth) throw LoadError(file + ": prefab '" + prefab + "' nests itself");
        nlohmann::json body;
        std::set<std::string> parameters; // instance keys that set the prefab's parameters
        try {
            std::string where = file + ": prefab '" + prefab + "'" +
                                (j.contains("name") ? " ('" + j.value("name", std::string()) + "')" : std::string());
            body = PrefabParameters::Apply(LoadPrefab(prefab), j, where, parameters);
        } catch (const std::exception& e) {
            std::string what = e.what();
            throw LoadError(what.rfind(file, 0) == 0 ? what : file + ": prefab '" + prefab + "': " + what);
        }
        std::string savedFile = file;
        file = "content/prefabs/" + prefab + ".json";
        // The root exists before its components bind, so paths inside the prefab resolve against it.
        GameObject& root = scene.CreateObject(body.value("name", prefab), parent);
        ApplyCommon(root, body);
        // An instance made at run time is built switched off: under an active parent of a loaded
        // scene, its components would otherwise wake as they are added, before their fields are bound.
        if (!j.value("active", true)) root.SetActive(false);
        if (auto it = body.find("components"); it != body.end()) {
            for (const auto& cj : *it) AddComponent(root, cj, &root);
        }
        if (auto it = body.find("children"); it != body.end()) {
            for (const auto& child : *it) Object(child, &root.transform, &root, depth + 1);
        }
        file = savedFile;

        ApplyCommon(root, j);
        if (auto it = j.find("overrides"); it != j.end()) {
            for (const auto& ov : *it) Override(root, ov);
        }
        if (auto it = j.find("children"); it != j.end()) {
            for (const auto& child : *it) Object(child, &root.transform, nullptr, depth);
        }
        CheckKeys(root, j, {"prefab", "name", "tag", "layer", "active", "position", "rotation", "scale", "depth", "overrides", "children"},
                  parameters);
        return root;
    }

    void Override(GameObject& root, const nlohmann::json& ov)
    {
        std::string path = ov.value("path", std::string());
        GameObject* target = root.FindChild(path);
        if (!target) throw LoadError(file + ": override of '" + root.name + "': no object at path '" + path + "'");
        ApplyCommon(*target, ov);
        if (auto it = ov.find("components"); it != ov.end()) {
            for (auto c = it->begin(); c != it->end(); ++c) {
                Component* comp = nullptr;
                for (const auto& existing : target->Components()) {
                    if (existing->TypeName() == c.key()) comp = existing.get();
                }
                if (!comp) throw LoadError(Where(*target) + ": override names component '" + c.key() + "' that the prefab does not have");
                BindFields(*comp, *c, nullptr);
            }
        }
    }

    void ApplyCommon(GameObject& o, const nlohmann::json& j)
    {
        for (const char* key : {"position", "rotation", "scale", "depth"}) {
            std::string rangeError;
            auto it = j.find(key);
            if (it != j.end() && !NumbersInRange(*it, -MaxFieldMagnitude, MaxFieldMagnitude, rangeError)) {
                throw LoadError(Where(o) + ": '" + key + "': " + rangeError);
            }
        }
        try {
            if (auto it = j.find("name"); it != j.end()) o.name = it->get<std::string>();
            if (auto it = j.find("tag"); it != j.end()) {
                o.tag = it->get<std::string>();
                if (!Project::HasTag(o.tag)) throw LoadError(Where(o) + ": unknown tag '" + o.tag + "' (tags are listed in content/project.json)");
            }
            if (auto it = j.find("layer"); it != j.end()) {
                int layer = Project::LayerIndex(it->get<std::string>());
                if (layer < 0) throw LoadError(Where(o) + ": unknown layer '" + it->get<std::string>() + "'");
                o.SetLayer(layer);
            }
            if (auto it = j.find("active"); it != j.end()) o.SetActive(it->get<bool>());
            if (auto it = j.find("position"); it != j.end()) o.transform.localPosition = it->get<Vec2>();
            if (auto it = j.find("rotation"); it != j.end()) o.transform.localRotation = it->get<float>();
            if (auto it = j.find("scale"); it != j.end()) {
                if (it->is_number()) {
                    float s = it->get<float>();
                    o.transform.localScale = {s, s};
                } else {
                    o.transform.localScale = it->get<Vec2>();
                }
            }
            if (auto it = j.find("depth"); it != j.end()) o.transform.depth = it->get<float>();
        } catch (const LoadError&) {
            throw;
        } catch (const std::exception& e) {
            throw LoadError(Where(o) + ": " + e.what());
        }
    }

    void AddComponent(GameObject& o, const nlohmann::json& cj, GameObject* prefabRoot)
    {
        std::string typeName = cj.value("type", std::string());
        const ComponentType* type = Registry::Find(typeName);
        if (!type) throw LoadError(Where(o) + ": unknown component type '" + typeName + "'");
        Component* c = o.AddComponent(type->create(), typeName);
        if (auto it = cj.find("enabled"); it != cj.end()) c->SetEnabled(it->get<bool>());
        BindFields(*c, cj, prefabRoot);
    }

    void BindFields(Component& c, const nlohmann::json& fields, GameObject* prefabRoot)
    {
        const ComponentType* type = Registry::Find(c.TypeName());
        for (auto f = fields.begin(); f != fields.end(); ++f) {
            if (f.key() == "type" || f.key() == "enabled") continue;
            std::string where = Where(c.gameObject()) + ": component '" + c.TypeName() + "': field '" + f.key() + "'";
            const FieldBinding* binding = type ? type->FindField(f.key()) : nullptr;
            if (!binding) throw LoadError(where + ": unknown field");
            ctx.root = prefabRoot;
            ctx.where = where;
            std::string rangeError;
            if (!NumbersInRange(*f, binding->min, binding->max, rangeError)) throw LoadError(where + ": " + rangeError);
            try {
                binding->bind(c, *f, ctx);
            } catch (const std::exception& e) {
                throw LoadError(where + ": " + e.what());
            }
        }
        if (auto it = fields.find("enabled"); it != fields.end() && fields.contains("type") == false) {
            c.SetEnabled(it->get<bool>());
        }
    }

    GameObject* Lookup(GameObject& from, GameObject* root, const std::string& path)
    {
        if (path == ".") return &from;
        if (path.rfind("./", 0) == 0) return from.FindChild(path.substr(2));
        if (path.rfind("../", 0) == 0) {
            // Climb; climbing past a root object lands among the scene's roots.
            GameObject* at = &from;
            std::string rest = path;
            while (rest.rfind("../", 0) == 0) {
                rest = rest.substr(3);
                Transform* up = at ? at->transform.Parent() : nullptr;
                if (!at || !up) return at ? scene.Find(rest) : nullptr;
                at = &up->gameObject;
            }
            return at->FindChild(rest);
        }
        if (path.rfind("/", 0) == 0) return scene.Find(path);
        if (root) return root->FindChild(path);
        return scene.Find(path);
    }

    void CheckKeys(GameObject& o, const nlohmann::json& j, std::initializer_list<const char*> allowed,
                   const std::set<std::string>& parameters = {})
    {
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool ok = parameters.count(it.key()) > 0;
            for (const char* a : allowed) ok = ok || it.key() == a;
            if (!ok) throw LoadError(Where(o) + ": unknown key '" + it.key() + "'");
        }
    }

    std::string Where(const GameObject& o) const { return file + ": object '" + ObjectPath(o) + "'"; }

    Scene& scene;
    std::string file;
    LoadContext ctx;
};

} // namespace

bool BuildFrom(Scene& scene, const nlohmann::json& doc, const std::string& file, std::string& error)
{
    try {
        Project::Load();
        Builder b(scene, file);
        if (!doc.is_object() || !doc.contains("objects")) throw LoadError(file + ": expected {\"objects\": [...]}");
        for (const auto& o : doc.at("objects")) b.Object(o, nullptr, nullptr, 0);
        b.Resolve();
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

bool Build(Scene& scene, std::string& error)
{
    std::string file = "content/scenes/" + scene.name + ".json";
    nlohmann::json doc;
    try {
        doc = Content::LoadJson("scenes/" + scene.name + ".json");
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return BuildFrom(scene, doc, file, error);
}

GameObject* InstantiateJson(Scene& scene, const nlohmann::json& object, Transform* parent, std::string* error)
{
    size_t before = scene.Objects().size();
    GameObject* root = nullptr;
    try {
        Project::Load();
        Builder b(scene, "instance");
        // Built switched off, so nothing wakes before its references are in place.
        nlohmann::json inactive = object;
        bool active = object.value("active", true);
        inactive["active"] = false;
        root = &b.Object(inactive, parent, nullptr, 0);
        b.Resolve();
        root->SetActive(active);
        return root;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        // Roll back the half-built objects: they were never activated.
        scene.DiscardNewest(scene.Objects().size() - before);
        return nullptr;
    }
}

GameObject* Instantiate(Scene& scene, const std::string& prefab, Transform* parent, Vec2 position, std::string* error)
{
    nlohmann::json j{{"prefab", prefab}, {"position", position}};
    return InstantiateJson(scene, j, parent, error);
}

void ClearCache() { PrefabCache().clear(); }

} // namespace hk::SceneLoader
