// Prefab parameters: substitution of "$name" values and a small arithmetic for derived sizes.
#include "engine/data/PrefabParameters.h"

#include <cctype>
#include <cmath>
#include <stdexcept>

namespace hk::PrefabParameters {

namespace {

// Keys that every object has; a parameter of the same name would be ambiguous.
const std::set<std::string> ReservedKeys{"prefab", "name", "tag", "layer", "active", "position", "rotation",
                                         "scale", "depth", "overrides", "children", "components", "parameters"};

// Recursive descent over: sum := term (('+'|'-') term)*, term := unary (('*'|'/') unary)*,
// unary := '-' unary | atom, atom := number | $name[.x|.y] | '(' sum ')'.
class Parser {
public:
    Parser(const std::string& t, const nlohmann::json& v) : text(t), values(v) {}

    double Run()
    {
        double v = Sum();
        Skip();
        if (at != text.size()) Fail("unexpected '" + text.substr(at, 1) + "'");
        return v;
    }

private:
    double Sum()
    {
        double v = Term();
        for (;;) {
            Skip();
            if (Eat('+')) v += Term();
            else if (Eat('-')) v -= Term();
            else return v;
        }
    }

    double Term()
    {
        double v = Unary();
        for (;;) {
            Skip();
            if (Eat('*')) v *= Unary();
            else if (Eat('/')) {
                double d = Unary();
                if (d == 0) Fail("division by zero");
                v /= d;
            } else return v;
        }
    }

    double Unary()
    {
        Skip();
        if (Eat('-')) return -Unary();
        return Atom();
    }

    double Atom()
    {
        Skip();
        if (Eat('(')) {
            double v = Sum();
            Skip();
            if (!Eat(')')) Fail("missing ')'");
            return v;
        }
        if (Eat('$')) return Reference();
        size_t used = 0;
        double v = 0;
        try {
            v = std::stod(text.substr(at), &used);
        } catch (const std::exception&) {
            Fail("expected a number or a $parameter");
        }
        at += used;
        return v;
    }

    double Reference()
    {
        size_t start = at;
        while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_')) ++at;
        std::string name = text.substr(start, at - start);
        if (name.empty()) Fail("'$' without a parameter name");
        auto it = values.find(name);
        if (it == values.end()) Fail("no parameter '" + name + "'");
        const nlohmann::json& value = *it;
        if (Eat('.')) {
            if (!value.is_array() || value.size() != 2) Fail("'$" + name + "' is not a pair");
            char axis = at < text.size() ? text[at++] : '\0';
            if (axis != 'x' && axis != 'y') Fail("'$" + name + ".' must be followed by x or y");
            return value[axis == 'x' ? 0 : 1].get<double>();
        }
        if (!value.is_number()) Fail("'$" + name + "' is not a number (use .x or .y of a pair)");
        return value.get<double>();
    }

    void Skip()
    {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    }

    bool Eat(char c)
    {
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }

    [[noreturn]] void Fail(const std::string& what) const
    {
        throw std::runtime_error("expression '" + text + "': " + what);
    }

    const std::string& text;
    const nlohmann::json& values;
    size_t at = 0;
};

bool SameShape(const nlohmann::json& value, const nlohmann::json& def)
{
    if (def.is_number()) return value.is_number();
    if (def.is_string()) return value.is_string();
    if (def.is_boolean()) return value.is_boolean();
    if (def.is_array()) {
        if (!value.is_array() || value.size() != def.size()) return false;
        for (size_t i = 0; i < def.size(); ++i) {
            if (!SameShape(value[i], def[i])) return false;
        }
        return true;
    }
    return value.type() == def.type();
}

// A whole "$name" is replaced by the value as it is (a pair stays a pair, text stays text);
// any other text with a '$' in it is an expression and gives a number.
void Substitute(nlohmann::json& node, const nlohmann::json& values)
{
    if (node.is_string()) {
        const std::string& s = node.get_ref<const std::string&>();
        if (s.find('$') == std::string::npos) return;
        if (s[0] == '$') {
            if (auto it = values.find(s.substr(1)); it != values.end()) {
                node = *it;
                return;
            }
        }
        node = Evaluate(s, values);
    } else if (node.is_array()) {
        for (auto& e : node) Substitute(e, values);
    } else if (node.is_object()) {
        for (auto& [key, e] : node.items()) Substitute(e, values);
    }
}

} // namespace

double Evaluate(const std::string& expression, const nlohmann::json& values)
{
    Parser p(expression, values);
    double v = p.Run();
    if (!std::isfinite(v)) throw std::runtime_error("expression '" + expression + "' is not a finite number");
    return v;
}

nlohmann::json Apply(const nlohmann::json& body, const nlohmann::json& instance, const std::string& where,
                     std::set<std::string>& used)
{
    auto declared = body.find("parameters");
    if (declared == body.end()) return body;
    if (!declared->is_object()) throw std::runtime_error(where + ": 'parameters' must be an object of defaults");
    nlohmann::json values = *declared;
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (ReservedKeys.count(it.key())) throw std::runtime_error(where + ": parameter '" + it.key() + "' has the name of an object key");
        auto given = instance.find(it.key());
        if (given == instance.end()) continue;
        if (!SameShape(*given, it.value()))
            throw std::runtime_error(where + ": parameter '" + it.key() + "' expects a value like " + it.value().dump() +
                                     ", got " + given->dump());
        it.value() = *given;
        used.insert(it.key());
    }
    nlohmann::json out = body;
    out.erase("parameters");
    try {
        Substitute(out, values);
    } catch (const std::exception& e) {
        throw std::runtime_error(where + ": " + e.what());
    }
    return out;
}

} // namespace hk::PrefabParameters
