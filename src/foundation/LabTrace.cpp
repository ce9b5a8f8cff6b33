/*
 * Keeps the stacks of open scopes and acting units and passes steps to the one listener. A scope
 * is pushed before its step is sent, so the listener already finds it in frames(). Closing a scope
 * only pops it and sends nothing.
 */
#include "foundation/LabTrace.h"

namespace kx1 {

namespace LabTrace {

bool enabled = false;
int32_t suppressed = 0;
std::function<void(const Step&)> onStep;

namespace {
std::vector<WhoEntry>& whoStack() {
    static std::vector<WhoEntry> stack;
    return stack;
}

// Leaves out `enabled`, which Scope, Who and step test before calling in here.
bool listening() {
    return suppressed <= 0 && onStep;
}
} // namespace

std::vector<Frame>& frames() {
    // Created on first use, so it does not depend on the order in which globals are initialised.
    static std::vector<Frame> stack;
    return stack;
}

WhoEntry currentWho() {
    const std::vector<WhoEntry>& stack = whoStack();
    return stack.empty() ? WhoEntry{nullptr, -1} : stack.back();
}

namespace detail {

void openScope(const Frame& frame) {
    frames().push_back(frame);
    if (listening())
        onStep(Step{frame.file, frame.line, frame.function, frame.address, frame.description, {}, true});
}

void closeScope() {
    std::vector<Frame>& stack = frames();
    if (!stack.empty())
        stack.pop_back();
}

void pushWho(const char* name, int id) {
    whoStack().push_back(WhoEntry{name, id});
}

void popWho() {
    std::vector<WhoEntry>& stack = whoStack();
    if (!stack.empty())
        stack.pop_back();
}

void report(const char* file, int line, const char* function, const char* address, const char* description,
            std::initializer_list<Field> fields) {
    if (!listening())
        return;
    onStep(
        Step{file, line, function, address, description, std::span<const Field>(fields.begin(), fields.size()), false});
}

} // namespace detail

} // namespace LabTrace

} // namespace kx1
