// Encrypted key-value preferences: typed entries kept in one authenticated file in the data folder.
#include "engine/prefs/PrefsStore.h"

#include "engine/prefs/BackgroundFileWriter.h"

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Trace.h"
#include "engine/prefs/SafeFile.h"

#include <sodium.h>

#include <bit>
#include <cstring>

namespace hk {

namespace fs = std::filesystem;

namespace {

// Plain layout inside the envelope: entries one after another, each
//   u8 type, u32 key length, key bytes, value
// with values as u32 (int and float bits), u8 (bool) or u32 length + bytes (text); little endian.
enum class EntryType : uint8_t { Int = 1, Float = 2, Bool = 3, Text = 4 };

struct Writer {
    std::vector<uint8_t> out;

    void U8(uint8_t v) { out.push_back(v); }
    void U32(uint32_t v)
    {
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<uint8_t>(v >> shift));
    }
    void Bytes(std::string_view s)
    {
        U32(static_cast<uint32_t>(s.size()));
        out.insert(out.end(), s.begin(), s.end());
    }
    void Head(EntryType type, std::string_view key)
    {
        U8(static_cast<uint8_t>(type));
        Bytes(key);
    }
};

// Every read is bounds-checked: authenticated content from an older or buggy build must not crash us.
struct Reader {
    std::span<const uint8_t> in;
    size_t at = 0;
    bool ok = true;

    bool AtEnd() const { return at == in.size(); }
    uint8_t U8()
    {
        if (!ok || in.size() - at < 1)
            return ok = false, 0;
        return in[at++];
    }
    uint32_t U32()
    {
        if (!ok || in.size() - at < 4)
            return ok = false, 0;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t{in[at++]} << (8 * i);
        return v;
    }
    std::string Bytes()
    {
        uint32_t n = U32();
        if (!ok || in.size() - at < n)
            return ok = false, std::string();
        std::string s(reinterpret_cast<const char*>(in.data() + at), n);
        at += n;
        return s;
    }
};

template <class T>
std::optional<T> Find(const std::map<std::string, T, std::less<>>& table, std::string_view key)
{
    auto it = table.find(key);
    if (it == table.end())
        return std::nullopt;
    return it->second;
}

template <class T, class V>
void Put(std::map<std::string, T, std::less<>>& table, std::string_view key, V&& value)
{
    auto it = table.find(key);
    if (it == table.end())
        table.emplace(std::string(key), std::forward<V>(value));
    else
        it->second = std::forward<V>(value);
}

template <class V>
void TraceWrite(std::string_view key, const V& value, PrefsTrace trace)
{
    if (trace == PrefsTrace::Shown)
        Trace::Write("prefs", {{"key", std::string(key)}, {"value", value}});
}

} // namespace

PrefsStore::PrefsStore(const PrefsStoreDef& def) : path(def.path), cipherKey(DerivePrefsKey(def.passPhrase))
{
    std::string problems;
    if (LoadFile(path, problems))
        source = PrefsSource::MainFile;
    else if (LoadFile(BackupPath(), problems))
        source = PrefsSource::Backup;
    if (!problems.empty())
        Log::Warn(Str("Preferences: ", problems,
                      source == PrefsSource::Backup ? "; continuing from the backup" : "; starting from the defaults"));
}

std::vector<uint8_t> PrefsStore::Encode(const Entries& from)
{
    Writer out;
    for (const auto& [name, value] : from.ints) {
        out.Head(EntryType::Int, name);
        out.U32(static_cast<uint32_t>(value));
    }
    for (const auto& [name, value] : from.floats) {
        out.Head(EntryType::Float, name);
        out.U32(std::bit_cast<uint32_t>(value));
    }
    for (const auto& [name, value] : from.bools) {
        out.Head(EntryType::Bool, name);
        out.U8(value ? 1 : 0);
    }
    for (const auto& [name, value] : from.texts) {
        out.Head(EntryType::Text, name);
        out.Bytes(value);
    }
    return std::move(out.out);
}

bool PrefsStore::Decode(std::span<const uint8_t> plain, Entries& to)
{
    Reader in{plain};
    while (in.ok && !in.AtEnd()) {
        auto type = static_cast<EntryType>(in.U8());
        std::string name = in.Bytes();
        switch (type) {
        case EntryType::Int: to.ints[name] = static_cast<int32_t>(in.U32()); break;
        case EntryType::Float: to.floats[name] = std::bit_cast<float>(in.U32()); break;
        case EntryType::Bool: to.bools[name] = in.U8() != 0; break;
        case EntryType::Text: to.texts[name] = in.Bytes(); break;
        default: in.ok = false; break;
        }
    }
    return in.ok;
}

fs::path PrefsStore::BackupPath() const
{
    fs::path backup = path;
    backup += ".bak";
    return backup;
}

// Loads `file` into the entries. A file that exists but cannot be used is moved aside and described
// in `problems`, so that the caller logs one line saying what play continues from.
bool PrefsStore::LoadFile(const fs::path& file, std::string& problems)
{
    std::vector<uint8_t> sealed;
    std::string error;
    FileReadStatus read = ReadWholeFile(file, sealed, error);
    if (read == FileReadStatus::Missing)
        return false;

    std::string problem = error;
    if (read == FileReadStatus::Ok) {
        std::vector<uint8_t> plain;
        PrefsOpenStatus status = OpenPrefs(cipherKey, sealed, plain);
        if (status == PrefsOpenStatus::Ok) {
            Entries loaded;
            bool decoded = Decode(plain, loaded);
            sodium_memzero(plain.data(), plain.size());
            if (decoded) {
                entries = std::move(loaded);
                return true;
            }
            problem = "authentic but malformed";
        } else {
            problem = ToText(status);
        }
    }

    if (!problems.empty())
        problems += "; ";
    std::string moveError;
    fs::path aside = MoveAside(file, moveError);
    if (aside.empty()) {
        saveBlocked = Str(file.string(), " failed to load and could not be moved aside");
        problems += Str(file.string(), " is unusable (", problem, ") and stays in place (", moveError,
                        "), so nothing will be saved in this run");
    } else {
        problems += Str(file.string(), " is unusable (", problem, "), moved to ", aside.string());
    }
    return false;
}

std::optional<int32_t> PrefsStore::FindInt(std::string_view k) const { return Find(entries.ints, k); }
std::optional<float> PrefsStore::FindFloat(std::string_view k) const { return Find(entries.floats, k); }
std::optional<bool> PrefsStore::FindBool(std::string_view k) const { return Find(entries.bools, k); }
std::optional<std::string> PrefsStore::FindText(std::string_view k) const { return Find(entries.texts, k); }

void PrefsStore::SetInt(std::string_view k, int32_t value, PrefsTrace trace)
{
    Put(entries.ints, k, value);
    TraceWrite(k, value, trace);
}

void PrefsStore::SetFloat(std::string_view k, float value, PrefsTrace trace)
{
    Put(entries.floats, k, value);
    TraceWrite(k, value, trace);
}

void PrefsStore::SetBool(std::string_view k, bool value, PrefsTrace trace)
{
    Put(entries.bools, k, value);
    TraceWrite(k, value, trace);
}

void PrefsStore::SetText(std::string_view k, std::string_view value, PrefsTrace trace)
{
    Put(entries.texts, k, std::string(value));
    TraceWrite(k, std::string(value), trace);
}

PrefsStore::~PrefsStore() = default; // the writer finishes its last write as it goes

bool PrefsStore::SaveAllowed()
{
    if (saveBlocked.empty())
        return true;
    if (!lastSaveFailed)
        Log::Error(Str("Preferences: not saving, ", saveBlocked));
    lastSaveFailed = true;
    return false;
}

std::vector<uint8_t> PrefsStore::Sealed() const
{
    std::vector<uint8_t> plain = Encode(entries);
    std::vector<uint8_t> sealed = SealPrefs(cipherKey, plain);
    sodium_memzero(plain.data(), plain.size());
    return sealed;
}

bool PrefsStore::Report(const FileReplaceResult& result)
{
    if (!result.saved) {
        // The total play time saves once a second: one line per run of failures, not one per save.
        if (!lastSaveFailed)
            Log::Error(Str("Preferences: cannot save: ", result.error));
        lastSaveFailed = true;
        return false;
    }
    if (lastSaveFailed)
        Log::Info("Preferences: saving works again");
    lastSaveFailed = false;
    if (!result.warning.empty() && !warnedOnSave) {
        Log::Warn(Str("Preferences: saved, but ", result.warning));
        warnedOnSave = true;
    }
    return true;
}

void PrefsStore::ReportBackgroundSaves()
{
    if (!writer)
        return;
    for (const FileReplaceResult& r : writer->TakeResults())
        Report(r);
}

bool PrefsStore::Save()
{
    if (!SaveAllowed())
        return false;
    if (writer) {
        // This save supersedes one still waiting, and must not race one under way.
        writer->Cancel();
        ReportBackgroundSaves();
    }
    std::vector<uint8_t> sealed = Sealed();
    return Report(ReplaceFileSafely(path, sealed, BackupPath()));
}

bool PrefsStore::SaveInBackground()
{
    if (!SaveAllowed())
        return false;
    if (!writer)
        writer = std::make_unique<BackgroundFileWriter>(path, BackupPath());
    ReportBackgroundSaves();
    writer->Write(Sealed());
    return true;
}

void PrefsStore::FinishBackgroundSave()
{
    if (!writer)
        return;
    writer->Finish();
    ReportBackgroundSaves();
}

} // namespace hk
