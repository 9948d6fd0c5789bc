/*
 * Exercises the resource store and the assets it loads by writing small files below the fixture's
 * root and loading them by path, without the extension. The helpers at the top build PNG, WAV and
 * SVG bytes, whole or reduced to a header, so that each test controls exactly what a loader sees.
 * Two kinds of failure are kept apart throughout: a refused path or an unusable file throws
 * AssetError, while a path that names nothing gives a null pointer. Pixels and sound are decoded
 * later than the load, so damage found only then is expected as a logged line and an empty result.
 * The store is one shared instance, and tests that open the audio output release their clips
 * before closing it.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <unistd.h>

#include "engine/assets/audio_clip.h"
#include "engine/assets/data_stores.h"
#include "engine/assets/font.h"
#include "engine/assets/text_asset.h"
#include "test_support.h"
#include "tests/support/qoi_bytes.h"

namespace assets_test {
namespace {

using engine::AssetError;
using engine::ResourceStore;
using engine::TextAsset;

// IMG_SavePNG writes to a named file, so the picture takes a detour through the temporary folder.
// The process id in the name keeps test programs running side by side from overwriting each
// other's file. The picture is opaque red all over, so its shared alpha is 255.
std::string PngBytes(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    auto file = std::filesystem::temp_directory_path() / ("cc-png-" + std::to_string(::getpid()) + ".png");
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(file);
    return bytes;
}

// A mono 16-bit PCM WAV of `samples` silent samples.
std::string WavBytes(uint32_t samples) {
    // WAV fields are little-endian, so the lowest byte comes first whatever the machine's own
    // order is.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    uint32_t data = samples * 2;
    // The RIFF size leaves out the first 8 bytes of the file. For 64 samples the data is 128
    // bytes, the stated size 164 and the whole file 172. The byte rate of 44100 is 22050 samples
    // of 2 bytes each and must change along with the sample rate.
    return "RIFF" + u32(36 + data) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(22050) + u32(44100) + u16(2) +
           u16(16) + "data" + u32(data) + std::string(data, '\0');
}

// The last case has a harmless path; only following its link shows that the file lies outside.
// Each error must quote the path as it was asked for and give the reason, so a refusal for some
// other cause does not pass.
TEST_F(StoreTest, RefusesPathsThatLeaveTheRoot) {
    std::filesystem::create_directories(root / "In");
    WriteFile(root.parent_path() / ("cc-outside-" + std::to_string(::getpid()) + ".txt"), "secret");
    std::filesystem::create_symlink(root.parent_path() / ("cc-outside-" + std::to_string(::getpid()) + ".txt"),
                                    root / "In" / "Leak.txt");
    struct Case {
        std::string path;
        std::string says;
    } cases[] = {
        {"../etc/passwd", "'..' would leave the resource root"},
        {"In/../../x", "'..' would leave the resource root"},
        {"/etc/passwd", "only relative paths"},
        {"In\\Leak", "only relative paths"},
        {"In//Leak", "empty folder name"},
        {"./In/Leak", "'.' is not a folder name"},
        {"In/Leak", "links out of the resource root"},
    };
    for (auto& c : cases) {
        try {
            ResourceStore::Instance().Load<TextAsset>(c.path);
            ADD_FAILURE() << c.path << " was not refused";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find("'" + c.path + "'"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // This file lies beside the root and not in it, so the test removes it itself.
    std::filesystem::remove(root.parent_path() / ("cc-outside-" + std::to_string(::getpid()) + ".txt"));
    // A link that stays inside the root is fine, and a path naming nothing is no error.
    Write("In/Real.txt", "real");
    std::filesystem::create_symlink(root / "In" / "Real.txt", root / "In" / "Alias.txt");
    EXPECT_EQ(ResourceStore::Instance().Load<TextAsset>("In/Alias")->Text(), "real");
    // A missing file and an empty path give null without throwing, which sets them apart from the
    // refused paths above.
    EXPECT_EQ(ResourceStore::Instance().Load<TextAsset>("In/Nothing"), nullptr);
    EXPECT_EQ(ResourceStore::Instance().Load<TextAsset>(""), nullptr);
}

TEST_F(StoreTest, EarlierRootsHideLaterOnesAndFoldersListInPathOrder) {
    auto second = root / "second";
    WriteFile(second / "Lines/b.txt", "second b");
    WriteFile(second / "Lines/z.txt", "second z");
    Write("Lines/b.txt", "first b");
    Write("Lines/a/c.txt", "first a/c");
    Write("Lines/a.png.txt", "dots");
    Write("Lines/skip.wav", "not text");
    // `root` holds `second` as a subfolder; give the subfolder its own place behind `root`.
    auto& store = ResourceStore::Instance();
    // The expected list takes Lines/b from `root`, so a root added with AddRoot is searched before
    // those already set.
    store.SetRoots({second});
    store.AddRoot(root);

    std::vector<std::string> seen;
    // Paths are ordered by their bytes: '.' comes before '/', so Lines/a.png stands ahead of
    // Lines/a/c. Only the last extension is dropped, which is why a.png.txt is listed as a.png,
    // and the .wav file is left out because it is no text. Lines/z exists only in the second root
    // and still appears.
    for (auto& t : store.LoadAll<TextAsset>("Lines")) seen.push_back(t->Path() + "=" + t->Text());
    EXPECT_EQ(seen, (std::vector<std::string>{"Lines/a.png=dots", "Lines/a/c=first a/c", "Lines/b=first b",
                                              "Lines/z=second z"}));
    EXPECT_TRUE(store.LoadAll<TextAsset>("NoSuchFolder").empty());
    EXPECT_THROW(store.LoadAll<TextAsset>("../x"), AssetError);
}

TEST_F(StoreTest, CachedUntilNothingElseHoldsIt) {
    Write("Pics/Dot.png", PngBytes(2, 2));
    Write("Things/Holder.json",
          R"({"name": "Holder", "components": [{"class": "test.Probe", "fields": {"sprite": "Pics/Dot"}}]})");
    auto& store = ResourceStore::Instance();
    auto holder = store.Load<engine::Template>("Things/Holder");
    ASSERT_NE(holder, nullptr);
    // A weak pointer watches the sprite without keeping it alive, so only the store and the
    // template's field can hold it.
    std::weak_ptr<engine::Sprite> dot = store.Load<engine::Sprite>("Pics/Dot");
    EXPECT_EQ(store.Load<engine::Sprite>("Pics/Dot"), dot.lock()) << "a second load returns the cached asset";

    EXPECT_EQ(store.UnloadUnused()->Freed(), 0u) << "the template holds the sprite and the test holds the template";
    holder.reset();
    // The template goes first; that leaves the sprite unused, which goes in the same call.
    EXPECT_EQ(store.UnloadUnused()->Freed(), 2u);
    EXPECT_TRUE(dot.expired());
}

// With 2 pixels per unit, the 4 pixels of width become 2 units. The SVG has no settings file and
// shows the defaults, 100 pixels per unit and a pivot of 0.5. The settings text holds a comment,
// which the reader has to accept.
TEST_F(StoreTest, SpritesReadPngAndSvgWithTheirSettings) {
    Write("Pics/Png.png", PngBytes(4, 2));
    Write("Pics/Png.sprite.json", R"({"pixelsPerUnit": 2, /* feet */ "pivot": [0.5, 0]})");
    Write(
        "Pics/Svg.svg",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="6"><rect width="8" height="6" fill="#00ff00"/></svg>)");
    auto& store = ResourceStore::Instance();
    auto png = store.Load<engine::Sprite>("Pics/Png");
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->Width(), 4);
    EXPECT_EQ(png->Height(), 2);
    EXPECT_EQ(png->Surface()->format->format, uint32_t(SDL_PIXELFORMAT_ARGB8888));
    EXPECT_FLOAT_EQ(png->SizeInUnits().x, 2.0f);
    EXPECT_FLOAT_EQ(png->pivot.y, 0.0f);
    auto svg = store.Load<engine::Sprite>("Pics/Svg");
    ASSERT_NE(svg, nullptr);
    EXPECT_EQ(svg->Width(), 8);
    EXPECT_FLOAT_EQ(svg->pixelsPerUnit, 100.0f);
    EXPECT_FLOAT_EQ(svg->pivot.x, 0.5f);
    EXPECT_TRUE(store.List(engine::TextAsset::Kind(), "Pics").empty()) << "settings files are not assets";

    struct Case {
        std::string file, bytes, says;
    } broken[] = {
        {"Bad/Noise.png", "not a picture", "Noise.png' is not a readable PNG picture"},
        {"Bad/Text.qoi", "not a picture", "Text.qoi' is not a readable QOI picture"},
        {"Bad/Zero.png", PngBytes(1, 1), "'pixelsPerUnit': must be above 0"},
        {"Bad/Odd.png", PngBytes(1, 1), "'size': unknown setting"},
    };
    // The settings are written before the pictures they belong to, because the loop below loads
    // each picture as soon as it has written it.
    Write("Bad/Zero.sprite.json", R"({"pixelsPerUnit": 0})");
    Write("Bad/Odd.sprite.json", R"({"size": 3})");
    for (auto& c : broken) {
        Write(c.file, c.bytes);
        // Every name in the list ends in an extension of four characters, dot included; the store
        // expects the path without it.
        std::string path = c.file.substr(0, c.file.size() - 4);
        try {
            store.Load<engine::Sprite>(path);
            ADD_FAILURE() << path << " loaded";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }

    // Bytes that begin as a picture are decoded only when drawn: a cut file loads, then draws
    // nothing, and says so once.
    Write("Bad/Cut.png", PngBytes(4, 4).substr(0, 30));
    // Thirty bytes keep the PNG signature and the width and height, which end at byte 24, so the
    // load succeeds. Surface and Width both run into the damage afterwards, yet only one line may
    // be logged.
    auto cut = store.Load<engine::Sprite>("Bad/Cut");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->Surface(), nullptr);
    EXPECT_EQ(cut->Width(), 0);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("Cut.png' is not a readable PNG picture"), std::string::npos) << logged[0];
}

// The first bytes of a QOI or PNG file that states `w` x `h`: all a loader reads before decoding.
std::string BigEndian(uint32_t v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
std::string QoiHeader(uint32_t w, uint32_t h) { return "qoif" + BigEndian(w) + BigEndian(h) + "\4\0"; }
std::string PngHeader(uint32_t w, uint32_t h) {
    // The five bytes after the size contain zeros, at which a plain literal would end, so their
    // length is given. The checksum is simply 0: these bytes serve for measuring a picture and
    // cannot be decoded as one.
    return "\x89PNG\r\n\x1a\n" + BigEndian(13) + "IHDR" + BigEndian(w) + BigEndian(h) +
           std::string("\x08\x06\0\0\0", 5) + BigEndian(0);
}
// The attributes go in as written, so a case can leave out the size, give it in units or add a
// viewBox.
std::string Svg(const std::string& attributes) {
    return "<svg xmlns='http://www.w3.org/2000/svg' " + attributes + "><rect width='4' height='4'/></svg>";
}

// The limit of 8192 on a side is included: 8192 x 8192 loads and 8193 x 1 does not. An SVG side
// that is missing or in percent is taken from the viewBox, so width 8 with a viewBox of 100 x 9000
// counts as 8 x 9000. When both sides are given the viewBox does not matter. 100in is 9600 pixels
// at 96 to the inch, and 8192.5 counts as 8193. Huge values must be reported as they are, not
// wrapped into a small or negative int.
TEST_F(StoreTest, APictureDeclaringMoreThanTheLimitIsRefusedBeforeDecoding) {
    struct Case {
        const char* format;
        std::string bytes;
        std::string refusal;  // "" when the picture loads
    } cases[] = {
        {"PNG", PngHeader(60000, 60000), "declares 60000 x 60000 pixels, more than a picture may have (8192 on a side"},
        {"PNG", PngHeader(8193, 1), "declares 8193 x 1 pixels"},
        {"PNG", PngHeader(1, 0xFFFFFFFF), "declares 1 x 4294967295 pixels"},
        {"PNG", PngHeader(8192, 8192), ""},
        {"QOI", QoiHeader(60000, 60000), "declares 60000 x 60000 pixels"},
        {"QOI", QoiHeader(2, 8193), "declares 2 x 8193 pixels"},
        {"QOI", QoiHeader(8192, 3), ""},
        {"SVG", Svg("width='60000' height='60000'"), "declares 60000 x 60000 pixels"},
        {"SVG", Svg("viewBox='0 0 100000 100000'"), "declares 100000 x 100000 pixels"},
        {"SVG", Svg("width='100in' height='1in'"), "declares 9600 x 96 pixels"},
        {"SVG", Svg("width='8192.5' height='2'"), "declares 8193 x 2 pixels"},
        {"SVG", Svg("width='1e300' height='1'"), "declares 1e+300 x 1 pixels"},
        {"SVG", Svg("width='100%' height='100%' viewBox='0,0,90000,4'"), "declares 90000 x 4 pixels"},
        {"SVG", Svg("width='8' viewBox='0 0 100 9000'"), "declares 8 x 9000 pixels"},
        {"SVG", Svg("width='100%' height='6'"), "declares no size: give its <svg> element a width and a height"},
        {"SVG", Svg(""), "declares no size"},
        {"SVG", Svg("width='8' height='6'").substr(0, 70), "is not a whole SVG document: "},
        {"SVG", Svg("width='8mm' height='6' viewBox='0 0 99999 99999'"), ""},
        {"SVG", Svg("viewBox='0 0 8192 8192'"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + ": " + c.bytes);
        try {
            // This name takes the place of a file name, so every refusal must begin with it in
            // quotes.
            auto sprite = engine::Sprite::FromBytes(c.bytes, c.format, "Pics/Claim");
            EXPECT_EQ(c.refusal, "") << "loaded";
            if (std::string(c.format) != "SVG") {
                EXPECT_GT(sprite->Width(), 0) << "measured from the header alone";
            }
            // Holding no pixels after the width was asked for shows that measuring did not decode
            // the picture.
            EXPECT_FALSE(sprite->HoldsPixels());
        } catch (const AssetError& e) {
            // An empty refusal marks a case that has to load, so reaching this handler with one is
            // itself a failure.
            EXPECT_NE(c.refusal, "") << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("'Pics/Claim' " + c.refusal, 0), 0u) << e.what();
        }
    }

    // Through the store, as a girl's walking frame would be read: an error naming the file.
    Write("Girls/Walk_0.png", PngHeader(60000, 60000));
    // Here the message must begin with the full file name, root and extension included, and not
    // with the path that was asked for.
    try {
        ResourceStore::Instance().Load<engine::Sprite>("Girls/Walk_0");
        ADD_FAILURE() << "the picture bomb loaded";
    } catch (const AssetError& e) {
        EXPECT_EQ(
            std::string(e.what()).rfind("'" + (root / "Girls/Walk_0.png").string() + "' declares 60000 x 60000", 0), 0u)
            << e.what();
    }
}

TEST_F(StoreTest, ASpriteLetsItsPixelsGoOnceCopiedAndDecodesThemAgain) {
    Write("Pics/Png.png", PngBytes(4, 2));
    auto sprite = ResourceStore::Instance().Load<engine::Sprite>("Pics/Png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Height(), 2);
    EXPECT_FALSE(sprite->HoldsPixels()) << "the size comes from the header";
    SDL_Surface* first = sprite->Pixels();
    ASSERT_NE(first, nullptr);
    // The pixels are copied out before PixelsCopied, since the sprite may release the surface from
    // then on; `first` is not touched again. Rows of four 32-bit pixels have no padding, so the 4
    // x 2 picture can be read as 8 values in one go.
    std::vector<uint32_t> before(static_cast<uint32_t*>(first->pixels), static_cast<uint32_t*>(first->pixels) + 8);
    sprite->PixelsCopied();
    EXPECT_EQ(sprite->Width(), 4) << "the size outlives the pixels";
    SDL_Surface* again = sprite->Pixels();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(static_cast<uint32_t*>(again->pixels), static_cast<uint32_t*>(again->pixels) + 8),
              before);
    EXPECT_TRUE(logged.empty());
}

TEST_F(StoreTest, ASpriteDecodesAgainAndWritesItsPixelsOnlyIntoMemoryOfItsSize) {
    // The alphas differ on purpose, and one pixel is fully transparent but has a colour, which
    // must come through unchanged as well.
    const std::vector<uint32_t> argb{0xff102030, 0x80405060, 0x00708090, 0xff000000, 0xffffffff, 0x7f0a0b0c};
    // Rows are found by the surface's pitch, which may be wider than the picture. A null surface
    // gives an empty list, so a failed decode shows up as a difference and not as a crash.
    auto pixelsOf = [](SDL_Surface* s) {
        std::vector<uint32_t> out;
        for (int y = 0; s && y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) out.push_back(static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x]);
        return out;
    };
    // The memory is filled with a marker value first, so a pixel that was never written can be
    // told from one that was. The size passed in is that of the memory, and WritePixels has to
    // compare it with the picture's own.
    auto written = [](const engine::Sprite& sprite, int w, int h) {
        std::vector<uint32_t> out(size_t(w * h), 0x12345678);
        engine::PixelSource::Written result = sprite.WritePixels(out.data(), w * 4, w, h);
        return std::pair{out, result.error};
    };
    Write("Pics/Q.qoi", test::QoiOfPixels(3, 2, argb));
    auto sprite = ResourceStore::Instance().Load<engine::Sprite>("Pics/Q");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(pixelsOf(sprite->Pixels()), argb);
    sprite->PixelsCopied();
    // The pair stands for a texture that was made and then dropped again. The sprite must be able
    // to give its pixels after that, too.
    sprite->TextureHeld(true);  // as a renderer says once its texture holds the picture
    sprite->TextureHeld(false);
    EXPECT_EQ(pixelsOf(sprite->Pixels()), argb) << "decoded again from the bytes it keeps";
    sprite->PixelsCopied();
    EXPECT_EQ(written(*sprite, 3, 2), std::pair(argb, std::string()));
    // Memory sized for another picture is never written past.
    auto [after, error] = written(*sprite, 2, 2);
    EXPECT_EQ(after, std::vector<uint32_t>(4, 0x12345678)) << "nothing written";
    EXPECT_NE(error.find("Pics/Q.qoi' is 3x2, not the 2x2 to write"), std::string::npos) << error;
}

// Polls a preload as a stepped task does, a frame at a time, until it is done (at most 2 s).
bool Finish(engine::PreloadOperation& op) {
    for (int i = 0; i < 200; ++i) {
        if (op.IsDone()) return true;
        SDL_Delay(10);
    }
    return false;
}

// A is named three times: in the list given to Preload, by the outer template and by a child of
// the inner one. B is reached only through the outer template's spawn field. The test then goes
// through three preloads, each relying on the textures and pixels that the one before it left
// behind.
TEST_F(StoreTest, APreloadDecodesEveryPictureATemplateNamesOnceUnlessItHasATexture) {
    Write("Pics/A.png", PngBytes(4, 2));
    Write("Pics/B.png", PngBytes(3, 3));
    Write("Pics/Held.png", PngBytes(2, 2));
    Write("Pics/Cut.png", PngBytes(4, 2).substr(0, 40));  // a whole header, then nothing
    Write("Things/Inner.json",
          R"({"name": "Inner", "components": [{"class": "test.Probe", "fields": {"sprite": "Pics/B"}}],
              "children": [{"name": "Again", "components": [{"class": "test.Probe", "fields": {"sprite": "Pics/A"}}]}]})");
    Write(
        "Things/Outer.json",
        R"({"name": "Outer", "components": [{"class": "test.Probe", "fields": {"sprite": "Pics/A", "spawn": "Things/Inner"}}],
              "children": [{"name": "Held", "components": [{"class": "test.Probe", "fields": {"sprite": "Pics/Held"}}]},
                           {"name": "Cut", "components": [{"class": "test.Probe", "fields": {"sprite": "Pics/Cut"}}]}]})");
    auto& store = ResourceStore::Instance();
    auto outer = store.Load<engine::Template>("Things/Outer");
    ASSERT_NE(outer, nullptr);
    auto a = store.Load<engine::Sprite>("Pics/A");
    auto b = store.Load<engine::Sprite>("Pics/B");
    auto held = store.Load<engine::Sprite>("Pics/Held");
    auto cut = store.Load<engine::Sprite>("Pics/Cut");
    held->TextureHeld(true);  // as a renderer's texture cache says once it has a texture of it

    // Of the four pictures reached, Held is passed over because of its texture and Cut fails to
    // decode, which leaves A and B to be counted.
    auto op = store.Preload({outer, a});
    ASSERT_TRUE(Finish(*op));
    EXPECT_EQ(op->Decoded(), 2u) << "A and B, each once; not the picture with a texture, nor the broken one";
    EXPECT_TRUE(a->HoldsPixels());
    EXPECT_TRUE(b->HoldsPixels()) << "reached through the template the outer one places";
    EXPECT_FALSE(held->HoldsPixels());
    EXPECT_FALSE(cut->HoldsPixels());
    ASSERT_EQ(problems.size(), 1u) << "the broken picture is named once";
    EXPECT_NE(problems[0].find("Cut.png' is not a readable PNG picture"), std::string::npos) << problems[0];
    EXPECT_EQ(cut->Width(), 0);
    EXPECT_TRUE(a->KnowsSharedAlpha()) << "found on the worker, not in the frame that makes the texture";
    // Opaque red everywhere gives one alpha, 255, for the whole picture. Held was never decoded
    // here, so its alpha is still unknown.
    EXPECT_EQ(a->SharedAlpha(a->Pixels()), 255);
    EXPECT_FALSE(held->KnowsSharedAlpha());

    // The pixels handed over are the sprite's own: the same as decoding them in place.
    SDL_Surface* ahead = a->Pixels();
    // Copied before PixelsCopied, because the surface may be gone afterwards. What the worker
    // decoded is then compared with a fresh decode of the same file.
    std::vector<uint32_t> before(static_cast<uint32_t*>(ahead->pixels), static_cast<uint32_t*>(ahead->pixels) + 8);
    a->PixelsCopied();
    SDL_Surface* again = a->Pixels();
    EXPECT_EQ(std::vector<uint32_t>(static_cast<uint32_t*>(again->pixels), static_cast<uint32_t*>(again->pixels) + 8),
              before);

    // Once the texture is gone, decoding ahead is worth it again; a picture drawn meanwhile is not.
    held->TextureHeld(false);
    // A gets a texture and gives up its pixels, while B keeps those of the first preload. Both are
    // reasons to skip a picture, and Held, now without a texture, has neither.
    a->TextureHeld(true);
    a->PixelsCopied();
    auto second = store.Preload({outer});
    ASSERT_TRUE(Finish(*second));
    EXPECT_EQ(second->Decoded(), 1u) << "only Held: A has a texture now and B holds its pixels still";
    EXPECT_TRUE(held->HoldsPixels());
    EXPECT_FALSE(a->HoldsPixels());
    a->TextureHeld(false);

    // Finished early, as entering a level does: what is in flight is waited for and handed over,
    // what has not started is left to be decoded when drawn; nothing starts before the first poll.
    a->PixelsCopied();
    // A and B must both be without pixels and without a texture here, or the next preload would
    // have nothing to do.
    b->PixelsCopied();
    auto early = store.Preload({a, b});
    // The pause gives a worker time to decode A, had one been started by Preload itself.
    SDL_Delay(20);
    EXPECT_FALSE(a->HoldsPixels()) << "not started yet";
    early->IsDone();  // starts A (and, were A done already, hands it over and starts B)
    early->Finish();
    EXPECT_TRUE(early->IsDone());
    EXPECT_TRUE(a->HoldsPixels()) << "waited for, not dropped";
    // Whether B was started depends on how quickly A was done, so the count is compared with what
    // B actually holds. A is certain, so the count is at least 1.
    EXPECT_EQ(early->Decoded(), b->HoldsPixels() ? 2u : 1u);
}

TEST_F(StoreTest, AudioClipsDecodeOnceTheOutputIsOpen) {
    Write("Sounds/Blip.wav", WavBytes(64));
    Write("Sounds/Junk.wav", "RIFF junk");
    // The zeros in the first four bytes need an explicit length. The rest is no real font, so the
    // test asks only for the path of the file.
    Write("Fonts/Face.ttf", std::string("\0\1\0\0", 4) + "rest");
    auto& store = ResourceStore::Instance();
    auto clip = store.Load<engine::AudioClip>("Sounds/Blip");
    ASSERT_NE(clip, nullptr);
    // With no output open, a missing chunk is not an error: nothing is logged for it, as the
    // single line counted further down shows.
    EXPECT_EQ(clip->Chunk(), nullptr) << "no output is open yet";
    EXPECT_EQ(store.Load<engine::Font>("Fonts/Face")->FilePath(), root / "Fonts/Face.ttf");

    // The dummy driver needs no sound hardware. It must be chosen before Mix_OpenAudio, which
    // picks the driver.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 512), 0) << Mix_GetError();
    EXPECT_NE(clip->Chunk(), nullptr);
    // The second call must return the same chunk, so the sound is decoded once and then kept.
    EXPECT_EQ(clip->Chunk(), clip->Chunk());
    EXPECT_EQ(store.Load<engine::AudioClip>("Sounds/Junk")->Chunk(), nullptr);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("'Sounds/Junk' cannot be decoded"), std::string::npos) << logged[0];
    // The decoded chunk belongs to SDL_mixer, so the clip is let go and unloaded while the mixer
    // is still open. The store's cache holds the clip as well, which is why reset alone is not
    // enough.
    clip.reset();
    store.UnloadUnused();
    Mix_CloseAudio();
}

TEST_F(StoreTest, ASoundThatIsNotWavOrOggNeverReachesTheDecoder) {
    // Each entry fails the signature check in its own way: plain text, a RIFF file of another
    // type, fewer bytes than a signature has, and a web page named .ogg. The AVI bytes contain
    // zeros, so their length of 20 is given.
    const struct {
        const char* file;
        std::string bytes;
    } junk[] = {
        {"Sounds/Text.wav", "this is a text file, not a sound\n"},
        {"Sounds/Movie.wav", std::string("RIFF\x10\0\0\0AVI LIST\0\0\0\0", 20)},
        {"Sounds/Short.wav", "RIF"},
        {"Sounds/Page.ogg", "<html><body>404</body></html>"},
    };
    for (auto& j : junk) Write(j.file, j.bytes);
    Write("Sounds/Blip.wav", WavBytes(8));
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 512), 0) << Mix_GetError();
    auto& store = ResourceStore::Instance();
    for (auto& j : junk) {
        std::string path = j.file;
        path.resize(path.size() - 4);
        SCOPED_TRACE(path);
        auto clip = store.Load<engine::AudioClip>(path);
        ASSERT_NE(clip, nullptr);
        // Loading still succeeds, and the clip can name its problem before anyone asks for the
        // sound.
        EXPECT_NE(clip->FormatProblem(), "");
        // Emptied in every round, so that the one line counted below comes from this clip's Chunk
        // call.
        logged.clear();
        EXPECT_EQ(clip->Chunk(), nullptr);
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0], "audio clip '" + path +
                                 "' cannot be decoded: is not a WAV or OGG sound: it begins with neither RIFF....WAVE "
                                 "nor OggS");
    }
    // A proper sound, read under the same conditions, shows that the check does not turn away
    // everything.
    auto blip = store.Load<engine::AudioClip>("Sounds/Blip");
    EXPECT_EQ(blip->FormatProblem(), "");
    EXPECT_NE(blip->Chunk(), nullptr);
    // Released before the mixer closes, since the decoded chunk has to be freed while it is still
    // open.
    blip.reset();
    store.UnloadUnused();
    Mix_CloseAudio();
}

// Three loads begin in the same frame: one that succeeds, one whose file does not exist and one
// whose content is broken. The last two both end done with a null asset; only the broken one is
// logged.
TEST_F(StoreTest, AsynchronousLoadsCompleteOnALaterFrame) {
    Write("Lines/One.txt", "one");
    Write("Lines/Broken.json", "{ nope");
    auto& store = ResourceStore::Instance();
    auto op = store.LoadAsync<TextAsset>("Lines/One");
    auto missing = store.LoadAsync<TextAsset>("Lines/None");
    auto broken = store.LoadAsync<engine::Template>("Lines/Broken");
    EXPECT_FALSE(op->IsDone());
    // Asking again within the same frame must not complete the load; a frame has to pass first.
    EXPECT_FALSE(op->IsDone()) << "not handed over in the frame that started it";
    EXPECT_FALSE(missing->IsDone()) << "even a load with nothing to read ends on a later frame";
    RunFrames();
    ASSERT_TRUE(op->IsDone());
    ASSERT_TRUE(broken->IsDone());
    EXPECT_EQ(op->Get<TextAsset>()->Text(), "one");
    EXPECT_EQ(op->Get<TextAsset>(), store.Load<TextAsset>("Lines/One")) << "handed over into the cache";
    EXPECT_TRUE(missing->IsDone());
    EXPECT_EQ(missing->Get<TextAsset>(), nullptr);
    EXPECT_EQ(broken->Get<engine::Template>(), nullptr);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("template 'Lines/Broken' failed"), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("Broken.json"), std::string::npos) << logged[0];
    EXPECT_THROW(store.LoadAsync<TextAsset>("../x"), AssetError) << "a refused path fails when the load starts";
}

TEST_F(StoreTest, ThePersistentDirectoryFollowsTheDataHome) {
    // getenv may return null, from which no std::string can be made. The old values are copied
    // because a later setenv may change the text that getenv pointed to.
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string oldXdg = xdg ? xdg : "";
    ::setenv("HOME", root.c_str(), 1);
    // XDG_DATA_HOME counts only when it is an absolute path. Unset or relative, the directory
    // falls back to .local/share below HOME, which is set to the test's root so that the user's
    // own folder is not touched.
    struct Case {
        std::optional<std::string> xdg;  // nothing: unset
        std::filesystem::path expected;
    } cases[] = {
        {std::nullopt, root / ".local/share/cabinet-catch"},
        {"relative/ignored", root / ".local/share/cabinet-catch"},
        {(root / "xdg").string(), root / "xdg" / "cabinet-catch"},
    };
    for (auto& c : cases) {
        if (c.xdg) ::setenv("XDG_DATA_HOME", c.xdg->c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
        // The directory has to be worked out anew on each call, since the environment changes from
        // one round to the next.
        EXPECT_EQ(engine::DataStores::PersistentDirectory(), c.expected);
        EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << "made on first use";
    }
    // A directory set by hand goes before the environment, where XDG_DATA_HOME still names another
    // one from the last case.
    engine::DataStores::SetPersistentDirectory(root / "elsewhere");
    EXPECT_EQ(engine::DataStores::PersistentDirectory(), root / "elsewhere");
    // The chosen directory is held for the whole process, so it is given up again here, before the
    // environment is restored for the tests that follow.
    engine::DataStores::SetPersistentDirectory({});
    ::setenv("HOME", home.c_str(), 1);
    // Whether the variable was set at all is remembered by the pointer: an unset variable is
    // removed again, not left behind as an empty one.
    if (xdg) ::setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace assets_test
