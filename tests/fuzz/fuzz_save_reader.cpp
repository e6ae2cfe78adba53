// The save file (prefs.dat): the first byte chooses whether the rest is the file as stored (the
// cipher's checks) or the plain entries, sealed here with the build's key so that the entry
// decoder behind the authentication is reached too. The store must open without crashing and
// answer every lookup.
#include "FuzzSupport.h"

#include "engine/prefs/PrefsCipher.h"
#include "engine/prefs/PrefsStore.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace fs = std::filesystem;
    hk::fuzz::Quiet();
    if (size == 0) return 0;
    static const fs::path folder = [] {
        fs::path f = fs::temp_directory_path() / ("hookling-fuzz-save-" + std::to_string(::getpid()));
        fs::create_directories(f);
        return f;
    }();
    static const hk::PrefsKey key = hk::DerivePrefsKey(hk::DefaultPrefsPassPhrase);
    std::span<const uint8_t> rest(data + 1, size - 1);
    std::vector<uint8_t> file = data[0] & 1 ? hk::SealPrefs(key, rest) : std::vector<uint8_t>(rest.begin(), rest.end());
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
    const fs::path path = folder / hk::PrefsFileName;
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    hk::PrefsStore store({path});
    (void)store.GetInt("OpenLevel", 1);
    (void)store.GetFloat("PlayTime", 0.0f);
    (void)store.GetBool("Sound", true);
    (void)store.FindText("UserId");
    return 0;
}
