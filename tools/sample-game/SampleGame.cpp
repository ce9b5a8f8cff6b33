/*
 * Gathers the sample game's archives, loose files and folders in memory, then writes them to disk
 * in one pass. buildSampleGame lets each content function add its share to one builder, and the
 * builder's own methods leave the disk alone until write() runs. writeSampleGame joins the two
 * steps and then has three more writers add their output to the same folder. Archives and their
 * entries keep the order in which they were added, so the order of the calls shapes the result.
 */
#include "SampleGame.h"

#include "SampleGameParts.h"
#include "SampleUiParts.h"
#include "ZipWriter.h"

#include <fstream>

namespace kx1 {

namespace sample {

void SampleGameBuilder::addToArchive(const std::string& archive, const std::string& name, const std::string& bytes,
                                     bool stored) {
    // This test has to come before the archives_ lookup below, because operator[] creates a
    // missing archive. The other way round, the name would never reach archiveOrder_ and write()
    // would skip the archive.
    if (!archives_.count(archive))
        archiveOrder_.push_back(archive);
    // Entries are appended without a check for duplicates, so adding a name again does not replace
    // the earlier entry.
    archives_[archive].entries.push_back({name, bytes, stored});
}

// An archive that holds only directories is registered here too, so it still gets written.
void SampleGameBuilder::addDirectoryToArchive(const std::string& archive, const std::string& name) {
    if (!archives_.count(archive))
        archiveOrder_.push_back(archive);
    archives_[archive].directories.push_back(name);
}

// Paths are not compared. If one is added twice, write() truncates the file and the later bytes
// win.
void SampleGameBuilder::addFile(const std::string& path, const std::string& bytes) {
    files_.emplace_back(path, bytes);
}

void SampleGameBuilder::addFolder(const std::string& path) {
    folders_.push_back(path);
}

// Stops at the first failure and leaves on disk what was already written. The error pointer may be
// null when the caller needs no reason.
bool SampleGameBuilder::write(const std::filesystem::path& dir, std::string* error) const {
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The error code is tested, not the return value, since create_directories also returns false
    // when the folder already exists.
    if (ec)
        return fail("cannot create " + dir.string() + ": " + ec.message());
    // Folders come before archives, so an archive in a subfolder finds its parent if that was
    // added with addFolder.
    for (const std::string& folder : folders_) {
        std::filesystem::create_directories(dir / folder, ec);
        if (ec)
            return fail("cannot create " + (dir / folder).string());
    }
    // Walks archiveOrder_ because the map would give the archives sorted by name. at() fits a
    // const method and finds each name, as both containers are filled together.
    for (const std::string& name : archiveOrder_) {
        const Archive& a = archives_.at(name);
        testkit::ZipWriter zip(dir / name);
        for (const std::string& d : a.directories)
            if (!zip.addDirectory(d))
                return fail("cannot add folder " + d + " to " + name);
        for (const Entry& e : a.entries)
            if (!zip.add(e.name, e.bytes,
                         e.stored ? testkit::ZipWriter::Method::Stored : testkit::ZipWriter::Method::Deflated))
                return fail("cannot add " + e.name + " to " + name);
        if (!zip.close())
            return fail("cannot write " + (dir / name).string());
    }
    for (const auto& [path, bytes] : files_) {
        std::filesystem::path target = dir / path;
        std::filesystem::create_directories(target.parent_path(), ec);
        // Binary mode keeps the bytes as given. Text mode on Windows would turn the line ends
        // already written as \r\n into \r\r\n.
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Also covers a parent folder that could not be made: the stream then fails to open, which
        // is why ec is not read in this loop.
        if (!out)
            return fail("cannot write " + target.string());
    }
    return true;
}

void buildSampleGame(SampleGameBuilder& builder) {
    // Takes no builder, so what it prepares lives outside it. It must stay ahead of the functions
    // that add layouts.
    beginLayouts();
    addFoundation(builder);
    addResources(builder);
    addSounds(builder);
    addCatalog(builder);
    addArt(builder);
    addAnimals(builder);
    addObjects(builder);
    addLayouts(builder);
    addEconomy(builder);
    addGoals(builder);
    addGround(builder);
    addFences(builder);
    addMaps(builder);
    addCheckMaps(builder);
    addDesigns(builder);
    addGameScreen(builder);
    addGameOptions(builder);
    addBuyPanels(builder);
    addScenarios(builder);
    addPiles(builder);
    addMapObjects(builder);
    addLamps(builder);
    addLitScenery(builder);
    addLightingGalleryContent(builder);
    addStaff(builder);
    addGuests(builder);
    addScenarioMaps(builder);
    addUnitWindows(builder);
    addExhibitWindows(builder);
    addShowWindow(builder);
    addStatusWindows(builder);
    addPaintWindows(builder);
    addHelp(builder);
    addArtMods(builder);
    addHdStreetLight(builder);
    addFluorescentReef(builder);
    addInterfaceArt(builder);
    addItemPictures(builder);
    addPanelContent(builder);
    addFreeformGoals(builder);
    addFreeformAwards(builder);
    addAdoptionLock(builder);
    addBasicGrass(builder);
    addLabContent(builder);
    addZebraRest(builder);
    addLitAnimals(builder);
    addCatalogLikenesses(builder);
    addLitFixtures(builder);
    addLabData(builder);
    addSequenceChecks(builder);
    addFenceMonths(builder);
    addStaffPlaque(builder);
    addParkSceneryItems(builder);
    addSequenceBuildings(builder);
    addUnitListWindows(builder);
    addMarineStaff(builder);
    addScenarioChecks(builder);
    addFinanceZoo(builder);
    addFinanceDays(builder);
    addFixtureZooContent(builder);
    addAuditItems(builder);
    addSequenceAnimals(builder);
    addAnimalWindows(builder);
    addSequenceClose(builder);
    addHandOffChecks(builder);
    addBenchContent(builder);
    addTankWater(builder);
    addActivityChecks(builder);
    addTankPortal(builder);
    addBuildingPolish(builder);
    addRubberBall(builder);
    addParityContent(builder);
    addMarineShows(builder);
    addSeaPerformers(builder);
    addShowAllContent(builder);
    addLandJoinContent(builder);
    addLightingCourse(builder);
    addEverythingZooContent(builder);
    // Last: the layouts above name the texts and the art they show.
    addLanguage(builder);
    addRegisteredArt(builder);
}

bool writeSampleGame(const std::filesystem::path& dir, std::string* error) {
    SampleGameBuilder builder;
    buildSampleGame(builder);
    // The builder goes first because it creates dir. The && chain skips the remaining writers once
    // one fails, so error keeps the reason of that failure.
    return builder.write(dir, error) && writeLabSavedZoo(dir, error) && writeImportCheckZoo(dir, error) &&
           writeHdReviewPack(dir, error);
}

} // namespace sample

} // namespace kx1
