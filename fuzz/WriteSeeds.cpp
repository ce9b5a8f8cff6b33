// Writes the seed corpora of the fuzz targets whose seeds come from the program's and the test kit's own
// writers: kx1-fuzz-seeds <corpus folder>. Every seed is small; the signing key of the catalogue seed is made
// afresh at each run.

#include "../tests/save/SaveImportFixture.h"
#include "FuzzSampleGame.h"
#include "PngWriter.h"
#include "ZipWriter.h"
#include "ZooWriter.h"
#include "gamescreen/UiGameScreen.h"
#include "lighting/LightingModelCache.h"
#include "mods/ModImport.h"
#include "mods/Mods.h"
#include "render/Bc7Encoder.h"
#include "save/SaveGame.h"
#include "save/SaveImport.h"
#include "world/World.h"
#include "zoo/ScenarioDatabase.h"
#include "zoo/ZooSim.h"

#include <openssl/ec.h>
#include <openssl/evp.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace kx1;

namespace fs = std::filesystem;

namespace {

// Set once in main, before the seed functions run, and made absolute there because loading the
// sample game changes the working directory for a while.
fs::path corpus;

// Each target has a folder of its own under the corpus. A seed of the same name from an earlier
// run is overwritten, so names must be unique within a target.
void seed(const std::string& target, const std::string& name, const std::string& bytes) {
    const fs::path folder = corpus / target;
    fs::create_directories(folder);
    // Inserting a std::string writes its full length, so zero bytes inside a seed are kept. The
    // temporary stream closes at the end of the statement.
    std::ofstream(folder / name, std::ios::binary) << bytes;
    std::printf("%s/%s: %zu bytes\n", target.c_str(), name.c_str(), bytes.size());
}

// A file that can't be opened gives an empty string, not an error.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Puts a zero byte between parts, the byte fuzzkit::fields cuts an input at: "ab" and "c" become
// the four bytes a, b, zero, c. Nothing is escaped, and fuzzkit::fields keeps further zero bytes
// only in its last field.
std::string join(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& p : parts) {
        if (!out.empty())
            out.push_back('\0');
        out += p;
    }
    return out;
}

// Every call writes the same scratch file and returns its bytes as a string of their own, so a
// result stays valid when the next call replaces the file. That lets one archive be packed into
// another.
std::string zipBytes(const std::vector<std::pair<std::string, std::string>>& entries, const std::string& comment = "",
                     testkit::ZipWriter::Method method = testkit::ZipWriter::Method::Deflated) {
    const fs::path path = fuzzkit::scratchFolder() / "seed.zip";
    {
        // The block ends the writer's life before the file is read back below.
        testkit::ZipWriter zip(path);
        for (const auto& [name, bytes] : entries)
            zip.add(name, bytes, method);
        if (!comment.empty())
            zip.setComment(comment);
        // A failed close stops the program, so that a half-written archive never becomes a seed.
        if (!zip.close())
            __builtin_trap();
    }
    return readAll(path);
}

std::string base64(const std::string& bytes) {
    // Base64 takes four characters for every three bytes begun: a signature of 64 bytes gives (64
    // + 2) / 3 = 22 groups, so 88 characters. EVP_EncodeBlock also writes a closing zero, which
    // falls on the string's own terminator and needs no room here.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), reinterpret_cast<const unsigned char*>(bytes.data()),
                    int(bytes.size()));
    return out;
}

std::string hex(const unsigned char* bytes, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        // The high half of the byte comes first, so 0xa5 becomes "a5" and the 64 key bytes become
        // 128 digits.
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 15]);
    }
    return out;
}

// The catalogue signature as the repository makes it: ECDSA P-256 over the SHA-256 of the text, r then s in
// Base64, and the public key as X then Y in hex.
void signText(const std::string& text, std::string& signature, std::string& key) {
    EVP_PKEY* pkey = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    // An uncompressed P-256 point: one format byte, then 32 bytes of X and 32 of Y.
    unsigned char point[65];
    size_t pointLength = 0;
    EVP_PKEY_get_octet_string_param(pkey, "pub", point, sizeof point, &pointLength);
    // Skips the format byte, so that only X and Y are in the key.
    key = hex(point + 1, 64);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    size_t derLength = 0;
    EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, pkey);
    // With no buffer given, this call only asks for the largest length the signature can have.
    EVP_DigestSign(ctx, nullptr, &derLength, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    std::vector<unsigned char> der(derLength);
    // The real signature may be shorter than the buffer, since DER integers vary in length;
    // derLength is set to the true length, and the parser below is given that instead of
    // der.size().
    EVP_DigestSign(ctx, der.data(), &derLength, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    // d2i_ECDSA_SIG moves the pointer it is given past what it read, so it gets a copy.
    const unsigned char* p = der.data();
    ECDSA_SIG* sig = d2i_ECDSA_SIG(nullptr, &p, long(derLength));
    unsigned char raw[64];
    // Padding to 32 bytes keeps leading zeros, which a plain conversion of the number would drop.
    // Without it a short r would leave s at the right place but r's own bytes shifted.
    BN_bn2binpad(ECDSA_SIG_get0_r(sig), raw, 32);
    BN_bn2binpad(ECDSA_SIG_get0_s(sig), raw + 32, 32);
    signature = base64(std::string(reinterpret_cast<char*>(raw), 64));
    ECDSA_SIG_free(sig);
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(pkey);
}

// A 4 by 4 RGBA picture whose bytes rise by 7 and wrap at 256: byte 36 is 252, byte 37 is 3. Alpha
// varies along with the colours, and the result is the same at each run.
std::string smallPng() {
    std::vector<uint8_t> rgba(4 * 4 * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = uint8_t(i * 7);
    return testkit::pngFile(4, 4, rgba);
}

// PICTURE is a placeholder that the users of this text replace with a Base64 picture; the search
// for it is case-sensitive, so the "picture" key before it isn't hit. The second part has no
// checksum and a size in exponent form, and the second mod has an empty list of parts.
const char kCatalogue[] = R"({"mods": [{"id": "bigcats", "name": "Big cats", "author": "A. Keeper", "about": "Two cats",
"notice": "", "version": "1.2", "folder": "Big cats", "picture": "PICTURE", "parts": [{"id": "main", "name": "Main",
"size": 2048, "files": 3, "sha256": "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"},
{"id": "hd", "name": "HD art", "size": 1e12, "files": 1}]}, {"id": "x", "parts": []}]})";

// Each seed opens with one byte that numbers its kind of input, 0 to 5 here, followed by the input
// itself. The number has to stay in step with what the fuzz target expects.
void modcrateSeeds() {
    const std::string target = "fuzz_modcrate";
    // The count-and-character constructor is needed for the leading byte: a literal "\0" would
    // convert to an empty string and the number would be lost.
    seed(target, "base64", std::string(1, 0) + "TWFu Zm9v\r\nYmFy YQ==");
    seed(target, "hex", std::string(1, 1) + "00ff7fA1b2C3");
    seed(target, "url", std::string(1, 2) + "https://modcrate.invalid:8443/v1/modcrate/kx1?x=1");
    seed(target, "url-bare", std::string(1, 2) + "https://modcrate.invalid");
    // Holds a quote, a backslash, a tab, a newline and a control byte, the characters that JSON
    // strings have to escape.
    seed(target, "json-string", std::string(1, 3) + "a \"quoted\" \\ text\twith\nbreaks\x01");
    std::string catalogue = kCatalogue;
    // The picture goes in before signing, because the signature covers the exact bytes of the
    // text; a later change would make it fail to verify.
    catalogue.replace(catalogue.find("PICTURE"), 7, base64(smallPng()));
    std::string signature, key;
    signText(catalogue, signature, key);
    seed(target, "signed-catalogue", std::string(1, 4) + join({catalogue, signature, key}));
    seed(target, "find-part", std::string(1, 5) + join({catalogue, "bigcats", "main"}));
}

// Uses the same leading number byte as the other seed functions, and the program's own writers
// where they exist, so that those seeds follow the format when it changes. KX1_MODS_CONFIG points
// at this function's folder from here on, which is why the sample game must already be loaded.
void modFileSeeds() {
    const std::string target = "fuzz_mod_files";
    const fs::path folder = fuzzkit::scratchFolder() / "modseeds";
    fs::create_directories(folder);
    // The switches file as the switches writer writes it.
    setenv("KX1_MODS_CONFIG", (folder / "mods.cfg").c_str(), 1);
    ModSwitches switches;
    switches.folder = "/home/player/Kestrelia mods";
    switches.enabled = {"Big cats", "hd-art"};
    switches.loadMods = false;
    Mods::writeSwitches(switches);
    // Read back from the path that KX1_MODS_CONFIG was given above.
    seed(target, "mods-cfg", std::string(1, 0) + readAll(folder / "mods.cfg"));

    // A mod.json as the import writes it, and one with settings of every kind, with their stored values.
    writeImportedManifest(folder, "Old download", "Added from an old download.", {"animals/cat", "scenery/rock"});
    seed(target, "imported-manifest", std::string(1, 1) + readAll(folder / "mod.json"));
    const std::string manifest =
        R"({"id": "m", "name": "Settings", "version": "2", "requires": ["base"], "replaces": ["animals/cat"],)"
        R"( "picture": "pic.png", "settings": [{"name": "speed", "label": "Speed", "min": 0.5, "max": 4, "value": 1},)"
        R"( {"name": "night", "type": "toggle", "value": true}, {"name": "look", "type": "choice",)"
        R"( "choices": ["plain", "bright"], "value": "bright"}, {"name": "hdcompression", "type": "choice",)"
        R"( "choices": ["full", "fast", "best"]}]})";
    // The stored speed of 2.5 lies within the manifest's 0.5 to 4, while 7 is neither the name of
    // one of look's two choices nor an index into them.
    seed(target, "settings-manifest", std::string(1, 1) + join({manifest, "speed=2.5\nnight=0\nlook=7\n"}));

    // An install record as the library writes it, with the manifest that lists the part's files.
    const std::string listed = R"({"id": "bigcats", "version": "1.0", "parts": [{"id": "p", "files": ["a.txt"]}]})";
    // The record says version 1.2 and the manifest beside it 1.0, so the two disagree. The last
    // part names the mod and its part, one per line.
    seed(target, "install-record", std::string(1, 2) + join({R"({"version": "1.2"})", listed, "bigcats\np"}));
    seed(target, "manifest-only", std::string(1, 2) + join({"", listed, "bigcats\np"}));

    std::string catalogue = kCatalogue;
    const std::string picture = base64(smallPng());
    catalogue.replace(catalogue.find("PICTURE"), 7, picture);
    // The picture's text appears twice, inside the catalogue and as a part of its own.
    seed(target, "catalogue", std::string(1, 3) + join({catalogue, picture}));
    seed(target, "names", std::string(1, 4) + "my_old-mod \"v2\".zip");

    // A zip that holds a mod, and an old download (a bare archive), by the test kit's zip writer.
    const std::string ai = "[characteristics/integers]\r\ncnameid = 9000\r\n";
    seed(target, "mod-zip",
         std::string(1, 11) + zipBytes({{"Big cats/mod.json", R"({"name": "Big cats"})"}, {"Big cats/cat.ai", ai}}));
    seed(target, "old-download", std::string(1, 5) + zipBytes({{"animals/cat/cat.ai", ai}, {"animals/cat/n/0", "x"}}));
}

// Builds small inputs through the engine's own encoders and writers. The game is needed for the
// text of the lamp's type file.
void engineFileSeeds(fuzzkit::SampleGame& game) {
    const std::string target = "fuzz_engine_files";
    LightingAssets::Model model;
    model.origin = {-0.5f, -0.5f, 0};
    // Four cells of 0.25 from an origin of -0.5 reach 0.5 in x and y, and from 0 reach 1 in z, so
    // the box added below lies within the grid.
    model.cell = {0.25f, 0.25f, 0.25f};
    model.nx = model.ny = model.nz = 4;
    // One entry for each cell: 4 * 4 * 4 = 64, so 63 in the list below is the last valid index.
    model.solid.assign(64, 0);
    for (int i : {0, 5, 21, 63})
        model.solid[size_t(i)] = 1;
    // Has to equal the number of cells set to 1 above.
    model.solidCount = 4;
    model.addBox(-0.25f, -0.25f, 0.25f, 0.25f, 0, 0.5f);
    const std::vector<uint8_t> cached = LightingAssets::encodeModel(0x5eed1234abcdull, model);
    // An empty result would leave a seed with nothing but its number byte, so it stops the
    // program.
    if (cached.empty())
        __builtin_trap();
    seed(target, "lighting-model", std::string(1, 0) + std::string(cached.begin(), cached.end()));

    // One BC7 block covers 4 by 4 pixels of four bytes each, and always encodes to 16 bytes.
    uint8_t pixels[64];
    // Every fourth byte is alpha and falls from 252 to 192, while the colours rise by 5 and wrap:
    // byte 50 is 250, byte 52 is 4. The block thus has both a colour and an alpha gradient to
    // encode.
    for (int i = 0; i < 64; ++i)
        pixels[i] = uint8_t(i % 4 == 3 ? 255 - i : i * 5);
    for (bool quality : {false, true}) {
        uint8_t block[16];
        Bc7Encoder::encodeBlock(pixels, block, quality);
        seed(target, quality ? "bc7-best" : "bc7-fast",
             std::string(1, 1) + std::string(reinterpret_cast<char*>(block), sizeof block));
    }

    ScenarioDatabase db;
    db.init();
    const fs::path progress = fuzzkit::scratchFolder() / "progress.cfg";
    // Taking the front of an empty list is undefined, so without entries the state is saved as
    // init left it.
    if (!db.entries().empty()) {
        db.add([&] {
            ScenarioDatabase::Entry e = db.entries().front();
            e.state = 2;
            return e;
        }());
    }
    db.saveState(progress.string());
    seed(target, "scenario-progress", std::string(1, 2) + readAll(progress));

    seed(target, "settings",
         std::string(1, 3) +
             "[user]\r\nlastfile=zoo.zoo\r\nartsharpness=0.5\r\n[Extras]\r\nmods=1\r\nbonusmaps=on\r\n");
    seed(target, "lamp-type", std::string(1, 4) + game.resources->getText("scenery/other/lamp.ai"));
    seed(target, "shader",
         std::string(1, 5) + join({R"({"name": "Tint", "stage": "art", "on": true, "shader": "look.frag",)"
                                   R"( "settings": [{"name": "amount", "min": 0, "max": 2, "value": 1}]})",
                                   "m/look=1\nm/look.amount=1.5\n"}));
    const std::string png = smallPng();
    // The entries in the archive end in ".png", while the names listed after it leave the ending
    // out.
    seed(target, "hd-archive",
         std::string(1, 6) +
             join({zipBytes({{"animals/fuzz/idle/n/0000.png", png}, {"animals/fuzz/idle/n/0000_lit.png", png}}, "",
                            testkit::ZipWriter::Method::Stored),
                   "animals/fuzz/idle/n/0000\nanimals/fuzz/idle/n/0000_lit"}));
}

// One file of an HD art layout as the target reads it: "<mod digit>/<path>", a two-byte length, the bytes.
std::string hdFile(const std::string& name, const std::string& bytes) {
    // The length goes low byte first: 300 bytes give 0x2c, then 0x01. Two bytes hold at most
    // 65535, so `bytes` must be no longer, and the name must not contain a newline, which ends it.
    return name + "\n" + char(bytes.size() & 0xff) + char(bytes.size() >> 8) + bytes;
}

void hdArtSeeds() {
    const std::string target = "fuzz_hd_art";
    const std::string png = smallPng();
    const std::string walk = "animals/x/m/walk/";
    // The two frames of one walk come from different mods, 0 and 1, so neither mod has the whole
    // walk.
    seed(target, "loose-frames",
         std::string(1, 0) + join({"[user]\r\nartsharpness=0.7\r\n", walk + "N_0\n" + walk + "N_1",
                                   hdFile("0/" + walk + "N_0.png", png) + hdFile("1/" + walk + "N_1.png", png)}));
    // Entries are named by their full path from "animals/" on, not relative to the archive that
    // holds them.
    const std::string packed =
        zipBytes({{walk + "N_0.png", png}, {walk + "N_0_lit.png", png}}, "", testkit::ZipWriter::Method::Stored);
    seed(target, "packed-frame",
         std::string(1, 2) + join({"", walk + "N_0\n" + walk + "N_0_lit", hdFile("0/animals/x.kxd", packed)}));
    // An empty entry holds no picture: the loose copy of a later mod is the one found.
    const std::string idle = "animals/y/f/idle/S_2";
    // The sharpness here is deliberately not a number.
    seed(target, "packed-beside-loose",
         std::string(1, 1) +
             join({"[user]\r\nartsharpness=abc\r\n", idle,
                   hdFile("1/animals/y.kxd", zipBytes({{idle + ".png", ""}})) + hdFile("2/" + idle + ".png", png)}));
    const std::string lit = "_lighting/day/0/n/animals/z/m/idle/N_0";
    seed(target, "lighting-variant",
         std::string(1, 3) + join({"", lit + "\nanimals/z/m/idle/N_0",
                                   hdFile("2/animals/z.kxd", zipBytes({{lit + ".png", png}})) +
                                       hdFile("2/animals/z/m/idle/N_0.png", png)}));
}

void typeSeeds(fuzzkit::SampleGame& game) {
    // A file's position is its number: it becomes the seed's first byte and the start of its name,
    // and 6 stands for shows.cfg in the loop below. New files belong at the end, or the numbers of
    // the others shift.
    const char* files[] = {"fences/samplefence/samplefence.ai",
                           "fences/sampletankwall/sampletankwall.ai",
                           "scenery/other/trshcan.ai",
                           "scenery/other/herbchow.ai",
                           "ambient/samplebird/samplebird.cfg",
                           "research/care/feeding.cfg",
                           "shows.cfg",
                           "terrain/tiletex.cfg",
                           "scenar01.cfg",
                           "freeform.cfg"};
    // The sample game has no shows.cfg: its seed is one with every key the shows read.
    const std::string shows = "[timing]\r\ncontinuousShowInterval = 65\r\nfrequentShowInterval = 90\r\n"
                              "infrequentShowInterval = 120\r\n[behavior]\r\nreturnToKeeperThreshold = 5\r\n"
                              "[show]\r\nmaxLength = 20\r\nminIdealLength = 5\r\nmaxIdealLength = 7\r\n"
                              "[trickSatisfactionThresholds]\r\nbadTrick = 0\r\ngoodTrick = 4\r\ngreatTrick = 8\r\n"
                              "[showSatisfactionThresholds]\r\nbadShow = 33\r\ngoodShow = 66\r\ngreatShow = 100\r\n"
                              "[cost]\r\ndefaultShowAdmission = 5.5\r\nminShowAdmission = 0\r\n"
                              "maxShowAdmission = 12\r\nshowAdmissionIncrement = 0.25\r\n"
                              "[sounds]\r\nstartSound = showstart\r\n";
    for (size_t i = 0; i < std::size(files); ++i) {
        const std::string text = i == 6 ? shows : game.resources->getText(files[i]);
        // Only reported; the seed is still written and then holds just its number byte.
        if (text.empty())
            std::printf("no text for %s\n", files[i]);
        std::string name = fs::path(files[i]).filename().string();
        // The first file becomes "0-samplefence.ai", and the shows text "6-shows.cfg".
        seed("fuzz_type_values", std::to_string(i) + "-" + name, std::string(1, char(i)) + text);
    }
}

// Starts from the test kit's saved zoo and adds a gate, a filter, an animal, a keeper, a guest, a
// show, research, awards and books. `speciesNameId` ties the show to a species the loaded game
// knows.
testkit::ZooArchiveSpec showZoo(int speciesNameId) {
    testkit::ZooArchiveSpec spec = importtest::savedZoo();
    spec.entities.push_back(importtest::entity("building", "other", "zoogate", 0.5, 8.5, 700));
    spec.entities.back().facing = 6;
    testkit::ZooEntitySpec pump = importtest::entity("filter", "filter1", "f", 10.5, 2.5, 800);
    // The filter's type is the one that fuzzkit::addFilterType gives the world before the import
    // in saveSeeds.
    pump.name = "Pump";
    pump.filterWord = 15;
    spec.entities.push_back(pump);
    testkit::ZooEntitySpec rex = importtest::entity("animals", "ambler/ambler", "m", 3.5, 3.5, 41);
    rex.name = "Rex";
    spec.entities.push_back(rex);
    testkit::ZooEntitySpec kim = importtest::entity("keeper", "keeper/keeper", "f", 3.0, 9.5, 30);
    kim.name = "Kim";
    spec.entities.push_back(kim);
    spec.entities.push_back(importtest::entity("guests", "woman", "guest", 10.5, 12.5, 17));
    // The deep tank runs a show of the first species.
    for (testkit::ZooHabitatSpec& h : spec.habitats)
        if (h.name == "Deep") {
            h.hasTankBlock = true;
            // The id listed here and the key of the entry below must be the same, 3, for the entry
            // to belong to this tank.
            h.tankIds = {3};
            testkit::ZooTankEntrySpec entry;
            entry.key = 3;
            entry.kind = 2;
            h.tankEntries = {entry};
        }
    testkit::ZooShowSpec show;
    show.kind = 2;
    show.wordB = speciesNameId;
    show.items = {{1, "Jump"}, {4, "Spin"}};
    spec.shows = {show};
    spec.research = {{0, 7, 9}, {2, 1000, importtest::floatBits(50)}};
    spec.awards = {7, 3};
    // Books of the base game's full layout, which a combined save writes back.
    spec.booksMonths.assign(15, {});
    // All three books have 15 rows, and each row of this table has 20 columns.
    spec.booksTable.assign(15, std::vector<int32_t>(20, 0));
    spec.booksTotals.assign(15, 0);
    // The one amount that isn't zero among the books set here; it has to follow the assign, which
    // replaces the rows.
    spec.booksMonths[0][2] = 1200;
    return spec;
}

void saveSeeds(fuzzkit::SampleGame& game) {
    // A world made only to learn the first species' name id; with no species the id is 0.
    World probe(game.resources.get());
    const int nameId = probe.animals.types.empty() ? 0 : probe.animals.types[0].nameId;
    testkit::ZooArchiveSpec spec = showZoo(nameId);
    seed("fuzz_original_save", "show-zoo.zoo", testkit::zooFile(spec));
    // Changed after the first file is written, so that the two seeds come from the same zoo and
    // differ only in the version given to the writer.
    spec.version = 96;
    seed("fuzz_original_save", "show-zoo-v96.zoo", testkit::zooFile(spec));
    seed("fuzz_original_save", "saved-zoo.zoo", testkit::zooFile(importtest::savedZoo()));

    // Whole combined saves: the imported zoo saved again as the game saves a .zoo, and as its own stream.
    const fs::path archive = fuzzkit::scratchFolder() / "base.zoo";
    // The temporary stream is closed at the end of this statement, so the archive is complete
    // before loadFreeform reads it.
    std::ofstream(archive, std::ios::binary) << testkit::zooFile(showZoo(nameId));
    World world(game.resources.get());
    world.mapDesignLoader = SaveGame::loadMapDesign;
    activeGoals = nullptr;
    ZooSim sim;
    UiGameScreen screen(nullptr);
    if (!world.loadFreeform(archive.string()))
        std::printf("the archive didn't load\n");
    // Must come before the import, as the zoo holds a filter and the sample game has no filter
    // type of its own.
    fuzzkit::addFilterType(world);
    if (!SaveGame::importOriginal(world, sim, &screen))
        std::printf("import: %s\n", SaveGame::lastError().c_str());
    // Books of the running game's own, which the base game's layout holds.
    sim = ZooSim();
    sim.start(1000, 50);
    // The same world, sim and screen are saved twice; only the file name differs between the
    // calls.
    for (const char* name : {"combined.zoo", "own.kx1save"}) {
        const fs::path saved = fuzzkit::scratchFolder() / name;
        if (!SaveGame::save(saved.string(), world, sim, screen, "freeform/samplesmall.scn"))
            std::printf("save %s: %s\n", name, SaveGame::lastError().c_str());
        seed("fuzz_save_stream", name, readAll(saved));
    }
}

void centralDirectorySeeds() {
    const std::string target = "fuzz_central_directory";
    // End records behind a comment, one with a second end signature inside the comment, several entries with
    // their own comments' room, and an end record whose count and size disagree with the directory.
    seed(target, "comment.zip", zipBytes({{"a.txt", "a"}, {"b/c.ai", "[x]\r\ny=1\r\n"}}, "made for the game"));
    // Kept for the archive in an archive at the end.
    std::string inner = zipBytes({{"x", "1"}});
    // The space after \x06 ends the escape; a hex digit there would be read as part of it.
    seed(target, "end-in-comment.zip", zipBytes({{"a.txt", "a"}}, "PK\x05\x06 not the end"));
    std::vector<std::pair<std::string, std::string>> many;
    // Entry i holds i bytes, so the first one is empty and the last has 11.
    for (int i = 0; i < 12; ++i)
        many.push_back({"folder/entry" + std::to_string(i) + ".txt", std::string(size_t(i), 'x')});
    std::string several = zipBytes(many, "", testkit::ZipWriter::Method::Stored);
    seed(target, "several.zip", several);
    const testkit::ZipLayout layout = testkit::zipLayout(several);
    // The two altered copies need the end record's position, so they are skipped if it isn't
    // found.
    if (layout.endRecord != std::string::npos) {
        std::string fewer = several;
        // In a zip's end record, offset 10 is the two-byte total of entries: it now says 5 while
        // the directory lists 12.
        testkit::setZipField(fewer, layout.endRecord + 10, 2, 5);
        seed(target, "count-short.zip", fewer);
        std::string shifted = several;
        // Offset 16 is the four-byte start of the central directory. 46 is the fixed size of a
        // directory header, so the new start falls on the first entry's name instead of its
        // signature.
        testkit::setZipField(shifted, layout.endRecord + 16, 4, uint32_t(layout.centralDirectory + 46));
        seed(target, "offset-shifted.zip", shifted);
    }
    // Stored, not deflated, so that the inner archive's own signatures stand unchanged among the
    // outer one's bytes.
    seed(target, "archive-in-archive.zip", zipBytes({{"inner.zip", inner}}, "", testkit::ZipWriter::Method::Stored));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kx1-fuzz-seeds <corpus folder>\n");
        return 2;
    }
    corpus = fs::absolute(argv[1]);
    // Loaded before any seeds are made, while KX1_MODS_CONFIG still names the sample game's own
    // file; the static object lives until the process ends.
    fuzzkit::SampleGame& game = fuzzkit::sampleGame();
    SDL_LogSetOutputFunction(fuzzkit::quiet, nullptr);
    modcrateSeeds();
    modFileSeeds();
    engineFileSeeds(game);
    hdArtSeeds();
    typeSeeds(game);
    saveSeeds(game);
    centralDirectorySeeds();
    return 0;
}
