#pragma once
// The typed view of zoo.ini made once at start-up: a snapshot that is never written back.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kx1 {

class IniReader;

class Config {
public:
    struct Color {
        uint8_t r, g, b, a;
    };
    struct Rect {
        int x, y, w, h;
    };

    explicit Config(std::string path);
    // A view of settings already parsed (the default settings when the file holds none).
    explicit Config(std::unique_ptr<IniReader> reader);
    ~Config();
    Config(const Config&) = delete;
    Config& operator=(const Config&) = delete;

    // The integer getters pass a conversion error on (std::invalid_argument, std::out_of_range) as the
    // INI reader does; callers that must not fail use the *Or forms.
    int screenWidth() const;
    int screenHeight() const;
    float uiScale() const;
    bool widescreen() const;
    bool timedUnlocks() const;
    float artSharpness() const;
    int artUpscaleFactor() const;
    int minimumMessageInterval() const;
    std::string menuMusic() const;
    bool menuMusicOn() const;
    Color progressColor() const;
    Rect progressRect() const;
    std::string resDll() const;
    std::vector<std::string> resourcePaths() const;

    const IniReader& reader() const { return *ini_; }

private:
    std::unique_ptr<IniReader> ini_;
};

// Runs a getter that may meet a value that is not a number, answering `def` in that case: what every
// reader of outside data does with the conversion error of the getters above.
template <class Getter, class T> T valueOr(Getter&& getter, T def) {
    try {
        return getter();
    } catch (const std::logic_error&) {
        return def;
    }
}

} // namespace kx1
