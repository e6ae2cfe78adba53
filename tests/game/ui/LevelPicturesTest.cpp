// Level pictures: drawn from the level's own scene, kept in the data folder, read back while the
// scene is unchanged and drawn again once it changes.
#include "game/ui/LevelPictures.h"

#include "engine/data/Content.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Platform.h"
#include "engine/render/TextureCache.h"
#include "support/RunGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;
using hk::LevelPictureCache;

namespace {

class LevelPicturesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hk::Platform::Config config;
        config.width = 320;
        config.height = 240;
        config.headless = true;
        std::string error;
        ASSERT_TRUE(hk::Platform::Init(config, error)) << error;
        originalContent = hk::Content::Root();
        // A copy of the content, so a level file can be edited without touching the real one.
        content = hk::test::FreshFolder("pictures-content");
        fs::copy(originalContent, content, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        hk::Content::SetRoot(content);
        hk::SceneLoader::ClearCache();
        data = hk::test::FreshFolder("pictures-data");
        ASSERT_TRUE(hk::DataFolder::Init(data, error)) << error;
    }
    void TearDown() override
    {
        hk::Content::SetRoot(originalContent);
        hk::SceneLoader::ClearCache();
        hk::ReleaseRenderCaches();
        hk::Platform::Shutdown();
    }

    std::vector<std::string> PicturesOf(const std::string& scene) const
    {
        std::vector<std::string> out;
        for (const auto& f : fs::directory_iterator(data + "/level-pictures")) {
            const std::string name = f.path().filename().string();
            if (name.rfind(scene + "-", 0) == 0) out.push_back(name);
        }
        return out;
    }

    std::string originalContent, content, data;
};

} // namespace

TEST_F(LevelPicturesTest, APictureShowsItsSceneAndIsReadBackUntilTheSceneChanges)
{
    {
        LevelPictureCache cache({1, 5});
        cache.Work(hk::Platform::Renderer(), 1e6);
        EXPECT_EQ(cache.GetStats().made, 2);
        SDL_Surface* picture = nullptr;
        std::string error;
        picture = hk::LevelPictures::Render(hk::Platform::Renderer(), 5, error);
        ASSERT_NE(picture, nullptr) << error;
        EXPECT_EQ(picture->w, hk::LevelPictures::Width);
        EXPECT_EQ(picture->h, hk::LevelPictures::Height);
        // A real level, not a flat box: many colours, and the corners cut round.
        std::set<uint32_t> colours;
        const auto* px = static_cast<const uint32_t*>(picture->pixels);
        for (int i = 0; i < picture->w * picture->h; i += 7) colours.insert(px[i]);
        EXPECT_GT(colours.size(), 50u);
        EXPECT_EQ(px[0] >> 24, 0u);
        EXPECT_EQ(px[picture->w * (picture->h / 2) + picture->w / 2] >> 24, 255u);
        SDL_FreeSurface(picture);
        EXPECT_NE(cache.Texture(5, false), nullptr);
        EXPECT_NE(cache.Texture(5, true), nullptr);
        cache.Release();
    }
    ASSERT_EQ(PicturesOf("Level5").size(), 1u);
    const std::string first = PicturesOf("Level5")[0];

    // Another start: both are read back, none drawn.
    {
        LevelPictureCache cache({1, 5});
        cache.Work(hk::Platform::Renderer(), 1e6);
        EXPECT_EQ(cache.GetStats().loaded, 2);
        EXPECT_EQ(cache.GetStats().made, 0);
    }

    // The level is edited: its picture is drawn again and the old one goes; level 1 is still read.
    {
        std::ofstream(content + "/scenes/Level5.json", std::ios::app) << "\n";
        LevelPictureCache cache({1, 5});
        cache.Work(hk::Platform::Renderer(), 1e6);
        EXPECT_EQ(cache.GetStats().loaded, 1);
        EXPECT_EQ(cache.GetStats().made, 1);
        ASSERT_EQ(PicturesOf("Level5").size(), 1u);
        EXPECT_NE(PicturesOf("Level5")[0], first);
    }

    // A picture file cut short is drawn again rather than shown broken.
    {
        const std::string path = data + "/level-pictures/" + PicturesOf("Level1")[0];
        fs::resize_file(path, fs::file_size(path) - 5);
        LevelPictureCache cache({1});
        cache.Work(hk::Platform::Renderer(), 1e6);
        EXPECT_EQ(cache.GetStats().made, 1);
        EXPECT_EQ(cache.GetStats().loaded, 0);
        EXPECT_GT(fs::file_size(path), 1000u);
    }
}

TEST_F(LevelPicturesTest, AMissingSceneLeavesItsCardWithoutAPictureAndTheOthersGoOn)
{
    LevelPictureCache cache({9999, 1});
    cache.Work(hk::Platform::Renderer(), 1e6);
    EXPECT_EQ(cache.GetStats().failed, 1);
    EXPECT_EQ(cache.GetStats().made, 1);
    EXPECT_EQ(cache.Texture(9999, false), nullptr);
    EXPECT_NE(cache.Texture(1, false), nullptr);
    cache.Release();
}

TEST_F(LevelPicturesTest, ScenesInSightAreMadeFirst)
{
    LevelPictureCache cache({1, 2, 3, 4, 5});
    cache.Prioritise({4, 5});
    cache.Work(hk::Platform::Renderer(), 0.0); // one picture at least, whatever the budget
    EXPECT_EQ(cache.GetStats().made, 1);
    EXPECT_NE(cache.Texture(4, false), nullptr);
    EXPECT_EQ(cache.Texture(1, false), nullptr);
    cache.Release();
}
