// Encrypted key-value preferences: typed entries kept in one authenticated file in the data folder.
//
// Keys and values are enciphered together with a key derived from the pass phrase. Every Save
// replaces the file atomically and keeps the file it replaces as a backup. A file that fails to
// load (damaged, cut short, saved under another pass phrase) is moved aside under a dated name and
// reported in the log; the store then continues from the backup, or empty. It never crashes on
// file content and never overwrites a file it could not load.
//
// Main thread only: no locking (a background save keeps its own copy of the sealed bytes).
#pragma once

#include "engine/prefs/PrefsCipher.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hk {

// Pass phrase of builds that do not set their own (CMake: HOOKLING_PREFS_PASSPHRASE).
inline constexpr std::string_view DefaultPrefsPassPhrase = HOOKLING_PREFS_PASSPHRASE;

inline constexpr const char* PrefsFileName = "prefs.dat";

struct PrefsStoreDef {
    std::filesystem::path path;                           // the store's file; its folder must exist
    std::string passPhrase{DefaultPrefsPassPhrase};       // changing it makes files of the old phrase read as damaged
};

// Where the state at open came from.
enum class PrefsSource { Empty, MainFile, Backup };

// A Secret write leaves no line in the trace.
enum class PrefsTrace { Shown, Secret };

class BackgroundFileWriter;
struct FileReplaceResult;

class PrefsStore {
public:
    // Derives the key (memoised per phrase) and loads the file, else its backup, else starts empty.
    explicit PrefsStore(const PrefsStoreDef& def);
    // Finishes a background save under way.
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Each type has its own keys: an int "A" and a float "A" are two unrelated entries.
    std::optional<int32_t> FindInt(std::string_view key) const;
    std::optional<float> FindFloat(std::string_view key) const;
    std::optional<bool> FindBool(std::string_view key) const;
    std::optional<std::string> FindText(std::string_view key) const;

    int32_t GetInt(std::string_view key, int32_t fallback) const { return FindInt(key).value_or(fallback); }
    float GetFloat(std::string_view key, float fallback) const { return FindFloat(key).value_or(fallback); }
    bool GetBool(std::string_view key, bool fallback) const { return FindBool(key).value_or(fallback); }

    // Change the state in memory and write a "prefs" trace line; nothing reaches the disk before Save.
    void SetInt(std::string_view key, int32_t value, PrefsTrace trace = PrefsTrace::Shown);
    void SetFloat(std::string_view key, float value, PrefsTrace trace = PrefsTrace::Shown);
    void SetBool(std::string_view key, bool value, PrefsTrace trace = PrefsTrace::Shown);
    void SetText(std::string_view key, std::string_view value, PrefsTrace trace = PrefsTrace::Shown);

    // Writes the whole state to the file (atomic, flushed to the disk, previous file kept as the
    // backup). On failure logs an error and returns false; the state in memory and the old file stay.
    // Costs one file flush and one folder flush: about a millisecond on a local SSD.
    bool Save();
    // Save with the file written on a worker thread: for a save once a second (the play time),
    // whose disk flushes would otherwise stall a frame. A failure is logged at a later save; the
    // next Save, the destructor or FinishBackgroundSave wait for the write. False only when saving
    // is blocked (the file failed to load).
    bool SaveInBackground();
    // Waits until a background save is on the disk and logs how it went.
    void FinishBackgroundSave();

    PrefsSource Source() const { return source; }
    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path BackupPath() const;

private:
    template <class T>
    using Table = std::map<std::string, T, std::less<>>;

    struct Entries {
        Table<int32_t> ints;
        Table<float> floats;
        Table<bool> bools;
        Table<std::string> texts;
    };

    // Plain layout of the entries inside the sealed file.
    static std::vector<uint8_t> Encode(const Entries& from);
    static bool Decode(std::span<const uint8_t> plain, Entries& to);  // false when malformed
    bool LoadFile(const std::filesystem::path& file, std::string& problems);
    bool SaveAllowed();
    std::vector<uint8_t> Sealed() const;
    bool Report(const FileReplaceResult& result);
    void ReportBackgroundSaves();

    std::filesystem::path path;
    PrefsKey cipherKey;
    Entries entries;
    PrefsSource source = PrefsSource::Empty;
    std::string saveBlocked;     // why saving would overwrite a file that failed to load; empty when safe
    bool lastSaveFailed = false; // to log a run of failed saves once, not once a second
    bool warnedOnSave = false;   // a backup or folder-flush problem is logged once per run
    std::unique_ptr<BackgroundFileWriter> writer; // made at the first background save
};

} // namespace hk
