#pragma once
// Every frame of the lighting input (the frame surfaces the lighting model reads) of the art the beacon checks
// judge: the helicopter team's animations, its pad's idle and used art, and the idle and named animations of
// every scenery item with a lighting definition. PNG files under "native/<resource>/<state>/<SIDE>-<frame>.png"
// with "frames.csv" listing them and "audit.txt" counting them. Nothing is judged.

#include <SDL.h>

#include <string>

namespace kx1 {

class Animation;
class ResourceManager;
class World;

namespace NativeFrames {

// The name with every ".", "/" and ":" made "_"; every other byte unchanged.
std::string nativeFolderName(std::string name);
// A name field of frames.csv: always quoted, with its double quotes doubled, since the names come from keys
// that mods can supply.
std::string csvField(const std::string& text);

} // namespace NativeFrames

// The whole export into `outDir`; 0, or 1 when frames.csv or audit.txt could not be written (logged with the
// path). A folder that cannot be made raises the filesystem error. Helicopter types that share a name are told
// apart by their file: "<name>:<type's .ai path>" is their resource; a pad that two types share is written once.
int exportNativeFrames(World& world, ResourceManager* resources, SDL_Renderer* renderer, const std::string& outDir);

} // namespace kx1
