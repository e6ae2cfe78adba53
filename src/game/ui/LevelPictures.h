// LevelPictures: a picture of each level for the main menu's strip, drawn from the level's own
// scene (built but never started, so nothing moves and nothing is created at run time) in its
// theme's palette, showing the whole playing field.
//
// Pictures are kept in <data folder>/level-pictures/, named after the scene and a hash of what
// they are drawn from (the scene file, the prefabs it places, the palettes), so an edited level
// gets a new picture and an unchanged one is only read back. The files hold run-length coded
// pixels: a picture is read back in a few hundredths of a millisecond, where decoding a PNG of it
// takes over one and writing one several.
//
//   LevelPictureCache cache({1, 2, 3});
//   cache.Work(renderer, 4.0);          // each frame: reads or draws pictures for up to 4 ms
//   SDL_Texture* t = cache.Texture(2, /*grey*/ false);
#pragma once

#include <SDL.h>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace hk {

namespace LevelPictures {

constexpr int Width = 312;  // pixels: the 21 x 14 field at 14.86 pixels a unit
constexpr int Height = 208;
constexpr float FieldWidth = 21.0f;   // world units shown
constexpr float CornerRadius = 14.0f; // pixels of the picture's rounded corners

// What the picture of `levelScene` is drawn from, as 16 hexadecimal digits; empty when the scene
// file cannot be read.
std::string SourceKey(int32_t levelScene);
// <data folder>/level-pictures/Level<N>-<key>.pic
std::string CachePath(int32_t levelScene, const std::string& key);

// The picture file: "HKPIC1\0\0", width and height (32-bit little-endian), then runs of equal
// pixels, each a 32-bit count and the pixel's four bytes (R, G, B, A). Writing goes through a
// temporary file renamed over the old one.
bool Save(const SDL_Surface* picture, const std::string& path, std::string& error);
// Null, with `error` set, for a file that is missing, cut short, of another size or not a picture.
SDL_Surface* Load(const std::string& path, std::string& error);
// The same steps apart: the file's bytes in memory (a fifth or less of the pixels), read and written
// whole; LoadEncoded leaves `error` empty when it read the file.
std::string Encode(const SDL_Surface* picture);
SDL_Surface* Decode(const std::string& data, std::string& error);
bool SaveEncoded(const std::string& data, const std::string& path, std::string& error);
std::string LoadEncoded(const std::string& path, std::string& error);

// Draws the picture with `renderer` into a new surface (32-bit ABGR). Null, with `error` set,
// when the scene cannot be built or the renderer cannot draw into a texture.
SDL_Surface* Render(SDL_Renderer* renderer, int32_t levelScene, std::string& error);

// A grey, dimmed copy: how a locked level's picture looks.
SDL_Surface* Greyed(const SDL_Surface* picture);

} // namespace LevelPictures

// The pictures of a list of levels, read from the cache or drawn, a few at a time.
class LevelPictureCache {
public:
    struct Stats {
        int loaded = 0, made = 0, failed = 0;
        double loadMilliseconds = 0.0, makeMilliseconds = 0.0;
    };

    explicit LevelPictureCache(std::vector<int32_t> levelScenes);
    ~LevelPictureCache();
    LevelPictureCache(const LevelPictureCache&) = delete;
    LevelPictureCache& operator=(const LevelPictureCache&) = delete;

    // Scenes to do first (those in sight); the rest follow in list order.
    void Prioritise(const std::vector<int32_t>& levelScenes);
    // Reads or draws pictures until `budgetMilliseconds` of work is spent, at least one.
    void Work(SDL_Renderer* renderer, double budgetMilliseconds);
    bool Done() const { return next >= order.size(); }

    // Null while the picture is not ready (or could not be made).
    SDL_Texture* Texture(int32_t levelScene, bool grey);
    const Stats& GetStats() const { return stats; }
    // Frees the textures; the renderer must still be alive.
    void Release();

private:
    struct Entry {
        std::string packed;       // the picture as its file holds it: ready ones stay small
        SDL_Texture* colour = nullptr;
        SDL_Texture* grey = nullptr;
        bool done = false;
    };
    void Prepare(SDL_Renderer* renderer, int32_t levelScene, Entry& e);

    std::vector<int32_t> order;
    size_t next = 0;
    std::map<int32_t, Entry> entries;
    SDL_Renderer* owner = nullptr;
    Stats stats;
};

} // namespace hk
