/*
 * Turns level scenes into small rounded pictures and keeps them for the menu's cards. Work takes
 * scenes from a queue within a time budget; Prepare hashes a scene's sources into a key, reads the
 * file of that key if one decodes at the right size, and otherwise draws the scene off screen and
 * writes the file. Memory holds the run-length packed bytes, and Texture unpacks them into a
 * colour or grey texture when a card first asks. Textures belong to the renderer last given to
 * Work, so Release must run while that renderer is alive.
 */
#include "game/ui/LevelPictures.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/Content.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/Palette.h"
#include "engine/render/Renderable.h"
#include "engine/render/RendererInfo.h"
#include "game/progress/LevelsManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace hk {

namespace LevelPictures {

namespace {

// Raised whenever the way pictures are drawn changes, so every cached picture is drawn anew.
constexpr const char* DrawingVersion = "level-picture-1";
constexpr const char* Folder = "level-pictures";
constexpr float GreyDim = 0.55f;     // locked pictures: brightness kept
constexpr float GreyLift = 0.12f;    // and lifted towards a flat grey, so the padlock reads on them

// Takes the running hash and returns the new one, so several texts can be chained into one key.
uint64_t Fnv1a(uint64_t h, const std::string& text)
{
    // Read as unsigned: where char is signed, a byte such as 0xE9 would widen to a negative number
    // and flip the upper bits of the hash too.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// A missing file and one that fails to load both come back as empty text, so callers have one case
// to handle.
std::string ReadOrEmpty(const std::string& relative)
{
    try {
        return Content::Exists(relative) ? Content::LoadText(relative) : std::string();
    } catch (const std::exception&) {
        return {};
    }
}

// The prefabs a scene file places ("prefab": "Name"), found without parsing it.
std::vector<std::string> PlacedPrefabs(const std::string& text)
{
    std::vector<std::string> names;
    const std::string tag = "\"prefab\"";
    // For "prefab": "Wall" it goes from the tag to the colon, then takes the text between the next
    // two quotes: Wall. A find that fails passes npos on to the next one, so a text that breaks
    // off ends the loop at the check of the closing quote.
    for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + tag.size())) {
        size_t open = text.find('"', text.find(':', at + tag.size()));
        size_t close = open == std::string::npos ? open : text.find('"', open + 1);
        if (close == std::string::npos) break;
        names.push_back(text.substr(open + 1, close - open - 1));
    }
    // Sorting puts equal names side by side, which unique needs to drop the repeats; each prefab
    // is then hashed once however often it is placed.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// Transparent outside the rounded corners, with a pixel of antialiasing.
void RoundCorners(SDL_Surface* s, float radius)
{
    // Works out the top left corner and mirrors it to the other three. The picture must be at
    // least twice the rounded-up radius in width and height, or the corners would overlap and some
    // pixels be faded twice.
    auto* px = static_cast<Uint8*>(s->pixels);
    const int r = static_cast<int>(std::ceil(radius));
    for (int y = 0; y < r; ++y) {
        for (int x = 0; x < r; ++x) {
            const float dx = radius - (static_cast<float>(x) + 0.5f), dy = radius - (static_cast<float>(y) + 0.5f);
            // Distance is measured from the pixel's centre to the centre of the arc. With radius
            // 8, pixel (2, 2) is 7.78 away, so its coverage is 0.72 and an alpha of 255 becomes
            // 184; pixel (0, 0) is 10.6 away and becomes fully transparent.
            const float coverage = std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            if (coverage >= 1.0f) continue;
            const int xs[2] = {x, s->w - 1 - x}, ys[2] = {y, s->h - 1 - y};
            for (int yy : ys) {
                for (int xx : xs) {
                    Uint8* a = px + yy * s->pitch + xx * 4 + 3; // ABGR8888: alpha is the fourth byte
                    *a = static_cast<Uint8>(std::lround(*a * coverage));
                }
            }
        }
    }
}

} // namespace

// The key covers the drawing version, the scene, the prefabs it names and the palettes, so a
// change in one of them leads to another file name and a new drawing. It is empty when the scene
// file is missing or empty.
std::string SourceKey(int32_t levelScene)
{
    const std::string scene = ReadOrEmpty("scenes/" + LevelsManager::SceneName(levelScene) + ".json");
    if (scene.empty()) return {};
    uint64_t h = Fnv1a(14695981039346656037ull, DrawingVersion);
    h = Fnv1a(h, scene);
    // Prefab files are read once per run: most levels place the same few.
    static std::map<std::string, std::string> prefabs;
    for (const std::string& name : PlacedPrefabs(scene)) {
        auto it = prefabs.find(name);
        if (it == prefabs.end()) it = prefabs.emplace(name, ReadOrEmpty("prefabs/" + name + ".json")).first;
        // The name goes in beside the text, so a prefab without a file still counts. As the texts
        // are kept for the run, a prefab edited meanwhile changes the key after a restart.
        h = Fnv1a(Fnv1a(h, name), it->second);
    }
    static const std::string palettes = ReadOrEmpty("render/palettes.json");
    h = Fnv1a(h, palettes);
    // Sixteen digits, padded with zeros, and the closing null.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

// Prepare cuts the key and the four characters of ".pic" off this path to find a scene's older
// files, so the two must change together.
std::string CachePath(int32_t levelScene, const std::string& key)
{
    return DataFolder::File(std::string(Folder) + "/" + LevelsManager::SceneName(levelScene) + "-" + key + ".pic");
}

namespace {

constexpr char Magic[8] = {'H', 'K', 'P', 'I', 'C', '1', 0, 0};
constexpr uint32_t MaxSide = 4096; // pixels; anything larger is not one of ours

// Lowest byte first, whatever the machine's own order: 258 is written as 2, 1, 0, 0. GetU32 reads
// it back the same way.
void PutU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

// The top byte is cast before its shift, since 128 or more moved up by 24 bits does not fit a
// signed int.
uint32_t GetU32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

} // namespace

// After the 16 byte header come pairs of a run length and a pixel, 4 bytes each. A 4 x 2 picture
// of one colour takes 24 bytes in all; one without equal neighbours takes 8 bytes a pixel, twice
// its raw size.
std::string Encode(const SDL_Surface* picture)
{
    std::string out(Magic, sizeof Magic);
    PutU32(out, static_cast<uint32_t>(picture->w));
    PutU32(out, static_cast<uint32_t>(picture->h));
    // A run of 0 means that no pixel has been seen yet. Runs carry on across row ends, so this
    // state lives outside both loops.
    uint32_t run = 0, value = 0;
    for (int y = 0; y < picture->h; ++y) {
        // Rows are found by pitch, as a surface may pad them beyond the width.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(picture->pixels) + y * picture->pitch);
        for (int x = 0; x < picture->w; ++x) {
            if (run > 0 && row[x] == value) {
                ++run;
                continue;
            }
            if (run > 0) {
                PutU32(out, run);
                out.append(reinterpret_cast<const char*>(&value), 4);
            }
            value = row[x];
            run = 1;
        }
    }
    // The loop writes a run when the next colour begins, so the last one is still pending here.
    if (run > 0) {
        PutU32(out, run);
        out.append(reinterpret_cast<const char*>(&value), 4);
    }
    // The cache keeps every level's: no room left over from growing it.
    out.shrink_to_fit();
    return out;
}

bool Save(const SDL_Surface* picture, const std::string& path, std::string& error) { return SaveEncoded(Encode(picture), path, error); }

// Writes beside the target and then renames over it, so an interrupted write leaves no half file
// under the final name.
bool SaveEncoded(const std::string& out, const std::string& path, std::string& error)
{
    const std::string temporary = path + ".tmp";
    {
        // The inner scope closes the stream before the rename; until then part of the data may
        // still sit in its buffer.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(out.data(), static_cast<std::streamsize>(out.size()));
        if (!file) {
            error = "could not write " + temporary;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) error = "could not rename " + temporary + ": " + ec.message();
    return !ec;
}

std::string LoadEncoded(const std::string& path, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "missing";
        return {};
    }
    std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    data.shrink_to_fit();
    return data;
}

// `error` must be empty on entry: LoadEncoded sets it on failure but does not clear it, and an old
// message would be taken for a failed read.
SDL_Surface* Load(const std::string& path, std::string& error)
{
    const std::string data = LoadEncoded(path, error);
    return error.empty() ? Decode(data, error) : nullptr;
}

// The caller owns the returned surface and frees it with SDL_FreeSurface. Null comes with the
// reason in `error`.
SDL_Surface* Decode(const std::string& data, std::string& error)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data.data());
    // The size is tested first, so the comparison and the two header reads below stay inside the
    // data.
    if (data.size() < sizeof Magic + 8 || std::memcmp(p, Magic, sizeof Magic) != 0) {
        error = "not a level picture";
        return nullptr;
    }
    const uint32_t w = GetU32(p + 8), h = GetU32(p + 12);
    if (w == 0 || h == 0 || w > MaxSide || h > MaxSide) {
        error = "a picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(w), static_cast<int>(h), 32, SDL_PIXELFORMAT_ABGR8888);
    if (!s) {
        error = SDL_GetError();
        return nullptr;
    }
    const size_t total = static_cast<size_t>(w) * h;
    size_t at = 0;
    size_t i = sizeof Magic + 8;
    for (; i + 8 <= data.size() && at < total; i += 8) {
        const uint32_t run = GetU32(p + i);
        // Checked against the pixels still to fill, so no run can write past the surface. In a 4 x
        // 2 picture with runs of 5 and 4, the second exceeds the 3 left and the loop stops at 5 of
        // 8.
        if (run == 0 || run > total - at) break;
        uint32_t value;
        std::memcpy(&value, p + i + 4, 4);
        for (uint32_t k = 0; k < run; ++k, ++at) {
            // `at` counts pixels without padding: at width 4, pixel 6 is row 1, column 2.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(s->pixels) + (at / w) * s->pitch);
            row[at % w] = value;
        }
    }
    // Both must match: too few pixels means missing or bad runs, and leftover bytes mean the file
    // holds more than its header promises.
    if (at != total || i != data.size()) {
        error = "cut short or damaged";
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

// Builds the scene apart from the running one, draws it into a texture and reads the pixels back.
// The caller owns the surface. The early returns come before any renderer or palette state is
// touched; a return added after that must restore it.
SDL_Surface* Render(SDL_Renderer* renderer, int32_t levelScene, std::string& error)
{
    Scene scene(LevelsManager::SceneName(levelScene));
    if (!SceneLoader::Build(scene, error)) return nullptr;

    const Camera* camera = scene.FindFirst<Camera>();
    const Color background = camera ? camera->backgroundColor : Color::Hex(0x5eb3e6);
    const CullingMask mask = camera ? camera->cullingMask : CullingMask{};

    // Plain pointers into `scene`, valid because the scene lives until the function ends.
    std::vector<const Renderable*> items;
    for (const auto& o : scene.Objects()) {
        if (!o->activeInHierarchy() || !mask.Contains(o->Layer())) continue;
        std::vector<Renderable*> found;
        o->GetComponents(found);
        for (const Renderable* r : found) {
            if (r->enabled()) items.push_back(r);
        }
    }
    // As the render layer sorts them; ties in the order the scene lists them.
    std::stable_sort(items.begin(), items.end(), [](const Renderable* a, const Renderable* b) {
        int la = a->SortingLayerIndex(), lb = b->SortingLayerIndex();
        // The layer decides first: an item of layer 0 with order 9 is drawn before one of layer 1
        // with order 0.
        return la != lb ? la < lb : a->orderInLayer < b->orderInLayer;
    });

    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, Width, Height);
    if (!target) {
        error = std::string("no texture to draw into: ") + SDL_GetError();
        return nullptr;
    }
    // Target, clip and theme are shared with the rest of the frame, so they are noted here and put
    // back after the drawing.
    SDL_Texture* before = SDL_GetRenderTarget(renderer);
    SDL_Rect clipBefore{};
    SDL_RenderGetClipRect(renderer, &clipBefore);
    const std::string themeBefore = Palette::Theme();
    Palette::SetTheme(ToText(LevelsManager::GetSceneType(levelScene)));

    SDL_SetRenderTarget(renderer, target);
    SDL_RenderSetClipRect(renderer, nullptr);
    const SDL_Color bg = ToSDL(background);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    // Alpha is forced to 255 whatever the camera's colour says, so the background is opaque until
    // the corners are cut.
    SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    DrawContext ctx;
    ctx.renderer = renderer;
    ctx.viewport = {0.0f, 0.0f, static_cast<float>(Width), static_cast<float>(Height)};
    // The picture's width spans FieldWidth world units; the same scale applies to the height, so
    // shapes keep their proportions.
    ctx.pixelsPerUnit = static_cast<float>(Width) / FieldWidth;
    ctx.software = IsSoftwareRenderer(renderer);
    for (const Renderable* r : items) r->Draw(ctx);

    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_ABGR8888);
    // Reads from the current target, so it has to come before the old target is set again.
    if (picture && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, picture->pixels, picture->pitch) != 0) {
        error = std::string("the picture could not be read back: ") + SDL_GetError();
        SDL_FreeSurface(picture);
        picture = nullptr;
    }
    // The target goes back first, as the clip is set on whichever target is current, and the
    // texture is destroyed once it is no longer drawn into. An empty saved clip means clipping was
    // off, which a null rectangle restores.
    SDL_SetRenderTarget(renderer, before);
    SDL_RenderSetClipRect(renderer, clipBefore.w > 0 ? &clipBefore : nullptr);
    SDL_DestroyTexture(target);
    Palette::SetTheme(themeBefore);
    if (picture) RoundCorners(picture, CornerRadius);
    return picture;
}

// Returns a new surface for the caller to free and leaves the colour one as it is; null if none
// could be made.
SDL_Surface* Greyed(const SDL_Surface* picture)
{
    SDL_Surface* grey = SDL_CreateRGBSurfaceWithFormat(0, picture->w, picture->h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!grey) return nullptr;
    for (int y = 0; y < picture->h; ++y) {
        const auto* from = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch;
        auto* to = static_cast<Uint8*>(grey->pixels) + y * grey->pitch;
        for (int x = 0; x < picture->w; ++x, from += 4, to += 4) {
            const float luma = (0.2126f * from[0] + 0.7152f * from[1] + 0.0722f * from[2]) / 255.0f;
            // Black becomes 31 and white 171, so the result keeps to a narrow middle range; pure
            // green, with a luma of 0.7152, becomes 131.
            const auto v = static_cast<Uint8>(std::lround(255.0f * std::clamp(GreyLift + luma * GreyDim, 0.0f, 1.0f)));
            to[0] = to[1] = to[2] = v;
            // Alpha is copied unchanged, which keeps the rounded corners.
            to[3] = from[3];
        }
    }
    return grey;
}

} // namespace LevelPictures

// ---- LevelPictureCache ----

LevelPictureCache::LevelPictureCache(std::vector<int32_t> levelScenes) : order(std::move(levelScenes)) {}

// Textures are given back by Release, which LevelButtonsScroll::OnDestroy calls before the cache
// goes.
LevelPictureCache::~LevelPictureCache() = default;

// Moves the given scenes to the front of the queue's untaken part, in the order given; the others
// keep their order. With 1 to 6 queued, 1 taken and {4, 3} asked for, the queue becomes 1, 4, 3,
// 2, 5, 6. Scenes already taken, unknown or repeated are not found and are skipped.
void LevelPictureCache::Prioritise(const std::vector<int32_t>& levelScenes)
{
    size_t at = next;
    for (int32_t scene : levelScenes) {
        auto it = std::find(order.begin() + static_cast<std::ptrdiff_t>(at), order.end(), scene);
        if (it == order.end()) continue;
        std::rotate(order.begin() + static_cast<std::ptrdiff_t>(at), it, it + 1);
        ++at;
    }
}

void LevelPictureCache::Work(SDL_Renderer* renderer, double budgetMilliseconds)
{
    if (!renderer) return;
    // A texture works with its own renderer alone. The packed bytes stay, so Texture can make new
    // ones without reading or drawing the levels again.
    if (owner && owner != renderer) Release();
    owner = renderer;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    while (next < order.size()) {
        const int32_t scene = order[next++];
        Entry& e = entries[scene];
        if (!e.done) Prepare(renderer, scene, e);
        // Tested after the work, so a call with scenes left handles at least one, even if that
        // picture alone exceeds the budget. The queue therefore moves on with any budget.
        if (std::chrono::duration<double, std::milli>(Clock::now() - start).count() >= budgetMilliseconds) break;
    }
}

void LevelPictureCache::Prepare(SDL_Renderer* renderer, int32_t levelScene, Entry& e)
{
    using Clock = std::chrono::steady_clock;
    // Set before the attempt, so a scene that fails is not tried again by this cache and its card
    // stays without a picture.
    e.done = true;
    const auto start = Clock::now();
    const std::string key = LevelPictures::SourceKey(levelScene);
    if (key.empty()) {
        ++stats.failed;
        Log::Warn("Level picture: no scene file for " + LevelsManager::SceneName(levelScene));
        return;
    }
    const std::string path = LevelPictures::CachePath(levelScene, key);
    std::error_code ec;
    std::string error;
    if (std::filesystem::exists(path, ec)) {
        std::string packed = LevelPictures::LoadEncoded(path, error);
        // Decoded just to prove that the file is whole and of the present size; the surface is
        // dropped and the packed bytes are kept, a fraction of the memory where colours are flat.
        SDL_Surface* picture = error.empty() ? LevelPictures::Decode(packed, error) : nullptr;
        const bool fits = picture && picture->w == LevelPictures::Width && picture->h == LevelPictures::Height;
        SDL_FreeSurface(picture);
        if (fits) {
            e.packed = std::move(packed);
            ++stats.loaded;
            stats.loadMilliseconds += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            return;
        }
        // Cut short or not ours: drawn again below, and the file replaced.
        Log::Warn("Level picture: " + path + " could not be read (" + (error.empty() ? "another size" : error) + "); it is drawn again");
    }
    // Drops the message of a failed read, so a warning below tells of the drawing or the saving.
    error.clear();
    SDL_Surface* picture = LevelPictures::Render(renderer, levelScene, error);
    if (!picture) {
        ++stats.failed;
        Log::Warn("Level picture of " + LevelsManager::SceneName(levelScene) + ": " + error);
        return;
    }
    // Kept in memory before the file is written: if saving fails, the card still has its picture
    // and the next run draws it again.
    e.packed = LevelPictures::Encode(picture);
    SDL_FreeSurface(picture);
    // Pictures of older versions of this scene go once the new one is written.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::filesystem::create_directories(folder, ec);
    if (LevelPictures::SaveEncoded(e.packed, path, error)) {
        // For Level1 the prefix ends in "Level1-", and the dash keeps the files of Level12 from
        // matching.
        const std::string prefix = path.substr(0, path.size() - key.size() - 4); // .../Level<N>-
        for (const auto& f : std::filesystem::directory_iterator(folder, ec)) {
            const std::string name = f.path().string();
            // A ".tmp" file left by an interrupted write of this scene has the same prefix and
            // goes too.
            if (name != path && name.rfind(prefix, 0) == 0) std::filesystem::remove(f.path(), ec);
        }
    } else {
        Log::Warn("Level picture: " + error);
    }
    ++stats.made;
    stats.makeMilliseconds += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Null until Work has prepared the scene, and for one that failed. The first request for each
// shade unpacks and uploads it; later ones return the stored texture, which stays the cache's own.
SDL_Texture* LevelPictureCache::Texture(int32_t levelScene, bool grey)
{
    auto it = entries.find(levelScene);
    if (it == entries.end() || it->second.packed.empty() || !owner) return nullptr;
    Entry& e = it->second;
    // A reference to the entry's slot, so the assignment below stores the texture. If making it
    // fails the slot stays null and the next call tries again.
    SDL_Texture*& t = grey ? e.grey : e.colour;
    if (!t) {
        std::string error;
        SDL_Surface* picture = LevelPictures::Decode(e.packed, error);
        SDL_Surface* source = grey && picture ? LevelPictures::Greyed(picture) : picture;
        if (source) t = SDL_CreateTextureFromSurface(owner, source);
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // In colour, both names mean the same surface, which must be freed once; a grey copy is
        // freed separately. Freeing null does nothing.
        if (source != picture) SDL_FreeSurface(source);
        SDL_FreeSurface(picture);
    }
    return t;
}

// Destroys the textures but keeps the packed pictures. The slots are set to null so that a second
// call destroys nothing twice and Texture knows to make them anew.
void LevelPictureCache::Release()
{
    for (auto& [scene, e] : entries) {
        if (e.colour) SDL_DestroyTexture(e.colour);
        if (e.grey) SDL_DestroyTexture(e.grey);
        e.colour = e.grey = nullptr;
    }
}

} // namespace hk
