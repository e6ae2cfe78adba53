#include "engine/loc/Localization.h"

#include "engine/core/Log.h"
#include "engine/data/Content.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Device.h"
#include "engine/prefs/SafeFile.h"

#include <SDL.h>
#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

namespace hk::Loc {

namespace {

constexpr const char* LanguageNameTerm = "LANGUAGE_NAME"; // every language names itself in its own words

struct Language {
    std::string code;
    bool rightToLeft = false;
    std::map<std::string, std::string, std::less<>> terms;
};

struct State {
    bool initialised = false;
    LocDef def;
    std::vector<Language> languages; // enabled ones, in order
    std::vector<std::string> codes;
    std::string fallback;
    std::string current;
    std::set<std::string> warned;                    // "code|TERM", warned once each
    std::set<std::string, std::less<>> missingKeys;  // terms no language has, returned as they are
};

State& S()
{
    static State s;
    return s;
}

void EnsureInit()
{
    if (!S().initialised) Init();
}

bool Known(std::string_view code)
{
    return std::any_of(std::begin(LanguageCodes), std::end(LanguageCodes), [&](const char* c) { return code == c; });
}

const Language* Find(std::string_view code)
{
    for (const Language& l : S().languages) {
        if (l.code == code) return &l;
    }
    return nullptr;
}

std::string RememberPath()
{
    return S().def.rememberFile.empty() ? DataFolder::File("language") : S().def.rememberFile;
}

std::string ReadRemembered()
{
    std::vector<uint8_t> bytes;
    std::string error;
    // A path, not a string: the saved-file reader, not the plain one of the same name.
    FileReadStatus status = ReadWholeFile(std::filesystem::path(RememberPath()), bytes, error);
    if (status == FileReadStatus::Failed) Log::Warn("The chosen language could not be read: " + error);
    if (status != FileReadStatus::Ok) return {};
    std::string code(bytes.begin(), bytes.end());
    code.erase(std::remove_if(code.begin(), code.end(), [](char c) { return c == '\n' || c == '\r' || c == ' '; }), code.end());
    return code;
}

void Remember(const std::string& code)
{
    std::string text = code;
    text.push_back('\n');
    FileReplaceResult r = ReplaceFileSafely(RememberPath(), std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), {});
    if (!r.saved) Log::Warn("The chosen language could not be saved: " + r.error);
}

// The system's languages, best first ("pt-BR" counts as "pt").
std::vector<std::string> SystemLanguages()
{
    std::vector<std::string> out;
    if (!S().def.systemLanguage.empty()) {
        out.push_back(S().def.systemLanguage);
        return out;
    }
    std::string profile = Device::Get<std::string>("language", "");
    if (!profile.empty()) out.push_back(profile);
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        for (SDL_Locale* l = locales; l->language; ++l) out.push_back(l->language);
        SDL_free(locales);
    }
    for (std::string& code : out) code = code.substr(0, code.find_first_of("-_"));
    return out;
}

std::string StartingLanguage()
{
    std::string remembered = ReadRemembered();
    if (!remembered.empty()) {
        if (Find(remembered)) return remembered;
        Log::Warn("The remembered language '" + remembered + "' is not enabled; choosing another");
    }
    for (const std::string& code : SystemLanguages()) {
        if (Find(code)) return code;
    }
    return S().languages.front().code;
}

} // namespace

void Init(const LocDef& def)
{
    State fresh;
    fresh.def = def;
    std::string folder = def.contentFolder;
    std::string listFile = "content/" + folder + "/languages.json";
    nlohmann::json list = Content::LoadJson(folder + "/languages.json");
    try {
        std::set<std::string> rtl;
        for (const auto& c : list.value("rightToLeft", nlohmann::json::array())) rtl.insert(c.get<std::string>());
        for (const auto& entry : list.at("enabled")) {
            Language l;
            l.code = entry.get<std::string>();
            if (!Known(l.code)) throw std::runtime_error(listFile + ": unknown language code '" + l.code + "'");
            if (std::any_of(fresh.languages.begin(), fresh.languages.end(), [&](const Language& o) { return o.code == l.code; })) {
                throw std::runtime_error(listFile + ": language '" + l.code + "' is listed twice");
            }
            l.rightToLeft = rtl.contains(l.code);
            std::string termsFile = "content/" + folder + "/" + l.code + ".json";
            nlohmann::json terms = Content::LoadJson(folder + "/" + l.code + ".json");
            if (!terms.is_object()) throw std::runtime_error(termsFile + ": expected an object of terms");
            for (auto it = terms.begin(); it != terms.end(); ++it) {
                if (!it->is_string()) throw std::runtime_error(termsFile + ": term '" + it.key() + "' must be text");
                l.terms.emplace(it.key(), it->get<std::string>());
            }
            fresh.codes.push_back(l.code);
            fresh.languages.push_back(std::move(l));
        }
        if (fresh.languages.empty()) throw std::runtime_error(listFile + ": no language is enabled");
        fresh.fallback = list.value("fallback", fresh.codes.front());
        if (!std::count(fresh.codes.begin(), fresh.codes.end(), fresh.fallback)) {
            throw std::runtime_error(listFile + ": the fallback language '" + fresh.fallback + "' is not enabled");
        }
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(listFile + ": " + e.what());
    }
    fresh.initialised = true;
    S() = std::move(fresh);
    S().current = StartingLanguage();
}

bool IsInitialised() { return S().initialised; }

void Reset() { S() = State{}; }

const std::string& Get(std::string_view term)
{
    EnsureInit();
    State& s = S();
    if (const Language* l = Find(s.current)) {
        if (auto it = l->terms.find(term); it != l->terms.end()) return it->second;
    }
    std::string warnKey = s.current;
    warnKey.append(1, '|').append(term);
    if (s.warned.insert(std::move(warnKey)).second) {
        Log::Warn("Term '" + std::string(term) + "' has no translation in '" + s.current + "'");
    }
    if (const Language* f = Find(s.fallback)) {
        if (auto it = f->terms.find(term); it != f->terms.end()) return it->second;
    }
    // A missing term shows its key on screen, where someone will notice it.
    return *s.missingKeys.emplace(term).first;
}

std::string Format(std::string_view term, const std::vector<std::string>& args)
{
    std::string text = Get(term);
    for (size_t i = 0; i < args.size(); ++i) {
        std::string slot(1, '{');
        slot.append(std::to_string(i)).push_back('}');
        for (size_t at = text.find(slot); at != std::string::npos; at = text.find(slot, at + args[i].size())) {
            text.replace(at, slot.size(), args[i]);
        }
    }
    return text;
}

bool Has(std::string_view term)
{
    EnsureInit();
    const Language* l = Find(S().current);
    return l && l->terms.contains(term);
}

const std::string& CurrentLanguage()
{
    EnsureInit();
    return S().current;
}

const std::vector<std::string>& EnabledLanguages()
{
    EnsureInit();
    return S().codes;
}

const std::string& LanguageName(std::string_view code)
{
    EnsureInit();
    static const std::string none;
    const Language* l = Find(code);
    if (!l) return none;
    auto it = l->terms.find(LanguageNameTerm);
    return it == l->terms.end() ? l->code : it->second;
}

bool IsRightToLeft() { return IsRightToLeft(CurrentLanguage()); }

bool IsRightToLeft(std::string_view code)
{
    EnsureInit();
    const Language* l = Find(code);
    return l && l->rightToLeft;
}

bool SetLanguage(std::string_view code, bool remember)
{
    EnsureInit();
    if (!Find(code)) {
        Log::Warn("Language '" + std::string(code) + "' is not enabled");
        return false;
    }
    S().current = std::string(code);
    if (remember) Remember(S().current);
    Log::Info("Language: " + S().current);
    Changed.Raise();
    return true;
}

void SetNext()
{
    const std::vector<std::string>& codes = EnabledLanguages();
    auto it = std::find(codes.begin(), codes.end(), CurrentLanguage());
    std::string next = it == codes.end() || it + 1 == codes.end() ? codes.front() : *(it + 1);
    SetLanguage(next, true);
}

} // namespace hk::Loc
