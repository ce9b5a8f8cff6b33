/*
 * Answers typed settings from one INI reader that the object owns. Nothing is cached: a getter
 * looks up its key, converts the text and falls back to its own default when the key is missing.
 * Both constructors leave a reader in place, so the getters use it without a null check.
 */
#include "foundation/Config.h"

#include "foundation/IniReader.h"

#include <SDL.h>

#include <cstdlib>

namespace kx1 {

Config::Config(std::string path) : ini_(std::make_unique<IniReader>(path)) {}
Config::Config(std::unique_ptr<IniReader> reader) : ini_(reader ? std::move(reader) : std::make_unique<IniReader>()) {}
// Defined here, where IniReader is complete; the header only declares it, and unique_ptr needs the
// full type to delete it.
Config::~Config() = default;

int Config::screenWidth() const {
    return ini_->getInt("user", "screenwidth", 800);
}
int Config::screenHeight() const {
    return ini_->getInt("user", "screenheight", 600);
}
float Config::uiScale() const {
    // Text that is not a number throws from std::stof.
    return std::stof(ini_->get("user", "uiScale", "0"));
}
bool Config::widescreen() const {
    return ini_->getInt("user", "widescreen", 1) != 0;
}
bool Config::timedUnlocks() const {
    return ini_->getInt("user", "timedunlocks", 0) != 0;
}
float Config::artSharpness() const {
    // Unlike std::stof, atof does not throw: text that is not a number gives 0, not the default
    // 0.2.
    return static_cast<float>(std::atof(ini_->get("user", "artsharpness", "0.2").c_str()));
}
int Config::artUpscaleFactor() const {
    return ini_->getInt("user", "artupscalefactor", 0);
}
int Config::minimumMessageInterval() const {
    return ini_->getInt("UI", "minimumMessageInterval", 60);
}
std::string Config::menuMusic() const {
    return ini_->get("ui", "menuMusic", "");
}
bool Config::menuMusicOn() const {
    // On only when the key is written as "0"; a missing key means no menu music.
    return ini_->get("ui", "noMenuMusic", "") == "0";
}

Config::Color Config::progressColor() const {
    // Only the low byte is kept, so 300 becomes 44.
    auto channel = [&](const char* key) { return static_cast<uint8_t>(ini_->getInt("UI", key, 255) & 0xFF); };
    return {channel("progressRed"), channel("progressGreen"), channel("progressBlue"), 255};
}

Config::Rect Config::progressRect() const {
    int left = ini_->getInt("UI", "progressLeft", 0);
    int top = ini_->getInt("UI", "progressTop", 0);
    int right = ini_->getInt("UI", "progressRight", 0);
    int bottom = ini_->getInt("UI", "progressBottom", 0);
    // The file stores edges, the result a size: left 10 and right 110 give a width of 100.
    return {left, top, right - left, bottom - top};
}

std::string Config::resDll() const {
    return ini_->get("lib", "res", "");
}

// Empty entries are kept: "a;b;" gives "a", "b" and an empty string, and an empty setting gives
// one empty string.
std::vector<std::string> Config::resourcePaths() const {
    std::string value = ini_->get("resource", "path", "");
    std::vector<std::string> items;
    std::string current;
    for (char c : value) {
        if (c == ';') {
            items.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    items.push_back(current);
    for (const std::string& item : items)
        SDL_Log("Found resource path %s", item.c_str());
    return items;
}

} // namespace kx1
