#pragma once
// Trace hooks through which the simulation reports its decisions to a listener (the Lab, the live-scene
// checks). While tracing is off every hook costs one test of `LabTrace::enabled`; callers test the flag
// themselves before they build any field. Main thread only: no locks.

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

namespace kx1 {

namespace LabTrace {

// One open trace scope. Every pointer refers to a string that lives for the whole run (a literal).
struct Frame {
    const char* file;
    int line;
    const char* function;    // qualified name, such as "Animals::tick"
    const char* address;     // the base game's routine it mirrors, such as "0x4378df"; "" when none
    const char* description; // one sentence
};

// The acting unit: its kind ("animal", "guest", "reader", ...) and id (0 when the kind has none).
struct WhoEntry {
    const char* name;
    int id;
};

// One named value of a step: a number (with the value before a change, NaN when none) or a text.
struct Field {
    const char* key;
    double value;
    double from;
    std::string text;
    bool isText;

    Field(const char* key, int value) : key(key), value(value), from(NAN), isText(false) {}
    Field(const char* key, float value) : key(key), value(value), from(NAN), isText(false) {}
    Field(const char* key, const std::string& text) : key(key), value(0), from(NAN), text(text), isText(true) {}
    Field(const char* key, int value, int from) : key(key), value(value), from(from), isText(false) {}
    Field(const char* key, float value, float from) : key(key), value(value), from(from), isText(false) {}
};

// What the listener receives; it must copy what it keeps.
struct Step {
    const char* file;
    int line;
    const char* function;
    const char* address;
    const char* description;
    std::span<const Field> fields; // empty for a scope entry
    bool enter;                    // true when the step reports the opening of a scope
};

extern bool enabled;
// While above zero nothing reaches the listener; scopes still push and pop their frames.
extern int32_t suppressed;
// The listener of the traced steps, set by the Lab while it traces; unset, the steps go nowhere.
extern std::function<void(const Step&)> onStep;

// The stack of open scopes, innermost last.
std::vector<Frame>& frames();
// The innermost acting unit, or {nullptr, -1} when none is open.
WhoEntry currentWho();

namespace detail {
void openScope(const Frame& frame);
void closeScope();
void pushWho(const char* name, int id);
void popWho();
void report(const char* file, int line, const char* function, const char* address, const char* description,
            std::initializer_list<Field> fields);
} // namespace detail

// Opens a frame for the rest of the enclosing block. A guard made while tracing was off never pops; one
// made while it was on always pops, so the stack stays balanced when tracing is switched meanwhile.
class Scope {
public:
    Scope(const char* file, int line, const char* function, const char* address, const char* description)
        : active(enabled) {
        if (active)
            detail::openScope(Frame{file, line, function, address, description});
    }
    ~Scope() {
        if (active)
            detail::closeScope();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    bool active;
};

// Names the acting unit for the rest of the enclosing block.
class Who {
public:
    Who(const char* name, int id) : active(enabled) {
        if (active)
            detail::pushWho(name, id);
    }
    ~Who() {
        if (active)
            detail::popWho();
    }
    Who(const Who&) = delete;
    Who& operator=(const Who&) = delete;

    bool active;
};

// Raises the suppression for the rest of the enclosing block, also when it is left by a throw: what the Lab
// itself reads, draws or writes in the zoo makes no trace steps.
class Quiet {
public:
    Quiet() { ++suppressed; }
    ~Quiet() { --suppressed; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;
};

// Reports one decision to the listener, when tracing is on, not suppressed and a listener is installed.
inline void step(const char* file, int line, const char* function, const char* address, const char* description,
                 std::initializer_list<Field> fields) {
    if (enabled)
        detail::report(file, line, function, address, description, fields);
}

} // namespace LabTrace

} // namespace kx1
