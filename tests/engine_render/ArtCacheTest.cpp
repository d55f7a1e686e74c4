/*
 * Draws one small SVG document through the art cache and compares the pixels with a direct drawing
 * that bypasses it. A load either draws and stores an entry or finds one and reads just its
 * header, leaving the pixels to their first use; the tests damage, move or block files between
 * those two moments. They also cover the order of shipped and user folders, the choice of the
 * user's folder, and the texture source that makes pixels on demand. The cache folder, the
 * resource root and the environment are shared by the process, so tests that change them put them
 * back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/RenderResources.h"
#include "engine/render/SvgArtCache.h"
#include "engine/render/SvgRasterizer.h"
#include "engine/resources/Resources.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// The left half is opaque red, the upper right half-transparent blue and the lower right empty, so
// a comparison of pixels covers full, partial and zero alpha.
const std::string kBox = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">
    <rect x="0" y="0" width="20" height="20" fill="#ff0000"/>
    <rect x="20" y="0" width="20" height="10" fill="#0000ff" fill-opacity="0.5"/></svg>)";

// The folder is named here but not made: the cache makes it when it stores an entry, and one test
// puts a plain file in its place.
struct render_art_cache : ::testing::Test {
    LogCapture log;
    fs::path dir = fs::temp_directory_path() / ("mb_art_cache_" + std::to_string(::getpid()));

    ~render_art_cache() override {
        // Resets the process-wide cache folder before the files go, so that no later load uses a
        // removed folder.
        SvgArtCache::SetDirectory({});
        fs::remove_all(dir);
    }
    // The reference for the comparisons: drawn straight from the document, so a wrong entry cannot
    // agree with itself.
    std::vector<uint8_t> Direct(float scale = 1) { return SvgRasterizer::RasterizeTexture(kBox, scale)->pixels(); }
};

TEST_F(render_art_cache, AMissDrawsAndStoresAndAHitReadsTheSamePixelsOnFirstUse) {
    auto first = SvgArtCache::Load(dir, kBox, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(fs::exists(SvgArtCache::EntryPath(dir, kBox, 1)));
    EXPECT_EQ(first->pixels(), Direct());

    auto again = SvgArtCache::Load(dir, kBox, 1);
    ASSERT_NE(again, nullptr);
    // The size is known from the entry's header, before its pixels are read.
    EXPECT_EQ(again->width(), 40);
    EXPECT_EQ(again->height(), 20);
    EXPECT_FALSE(again->pixelsResident());  // nothing read until drawn
    EXPECT_EQ(again->pixels(), Direct());
    // A back end that uploaded it may drop the copy; it comes back the same.
    EXPECT_TRUE(again->ReleasePixels());
    EXPECT_FALSE(again->pixelsResident());
    EXPECT_EQ(again->pixels(), Direct());
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
}

TEST_F(render_art_cache, EntriesAreKeyedByTheDocumentAndTheScale) {
    std::string other = kBox;
    // The new colour is as long as the old, so the two documents differ in content but not in
    // length; a key made from the length alone would fail here.
    other.replace(other.find("#ff0000"), 7, "#00ff00");
    EXPECT_NE(SvgArtCache::EntryPath(dir, kBox, 1), SvgArtCache::EntryPath(dir, other, 1));
    EXPECT_NE(SvgArtCache::EntryPath(dir, kBox, 1), SvgArtCache::EntryPath(dir, kBox, 0.75f));
    SvgArtCache::Load(dir, kBox, 1);
    auto half = SvgArtCache::Load(dir, kBox, 0.5f);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->width(), 20);
    EXPECT_EQ(half->pixels(), Direct(0.5f));
    // An entry found under another document's name is not taken for it.
    fs::copy_file(SvgArtCache::EntryPath(dir, kBox, 1), SvgArtCache::EntryPath(dir, other, 1));
    // The header must match the document asked for, not just sit under the right file name. The
    // load below therefore draws the green box instead of showing the red one.
    EXPECT_FALSE(SvgArtCache::ReadHeader(SvgArtCache::EntryPath(dir, other, 1), other, 1));
    auto green = SvgArtCache::Load(dir, other, 1);
    EXPECT_COLOR_NEAR(green->GetPixel(5, 5), Color(0, 1, 0, 1));
}

// Entries are named by the document's digest: a new digest would leave every player's
// cache and the shipped art unread. These are the values entries have been named by so far.
TEST(render_art_cache_digest, TheDigestOfADocumentStaysTheSame) {
    struct Case {
        std::string bytes;
        uint64_t digest;
    };
    for (const Case& c : std::vector<Case>{{"", 0xc33e36c5d43f021aull},
                                           {"a", 0xc86811afcd367bceull},
                                           {"12345678", 0x885c317cb3df46eeull},
                                           {"<svg viewBox=\"0 0 1 1\"/>", 0x74025318ce94a7daull}})
        EXPECT_EQ(SvgArtCache::Hash(c.bytes.data(), c.bytes.size()), c.digest) << c.bytes;
}

// Damage of every kind: the game draws the art again, never shows the damage.
TEST_F(render_art_cache, ADamagedEntryIsDrawnAgainAndMended) {
    // foundAtLoad also sets the order: damage done after the load hits a texture that has not read
    // its pixels yet, while damage done before it is met by the load itself.
    struct Case {
        const char* name;
        void (*damage)(const fs::path&);
        bool foundAtLoad;  // the header still looks right: the damage shows only on reading
    };
    const Case cases[] = {
        {"flipped pixel",
         [](const fs::path& f) {
             // Opening for both in and out keeps the contents; out alone would empty the file, and
             // this case needs a single changed byte.
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.seekp(100);
             io.put('\x7f');
         },
         true},
        {"cut short", [](const fs::path& f) { fs::resize_file(f, 60); }, true},
        {"garbage header", [](const fs::path& f) { std::ofstream(f, std::ios::binary) << "not an entry at all"; },
         false},
        {"removed", [](const fs::path& f) { fs::remove(f); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so the load below writes a whole entry.
        fs::remove_all(dir);
        SvgArtCache::Load(dir, kBox, 1);
        fs::path file = SvgArtCache::EntryPath(dir, kBox, 1);
        std::shared_ptr<Texture> texture;
        if (c.foundAtLoad) {
            texture = SvgArtCache::Load(dir, kBox, 1);
            c.damage(file);
        } else {
            c.damage(file);
            texture = SvgArtCache::Load(dir, kBox, 1);
        }
        ASSERT_NE(texture, nullptr);
        // What is logged from here on comes from reading the pixels. A bad header was already
        // dealt with at the load, so that case expects no warning here.
        log.Clear();
        EXPECT_EQ(texture->pixels(), Direct());
        EXPECT_EQ(rendertest::LogHas(log, LogLevel::Warning, "damaged art cache entry"), c.foundAtLoad);
        // The entry is whole again.
        auto header = SvgArtCache::ReadHeader(file, kBox, 1);
        ASSERT_TRUE(header);
        // Reading the pixels back as well shows that the body was rewritten, not just the header.
        EXPECT_TRUE(SvgArtCache::ReadPixels(file, *header));
    }
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(render_art_cache, EntriesMadeAheadAreReadFirstAndNeverWritten) {
    fs::path shipped = dir / "shipped", user = dir / "user";
    SvgArtCache::Load(shipped, kBox, 1);  // as the build's bake step does
    auto texture = SvgArtCache::Load(user, kBox, 1, nullptr, shipped);
    ASSERT_NE(texture, nullptr);
    EXPECT_FALSE(texture->pixelsResident());
    EXPECT_EQ(texture->pixels(), Direct());
    // A hit in the shipped folder must not even create the user's folder.
    EXPECT_FALSE(fs::exists(user));

    // A shipped entry damaged after the start: drawn again into the user's cache, which
    // is read from then on.
    texture->ReleasePixels();
    fs::resize_file(SvgArtCache::EntryPath(shipped, kBox, 1), 100);
    EXPECT_EQ(texture->pixels(), Direct());
    EXPECT_TRUE(fs::exists(SvgArtCache::EntryPath(user, kBox, 1)));
    log.Clear();
    texture->ReleasePixels();
    EXPECT_EQ(texture->pixels(), Direct());
    // An empty log shows that the pixels came from the user's new entry: another try at the
    // damaged shipped one would have warned again.
    EXPECT_TRUE(log.Entries().empty());
    // A missing shipped entry falls back to the user's cache.
    auto other = SvgArtCache::Load(user, kBox, 0.5f, nullptr, shipped);
    EXPECT_EQ(other->pixels(), Direct(0.5f));
    EXPECT_TRUE(fs::exists(SvgArtCache::EntryPath(user, kBox, 0.5f)));
    EXPECT_FALSE(fs::exists(SvgArtCache::EntryPath(shipped, kBox, 0.5f)));
}

TEST_F(render_art_cache, AnUnwritableCacheStillGivesTheArt) {
    // With a plain file at this path the folder cannot be made, so storing fails while drawing
    // still works.
    std::ofstream(dir) << "a file where the folder should be";
    auto texture = SvgArtCache::Load(dir, kBox, 1);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->pixels(), Direct());
    std::string error;
    // A document that cannot be drawn is a real failure, unlike a failed store: null, with the
    // reason in error.
    EXPECT_EQ(SvgArtCache::Load(dir, "<svg", 1, &error), nullptr);
    EXPECT_FALSE(error.empty());
    fs::remove(dir);
}

TEST_F(render_art_cache, TheResourceLoaderUsesTheCacheWhenOneIsSet) {
    fs::path root = dir / "res";
    fs::create_directories(root / "art");
    std::ofstream(root / "art" / "box.svg") << kBox;
    RenderResources::Install();
    Resources::SetRoot(root);
    SvgArtCache::SetDirectory(dir / "cache");
    auto sprite = Resources::Load<Sprite>("art/box");
    // Reset before the ASSERT, which leaves the test when it fails and would keep the root set for
    // later tests.
    Resources::SetRoot({});
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->isPlaceholder());
    EXPECT_EQ(sprite->rect(), Rect(0, 0, 40, 20));
    EXPECT_TRUE(fs::exists(SvgArtCache::EntryPath(dir / "cache", kBox, 1)));
    EXPECT_EQ(sprite->texture()->pixels(), Direct());
}

TEST(render_art_cache_dir, UserDirectoryFollowsXdgThenHome) {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    // Copies, because the pointers getenv returns may no longer hold once setenv changes the same
    // variables.
    std::string savedXdg = xdg ? xdg : "", savedHome = home ? home : "";
    setenv("XDG_CACHE_HOME", "/tmp/xdg", 1);
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(SvgArtCache::UserDirectory("game"), fs::path("/tmp/xdg/game/art"));
    setenv("XDG_CACHE_HOME", "relative/is/ignored", 1);
    EXPECT_EQ(SvgArtCache::UserDirectory("game"), fs::path("/home/someone/.cache/game/art"));
    unsetenv("XDG_CACHE_HOME");
    unsetenv("HOME");
    // With neither variable there is no place to choose, and the answer is an empty path.
    EXPECT_EQ(SvgArtCache::UserDirectory("game"), fs::path());
    // A variable that was not set before needs no restoring, as both are unset by now.
    if (xdg) setenv("XDG_CACHE_HOME", savedXdg.c_str(), 1);
    if (home) setenv("HOME", savedHome.c_str(), 1);
}

TEST(render_texture_source, PixelsAreMadeOnFirstUseAndWritingDetachesTheSource) {
    int made = 0;
    // Two pixels of four bytes each, red first: pixel 1 takes bytes 5 to 8. The counter shows how
    // often the source is asked.
    Texture t(2, 1, [&made] {
        ++made;
        return std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8};
    });
    EXPECT_EQ(made, 0);
    EXPECT_EQ(t.GetPixel(1, 0), Color(5 / 255.0f, 6 / 255.0f, 7 / 255.0f, 8 / 255.0f));
    EXPECT_EQ(t.pixels().size(), 8u);
    // GetPixel made the pixels and the pixels() call after it reused them; a second making comes
    // only after a release.
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(t.ReleasePixels());
    EXPECT_EQ(t.pixels()[0], 1);
    EXPECT_EQ(made, 2);
    uint32_t version = t.version();
    // From here the source no longer matches the pixels, so a release must be refused: making them
    // again would lose the white pixel. The higher version marks the change.
    t.SetPixel(0, 0, Color::white());
    EXPECT_GT(t.version(), version);
    EXPECT_FALSE(t.ReleasePixels());  // its pixels are its own now
    EXPECT_EQ(t.pixels()[0], 255);
    EXPECT_EQ(made, 2);
    // A source that gives the wrong amount: cut or padded to the size.
    Texture shortOne(2, 2, [] { return std::vector<uint8_t>{9}; });
    EXPECT_EQ(shortOne.pixels().size(), 16u);
    EXPECT_EQ(shortOne.pixels()[0], 9);
    EXPECT_EQ(shortOne.pixels()[15], 0);
    // With no source nothing could bring the pixels back, so the release is refused.
    Texture plain(1, 1);
    EXPECT_FALSE(plain.ReleasePixels());
}

}  // namespace
