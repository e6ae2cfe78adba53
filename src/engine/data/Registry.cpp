#include "engine/data/Registry.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace hk {

namespace {
std::string FormatNumber(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

std::map<std::string, ComponentType>& Types()
{
    static std::map<std::string, ComponentType> types;
    return types;
}
} // namespace

const FieldBinding* ComponentType::FindField(const std::string& field) const
{
    for (const FieldBinding& f : fields) {
        if (f.name == field) return &f;
    }
    return nullptr;
}

const MethodBinding* ComponentType::FindMethod(const std::string& method) const
{
    for (const MethodBinding& m : methods) {
        if (m.name == method) return &m;
    }
    return nullptr;
}

bool NumbersInRange(const nlohmann::json& value, double min, double max, std::string& error)
{
    if (value.is_number()) {
        double v = value.get<double>();
        // Integers beyond 2^53 lose digits as doubles, which does not matter for a range check.
        if (std::isfinite(v) && v >= min && v <= max) return true;
        std::string text = value.dump();
        if (text.size() > 40) text = text.substr(0, 40) + "...";
        error = "must be a finite number from " + FormatNumber(min) + " to " + FormatNumber(max) + ", not " + text;
        return false;
    }
    if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) {
            if (!NumbersInRange(value[i], min, max, error)) {
                error = "entry " + std::to_string(i) + ": " + error;
                return false;
            }
        }
    } else if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!NumbersInRange(*it, min, max, error)) {
                error = "'" + it.key() + "': " + error;
                return false;
            }
        }
    }
    return true;
}

namespace Registry {

void Add(ComponentType type)
{
    std::string name = type.name;
    Types()[name] = std::move(type);
}

const ComponentType* Find(const std::string& name)
{
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : &it->second;
}

const ComponentType* Find(const Component& component)
{
    if (!component.TypeName().empty()) return Find(component.TypeName());
    std::type_index t = typeid(component);
    for (const auto& [name, type] : Types()) {
        if (type.type == t) return &type;
    }
    return nullptr;
}

std::vector<std::string> Names()
{
    std::vector<std::string> names;
    for (const auto& [name, type] : Types()) names.push_back(name);
    return names;
}

bool CallMethod(Component& component, const std::string& method)
{
    const ComponentType* type = Find(component);
    if (!type) return false;
    const MethodBinding* m = type->FindMethod(method);
    if (!m) return false;
    m->call(component);
    return true;
}

bool CallMethod(GameObject& object, const std::string& method)
{
    for (const auto& c : object.Components()) {
        if (c->IsDestroyed()) continue;
        if (CallMethod(*c, method)) return true;
    }
    return false;
}

} // namespace Registry
} // namespace hk
