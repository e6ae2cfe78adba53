// Component registry: creates components by type name and binds their scene fields by name.
//
//   class Mover : public hk::Component {
//   public:
//       float speed = 1.0f;              // units per second
//       hk::Ref<hk::GameObject> target;  // null again once the target is destroyed
//       static void Reflect(hk::Fields<Mover>& f)
//       {
//           f.Field("speed", &Mover::speed).Min(0).Max(50);
//           f.Field("target", &Mover::target);   // a path in the scene, resolved after loading
//           f.Method("Go", &Mover::Go);           // callable by name from state machines and views
//       }
//   };
//   HK_REGISTER_COMPONENT(Mover);
//
// Plain fields use nlohmann::json conversions (numbers, bools, text, enums, Vec2, Color, vectors).
// Every number in a field's value (each element of a list, each member of an object) must lie in
// the field's range, by default -MaxFieldMagnitude ... MaxFieldMagnitude; Min and Max narrow it.
// A value out of range is a load error naming the file, object and field, so nothing absurd
// reaches the physics engine or a cast.
// Ref<GameObject>, Ref<SomeComponent> (engine/core/Ref.h), GameObject* and pointers to components
// are scene paths: "Player/Hook" from the scene (or prefab) root, "." for the component's own
// object, "./Child" or "../Sibling" relative to it. Prefer Ref for anything on another object.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace hk {

// Collects references while a scene loads; they are resolved once every object exists.
class LoadContext {
public:
    // Resolves `path` seen from `from` to an object; sets `error` and returns nullptr when missing.
    using Resolver = std::function<GameObject*(GameObject& from, const std::string& path, std::string& error)>;

    void Defer(GameObject& from, std::string path, std::function<bool(GameObject*, std::string&)> apply)
    {
        pending.push_back({&from, root, std::move(path), where, std::move(apply)});
    }

    struct Pending {
        GameObject* from;
        GameObject* root;   // prefab instance the path is relative to; nullptr: the scene
        std::string path;
        std::string where;  // "file: object 'X': component 'Y': field 'z'" for errors
        std::function<bool(GameObject*, std::string&)> apply;
    };
    std::vector<Pending> pending;
    GameObject* root = nullptr; // set by the loader while it binds a prefab's own fields
    std::string where;
};

// A vector of scene references (objects or components, raw or Ref), bound element by element.
template <class T>
struct IsReferenceVector : std::false_type {};
template <class T, class A>
struct IsReferenceVector<std::vector<T*, A>>
    : std::bool_constant<std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>> {};
template <class T, class A>
struct IsReferenceVector<std::vector<Ref<T>, A>> : std::true_type {};

// Numbers in scene files beyond this are mistakes: the level is 21 x 14 units, and Box2D and the
// renderer lose all precision long before it.
inline constexpr double MaxFieldMagnitude = 1.0e6;

// Checks every number in `value` against [min, max]; returns false with `error` naming the
// first one that is not.
bool NumbersInRange(const nlohmann::json& value, double min, double max, std::string& error);

template <class T>
class Fields;

// One bindable field or method of a registered type, erased to work on Component&.
struct FieldBinding {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> bind;
    double min = -MaxFieldMagnitude;
    double max = MaxFieldMagnitude;
};
struct MethodBinding {
    std::string name;
    std::function<void(Component&)> call;
};

template <class T>
class Fields {
public:
    // `member` may belong to T or to one of its bases.
    // Narrows the range of the numbers of the field just declared: f.Field(...).Min(0).
    class Range {
    public:
        Range(std::vector<FieldBinding>& all, size_t at) : fields(all), index(at) {}
        Range& Min(double v)
        {
            fields[index].min = v;
            return *this;
        }
        Range& Max(double v)
        {
            fields[index].max = v;
            return *this;
        }

    private:
        std::vector<FieldBinding>& fields;
        size_t index;
    };

    template <class M, class B>
        requires std::is_base_of_v<B, T>
    Range Field(const char* name, M B::*member)
    {
        fields.push_back({name, [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                              T& self = static_cast<T&>(c);
                              BindValue(self.*member, j, ctx, c.gameObject());
                          }});
        return Range(fields, fields.size() - 1);
    }

    // The same with a check of the bound value: `check(value)` returns what is wrong with it (a load
    // error naming the field), or an empty text when it is good. See engine/data/FieldChecks.h.
    template <class M, class B, class Check>
        requires std::is_base_of_v<B, T> && std::is_invocable_r_v<std::string, Check, const M&>
    void Field(const char* name, M B::*member, Check check)
    {
        fields.push_back({name, [member, check](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                              T& self = static_cast<T&>(c);
                              BindValue(self.*member, j, ctx, c.gameObject());
                              std::string error = check(std::as_const(self.*member));
                              if (!error.empty()) throw std::runtime_error(error);
                          }});
    }

    template <class B>
        requires std::is_base_of_v<B, T>
    void Method(const char* name, void (B::*method)())
    {
        methods.push_back({name, [method](Component& c) { (static_cast<T&>(c).*method)(); }});
    }

    std::vector<FieldBinding> fields;
    std::vector<MethodBinding> methods;

private:
    // Points a reference field at `o` (or at its component of the field's type).
    template <class M>
    static bool Assign(M& slot, GameObject* o, std::string& error)
    {
        if constexpr (std::is_same_v<M, GameObject*>) {
            slot = o;
            return true;
        } else if constexpr (std::is_pointer_v<M>) {
            slot = o->GetComponent<std::remove_pointer_t<M>>();
            if (!slot) error = "the object has no component of the wanted type";
            return slot != nullptr;
        } else if constexpr (std::is_same_v<typename IsRef<M>::Target, GameObject>) {
            slot = o;
            return slot.get() != nullptr;
        } else {
            slot = o->GetComponent<typename IsRef<M>::Target>();
            if (!slot) error = "the object has no component of the wanted type";
            return slot.get() != nullptr;
        }
    }

    template <class M>
    static constexpr bool IsReference = std::is_same_v<M, GameObject*> || IsRef<M>::value ||
                                        (std::is_pointer_v<M> && std::is_base_of_v<Component, std::remove_pointer_t<M>>);

    template <class M>
    static void BindValue(M& target, const nlohmann::json& j, LoadContext& ctx, GameObject& self)
    {
        if constexpr (IsReference<M>) {
            target = nullptr;
            if (j.is_null()) return;
            M* slot = &target;
            ctx.Defer(self, j.get<std::string>(), [slot](GameObject* o, std::string& error) { return Assign(*slot, o, error); });
        } else if constexpr (IsReferenceVector<M>::value) {
            if (!j.is_array()) throw std::runtime_error("expected a list of paths");
            target.assign(j.size(), nullptr);
            for (size_t i = 0; i < j.size(); ++i) {
                if (j[i].is_null()) continue;
                // By index, not by element: an override of the list binds it again, and a shorter
                // list leaves the prefab's later entries with nowhere to go.
                ctx.Defer(self, j[i].get<std::string>(), [list = &target, i](GameObject* o, std::string& error) {
                    return i >= list->size() || Assign((*list)[i], o, error);
                });
            }
        } else {
            j.get_to(target);
        }
    }
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldBinding> fields;
    std::vector<MethodBinding> methods;
    const FieldBinding* FindField(const std::string& field) const;
    const MethodBinding* FindMethod(const std::string& method) const;
};

namespace Registry {

void Add(ComponentType type);
const ComponentType* Find(const std::string& name);
const ComponentType* Find(const Component& component); // by its registered name or its C++ type
std::vector<std::string> Names();

// Calls a registered method by name on the first component of `object` that has it.
// Returns false when no component of the object has such a method.
bool CallMethod(GameObject& object, const std::string& method);
// The same on one component.
bool CallMethod(Component& component, const std::string& method);

template <class T>
struct Registrar {
    explicit Registrar(const char* name)
    {
        Fields<T> f;
        if constexpr (requires { T::Reflect(f); }) T::Reflect(f);
        Add({name, typeid(T), [] { return std::make_unique<T>(); }, std::move(f.fields), std::move(f.methods)});
    }
};

} // namespace Registry

} // namespace hk

#define HK_REGISTER_COMPONENT(Type) \
    static const ::hk::Registry::Registrar<Type> hkRegistrar_##Type{#Type}
