/*
 * Writes a complete asset pack to a temporary folder and reads it back through libpng, libjpeg,
 * pugixml and the game's own decoders. The Pack tests share one pack, so a test that removes or
 * damages files must restore them before it ends. The AssetsCommand tests work without that pack
 * and check the command's exit status: 1 for a failed check or write, 2 for wrong usage.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <random>
#include <set>
#include <sstream>

// jpeglib.h needs FILE declared first
#include <jpeglib.h>

#include "assets/AssetPack.h"
#include "desktop/SoundDecoder.h"
#include "engine/texture/ImageDecoder.h"

namespace fs = std::filesystem;

namespace {

// The process id and a random number keep parallel runs apart. The caller removes the folder.
fs::path freshDir(const std::string& tag) {
    const fs::path dir =
        fs::temp_directory_path() / ("mapleday_" + tag + "_" + std::to_string(getpid()) + "_" +
                                     std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    return dir;
}

// Reads the bytes unchanged; a file that cannot be opened gives an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// One pack for the whole suite: writing it is the expensive part.
class Pack : public ::testing::Test {
  protected:
    // Runs once before the first Pack test. It keeps the result instead of asserting, so that
    // SetUp can report a failed write in each test.
    static void SetUpTestSuite() {
        dir_ = new fs::path(freshDir("pack"));
        std::ostringstream progress;
        std::string error;
        ok_ = assets::writePack(*dir_, progress, &error);
        // Progress and error share one log: one test looks for the file count in it, and SetUp
        // prints it on failure.
        log_ = new std::string(progress.str() + error);
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        // The error code form does not throw, so a folder that cannot be removed does not disturb
        // the end of the run.
        fs::remove_all(*dir_, ec);
        delete dir_;
        delete log_;
    }
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
    // half-written pack.
    void SetUp() override { ASSERT_TRUE(ok_) << *log_; }
    static const fs::path& dir() { return *dir_; }

    // Created in SetUpTestSuite and deleted in TearDownTestSuite; dir() is valid between the two.
    static inline fs::path* dir_ = nullptr;
    static inline std::string* log_ = nullptr;
    static inline bool ok_ = false;
};

TEST_F(Pack, HoldsExactlyTheManifest) {
    const auto check = assets::checkPack(dir());
    // The message after << is evaluated on failure alone, when the list has a first element;
    // front() is not called on an empty list.
    EXPECT_TRUE(check.missing.empty()) << check.missing.front();
    EXPECT_TRUE(check.unused.empty()) << check.unused.front();
    EXPECT_NE(log_->find("wrote " + std::to_string(assets::manifest().size()) + " files"),
              std::string::npos)
        << *log_;
}

TEST_F(Pack, CheckNamesARemovedFileAndAnExtraOne) {
    // Set aside in a folder of this process's own: other runs may be checking packs beside it.
    const fs::path asideDir = freshDir("aside");
    const fs::path gone = dir() / "Splash.png", aside = asideDir / "Splash.png";
    fs::rename(gone, aside);
    std::ofstream(dir() / "Splash2.png") << "x";
    fs::create_directories(dir() / "sub");
    fs::copy_file(aside, dir() / "sub" / "Splash.png");  // a subfolder is never looked in

    const auto check = assets::checkPack(dir());
    // The copy in the subfolder does not stand in for the missing file.
    EXPECT_EQ(check.missing, std::vector<std::string>{"Splash.png"});
    // Compared in order, capital S before small s, with the subfolder's file given by its path
    // inside the pack.
    EXPECT_EQ(check.unused, (std::vector<std::string>{"Splash2.png", "sub/Splash.png"}));

    std::ostringstream out, err;
    EXPECT_EQ(assets::runAssetsCommand({"--check", dir().string()}, out, err), 1);
    EXPECT_NE(out.str().find("missing: Splash.png"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("unused: sub/Splash.png"), std::string::npos) << out.str();

    // Puts the shared pack back as it was; the final check below confirms it with status 0.
    fs::remove_all(dir() / "sub");
    fs::remove(dir() / "Splash2.png");
    fs::rename(aside, gone);
    fs::remove_all(asideDir);
    EXPECT_EQ(assets::runAssetsCommand({"--check", dir().string()}, out, err), 0);
}

// The sound decoder the program hands to the check.
bool soundDecodes(std::span<const uint8_t> bytes, std::string* why) {
    return desktop::decodeSound(bytes, why).has_value();
}

// Present is not enough: an image, a particle file (or the texture it embeds) or a sound that
// does not decode is reported broken, by name, and fails the check.
TEST_F(Pack, CheckDecodesWhatIsThere) {
    // The untouched pack comes first, so whatever is broken later comes from the damage done
    // below.
    const auto whole = assets::checkPack(dir(), soundDecodes);
    EXPECT_TRUE(whole.broken.empty()) << whole.broken.front();

    const std::string plist = readFile(dir() / "Falling_Star.plist");
    std::string embedsGarbage = plist;
    const std::string named = "<string>Star_Particle_Image.png</string>";
    // Must hold before the replace, which throws when given the position of a failed find.
    ASSERT_NE(embedsGarbage.find(named), std::string::npos);
    // Names a texture that is not in the pack and embeds data that is not base64, so neither
    // source yields a picture although the list itself still parses.
    embedsGarbage.replace(embedsGarbage.find(named), named.size(),
                          "<string>nowhere.png</string>\n\t<key>textureImageData</key>\n\t"
                          "<string>not base64 at all!</string>");
    struct Damage {
        const char* file;
        std::string bytes;
    };
    // Four kinds of damage: a picture that ends after its signature, a list cut off inside its
    // tags, a list with an unusable texture, and a sound made of one repeated byte.
    const Damage damages[] = {
        {"Splash.png", "\x89PNG\r\n\x1a\n but nothing after the signature"},
        {"Falling_MultiColor_Star.plist", "<plist><dict><key>maxParticles</key>"},
        {"Falling_Star.plist", embedsGarbage},
        {"Good_Job.mp3", std::string(4000, '\x55')},
    };
    std::map<std::string, std::string> kept;
    for (const auto& d : damages) {
        kept[d.file] = readFile(dir() / d.file);
        std::ofstream(dir() / d.file, std::ios::binary | std::ios::trunc) << d.bytes;
    }
    const auto check = assets::checkPack(dir(), soundDecodes);
    std::ostringstream out, err;
    // Runs the command on the same damage as checkPack, so the report and the exit status are both
    // covered.
    const int status =
        assets::runAssetsCommand({"--check", dir().string()}, out, err, soundDecodes);
    // Restores the files before the assertions, since a fatal one would leave the function and
    // hand a damaged pack to the next test.
    for (const auto& [file, bytes] : kept)
        std::ofstream(dir() / file, std::ios::binary | std::ios::trunc) << bytes;

    ASSERT_EQ(check.broken.size(), 4u) << out.str();
    for (size_t i = 0; i < check.broken.size(); ++i) {
        // An entry starts with the file name and a colon, so the text before the first colon is
        // the name to look up.
        const std::string file = check.broken[i].substr(0, check.broken[i].find(':'));
        EXPECT_TRUE(kept.count(file)) << check.broken[i];
    }
    // A damaged file is still present and must not be listed as missing too.
    EXPECT_TRUE(check.missing.empty());
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.str().find("broken: Good_Job.mp3"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("4 broken"), std::string::npos) << out.str();
    EXPECT_EQ(assets::runAssetsCommand({"--check", dir().string()}, out, err, soundDecodes), 0);
}

TEST_F(Pack, ImagesDecodeAtTheirManifestSize) {
    struct Case {
        const char* file;
        bool labelled;  // the smallest pictures have no room for their name
    } const cases[] = {{"WV_Background1.png", true},         {"MainScreen_ sound.png", true},
                       {"BagView_pencil1-button.png", true}, {"Tub_FrontPart.png", true},
                       {"Shampoo_Animation12.png", true},    {"red_dot.png", false}};
    for (const auto& [file, labelled] : cases) {
        SCOPED_TRACE(file);
        const auto* entry = assets::findEntry(file);
        ASSERT_NE(entry, nullptr);
        png_image image{};
        // libpng's simplified interface wants a zeroed structure with its version set before the
        // first call.
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir() / file).c_str()))
            << image.message;
        // Asks for four bytes a pixel whatever the file stores. PNG_IMAGE_SIZE depends on the
        // format, so this comes before the buffer is made.
        image.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> px(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, px.data(), 0, nullptr));
        ASSERT_EQ(int(image.width), entry->width);
        ASSERT_EQ(int(image.height), entry->height);

        // the corner is the opaque border, darker than the colour of the file
        const uint8_t r = entry->color >> 16, g = entry->color >> 8 & 0xFF, b = entry->color;
        EXPECT_EQ(px[3], 255);
        // Compares the sums of the three channels, enough to show the border is darker without
        // fixing its shade.
        EXPECT_LT(int(px[0]) + px[1] + px[2], r + g + b);
        // just inside the border the file's own colour, as opaque as its fill
        const uint8_t* in = &px[(size_t(3) * image.width + 3) * 4];
        // Solid is opaque, Veil is 110 and the remaining fill is fully transparent. The pixel
        // tested is column 3 of row 3: in a picture 1024 wide its bytes start at (3 * 1024 + 3) *
        // 4 = 12300.
        const int alpha = entry->fill == assets::Fill::Solid  ? 255
                          : entry->fill == assets::Fill::Veil ? 110
                                                              : 0;
        EXPECT_EQ(in[3], alpha);
        // With alpha 0 the colour cannot be seen and is not compared.
        if (alpha) {
            EXPECT_EQ((in[0] << 16 | in[1] << 8 | in[2]), int(entry->color));
        }
        // the label: inside the border, pixels that are not the fill
        int ink = 0;
        // Stays two pixels away from each edge, so the border is not counted as ink.
        for (int y = 2; y < entry->height - 2; ++y)
            for (int x = 2; x < entry->width - 2; ++x) {
                const uint8_t* p = &px[(size_t(y) * image.width + x) * 4];
                // Adds 1 for an opaque pixel whose colour is not the fill; veiled and transparent
                // pixels do not count.
                ink += p[3] == 255 && (p[0] << 16 | p[1] << 8 | p[2]) != int(entry->color);
            }
        // Works both ways: a labelled picture must have ink, and red_dot.png must have none.
        EXPECT_EQ(ink > 0, labelled) << ink;
    }
}

TEST_F(Pack, JpegDecodesAtItsManifestSize) {
    const auto* entry = assets::findEntry("PLAY_AREA_BG.jpg");
    ASSERT_NE(entry, nullptr);
    FILE* f = std::fopen((dir() / entry->file).c_str(), "rb");
    ASSERT_NE(f, nullptr);
    jpeg_decompress_struct info;
    jpeg_error_mgr err;
    // The error manager is set before the decompressor is created, and err must live as long as
    // info, which keeps a pointer to it.
    info.err = jpeg_std_error(&err);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, f);
    // Width and height are known once the header is read, so no pixels are decoded and the
    // decompressor can be destroyed straight away.
    ASSERT_EQ(jpeg_read_header(&info, TRUE), JPEG_HEADER_OK);
    EXPECT_EQ(int(info.image_width), entry->width);
    EXPECT_EQ(int(info.image_height), entry->height);
    jpeg_destroy_decompress(&info);
    std::fclose(f);
}

// Covers PNG and JPEG pictures alike through the one decoder the game uses, and stops at the first
// that fails, with its name and reason.
TEST_F(Pack, EveryPictureLoadsThroughTheGamesDecoder) {
    for (const auto& e : assets::manifest()) {
        if (e.kind != assets::AssetKind::Image) continue;
        const std::string data = readFile(dir() / e.file);
        std::string error;
        const auto image = engine::decodeImage(
            {reinterpret_cast<const uint8_t*>(data.data()), data.size()}, &error);
        ASSERT_TRUE(image) << e.file << ": " << error;
        EXPECT_EQ(image->width, e.width) << e.file;
        EXPECT_EQ(image->height, e.height) << e.file;
    }
}

// The names end in .mp3 and .m4a but the content is WAVE, so a reader has to go by the bytes and
// not by the extension.
TEST_F(Pack, SoundsAreWaveFilesOfTheirOwn) {
    std::set<std::string> seen;
    for (const char* file : {"button_click_sound_2.mp3", "Tooth Brush.m4a", "Animal_Voice_Cow.m4a",
                             "Numbers_Sound_7.mp3", "Good_Job.mp3"}) {
        SCOPED_TRACE(file);
        const std::string data = readFile(dir() / file);
        // A plain PCM WAVE header takes 44 bytes, so a longer file has room for samples.
        ASSERT_GT(data.size(), 44u);
        EXPECT_EQ(data.substr(0, 4), "RIFF");
        EXPECT_EQ(data.substr(8, 8), "WAVEfmt ");
        EXPECT_EQ(uint8_t(data[20]), 1);  // PCM
        uint32_t riffSize = 0;
        // The size is stored lowest byte first: 24 10 00 00 in hex gives 0x1024 = 4132. The cast
        // to uint8_t keeps bytes above 127 from turning negative.
        for (int i = 0; i < 4; ++i) riffSize |= uint32_t(uint8_t(data[4 + i])) << (8 * i);
        // The RIFF size leaves out its own 8-byte start, so a stored 4132 means a file of 4140
        // bytes.
        EXPECT_EQ(riffSize + 8, data.size());
        // Compares whole files, so two names with the same samples fail.
        EXPECT_TRUE(seen.insert(data).second) << "same sound as another";
    }
}

TEST_F(Pack, ParticleFilesArePropertyListsWithTheEmitterKeys) {
    for (const auto& e : assets::manifest()) {
        if (e.kind != assets::AssetKind::Particle) continue;
        SCOPED_TRACE(e.file);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((dir() / e.file).c_str()));
        std::map<std::string, std::string> values;
        // In a property list the value is the sibling right after its key. pugixml drops the white
        // space between tags by default, so next_sibling() lands on the value and not on a line
        // break.
        for (auto key = doc.child("plist").child("dict").child("key"); key;
             key = key.next_sibling("key"))
            values[key.text().get()] = key.next_sibling().text().get();
        for (const char* key : {"maxParticles",
                                "duration",
                                "emitterType",
                                "particleLifespan",
                                "particleLifespanVariance",
                                "angle",
                                "angleVariance",
                                "speed",
                                "speedVariance",
                                "gravityx",
                                "gravityy",
                                "sourcePositionVariancex",
                                "sourcePositionVariancey",
                                "startParticleSize",
                                "finishParticleSize",
                                "startColorRed",
                                "startColorAlpha",
                                "startColorVarianceBlue",
                                "finishColorGreen",
                                "finishColorVarianceAlpha",
                                "blendFuncSource",
                                "blendFuncDestination",
                                "emissionRate",
                                "maxRadius",
                                "minRadius",
                                "rotatePerSecond",
                                "textureFileName"})
            EXPECT_TRUE(values.count(key)) << key;
        EXPECT_EQ(values["blendFuncSource"], "770");
        EXPECT_EQ(values["blendFuncDestination"], "1");
        // The rate fills the emitter within one lifespan: 100 particles that live 2 s need 50 a
        // second. The tolerance allows for numbers rounded in the text.
        EXPECT_NEAR(std::stod(values["emissionRate"]),
                    std::stod(values["maxParticles"]) / std::stod(values["particleLifespan"]),
                    1e-3);
        EXPECT_TRUE(fs::exists(dir() / values["textureFileName"])) << values["textureFileName"];
    }
}

TEST_F(Pack, FontIsATrueTypeFile) {
    const std::string data = readFile(dir() / "CHUBBY.ttf");
    ASSERT_GE(data.size(), 4u);
    // The length is given because the literal contains zero bytes; without it the string would end
    // at the first one.
    EXPECT_EQ(data.substr(0, 4), std::string("\0\1\0\0", 4));
}

TEST(AssetsCommand, RejectsBadUsage) {
    const std::vector<std::vector<std::string>> cases = {
        {}, {"--out"}, {"--check"}, {"--list", "x"}, {"--out", ""}, {"--out", "a", "b"}};
    // Covers no arguments, an option without its folder, and arguments too many. Status 2 keeps
    // wrong usage apart from a failed check, which gives 1.
    for (const auto& args : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(assets::runAssetsCommand(args, out, err), 2) << args.size();
        EXPECT_NE(err.str().find("usage"), std::string::npos);
    }
}

TEST(AssetsCommand, CheckOfAnEmptyFolderListsEverythingMissing) {
    const fs::path dir = freshDir("empty");
    std::ostringstream out, err;
    EXPECT_EQ(assets::runAssetsCommand({"--check", dir.string()}, out, err), 1);
    // With nothing on disk, the missing list must be as long as the manifest.
    EXPECT_EQ(assets::checkPack(dir).missing.size(), assets::manifest().size());
    fs::remove_all(dir);
}

TEST(AssetsCommand, OutReportsAFolderItCannotMake) {
    const fs::path dir = freshDir("blocked");
    // A regular file stands where a parent folder would have to be, so creating the pack folder
    // fails whatever rights the user has.
    std::ofstream(dir / "file") << "x";
    std::ostringstream out, err;
    EXPECT_EQ(assets::runAssetsCommand({"--out", (dir / "file" / "pack").string()}, out, err), 1);
    EXPECT_NE(err.str().find("file"), std::string::npos) << err.str();
    fs::remove_all(dir);
}

}  // namespace
