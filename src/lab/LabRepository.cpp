/*
 * Finds the repository on disk, reads the lab scripts in it and sends the script lists out as JSON
 * lines. Everything hangs on the root folder: listScripts looks below it and learns a script's
 * addresses and description from its source text, without building it. sendScripts then writes out
 * the scripts the Lab holds, while sendEngineScripts asks EngineScripts directly. A repository or
 * scripts folder that isn't there gives an empty result.
 */
#include "foundation/Paths.h"
#include "lab/LabApp.h"
#include "lab/LabJson.h"
#include "world/EngineScripts.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <system_error>

namespace kx1 {

namespace fs = std::filesystem;

fs::path findRepository() {
    std::vector<fs::path> candidates;
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    if (!ec)
        candidates.push_back(here);
    // Start-up moves into the game folder; the folder the program was started in is looked from as well.
    if (const fs::path start = Paths::startFolder(); !start.empty() && start != here)
        candidates.push_back(start);
    // SDL hands over the string's ownership, so it is freed once copied. It ends in a separator,
    // and the first step up from it only removes that.
    if (char* base = SDL_GetBasePath()) {
        candidates.emplace_back(base);
        SDL_free(base);
    }
    for (fs::path folder : candidates) {
        // Looks in the folder itself and up to seven above it. The count also ends the climb at
        // the root, whose parent is the root again.
        for (int i = 0; i < 8 && !folder.empty(); ++i) {
            if (fs::is_regular_file(folder / "re" / "lab" / "lab_api.h", ec))
                return folder;
            folder = folder.parent_path();
        }
    }
    return {};
}

// A file that can't be opened gives the same empty string as an empty file.
std::string readWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<LabScript> listScripts(const fs::path& root) {
    // Takes six hex digits, so the largest value is 0xffffff, which fits the int it is stored in.
    static const std::regex addressPattern(R"(zoo\.exe\s+(0x[0-9a-fA-F]{6}))");
    static const std::regex aboutPattern(R"(lab_about\(\)\s*\{\s*return\s*"([^"]*)\")");
    std::vector<LabScript> out;
    std::error_code ec;
    fs::path folder = root / "re" / "lab" / "scripts";
    if (!fs::is_directory(folder, ec))
        return out;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".cpp")
            continue;
        LabScript s;
        s.path = it->path();
        s.name = it->path().stem().string();
        std::string text = readWholeFile(s.path);
        // Addresses stay in the order of the text, repeats included; the first is the one the
        // Project panel selects.
        for (std::sregex_iterator m(text.begin(), text.end(), addressPattern), e; m != e; ++m)
            s.addresses.push_back(static_cast<int>(std::stoul((*m)[1].str(), nullptr, 16)));
        std::smatch about;
        if (std::regex_search(text, about, aboutPattern))
            s.about = about[1].str();
        out.push_back(std::move(s));
    }
    // A directory is read in no particular order, so sorting by name keeps the list steady between
    // refreshes.
    std::sort(out.begin(), out.end(), [](const LabScript& a, const LabScript& b) { return a.name < b.name; });
    return out;
}

void LabApp::sendScripts() {
    std::string line = "{\"t\":\"scripts\",\"list\":[";
    for (size_t i = 0; i < scripts.size(); ++i) {
        const LabScript& s = scripts[i];
        std::string body;
        addString(body, "stem", s.name);
        addString(body, "about", s.about);
        addString(body, "path", s.path.string());
        std::string addresses;
        for (size_t k = 0; k < s.addresses.size(); ++k) {
            char buf[16];
            // Sent as text in hex: 4210704 becomes "0x404010".
            std::snprintf(buf, sizeof buf, "0x%06x", static_cast<unsigned>(s.addresses[k]));
            addresses += (k ? "," : "") + jsonString(buf);
        }
        addMember(body, "addresses", "[" + addresses + "]");
        line += (i ? "," : "") + jsonObject(body);
    }
    sendLine(line + "]}");
}

void LabApp::sendEngineScripts() {
    std::string line = "{\"t\":\"engineScripts\",\"list\":[";
    bool first = true;
    for (const EngineScripts::Script& s : EngineScripts::all()) {
        std::string body;
        addString(body, "name", s.name);
        addString(body, "about", s.about);
        addString(body, "when", s.when == 0 ? "once" : s.when == 1 ? "tick" : "animal");
        addBool(body, "on", EngineScripts::switchedOn().count(s.name) != 0);
        line += (first ? "" : ",") + jsonObject(body);
        first = false;
    }
    sendLine(line + "]}");
}

} // namespace kx1
