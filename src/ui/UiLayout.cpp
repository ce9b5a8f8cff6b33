/*
 * Builds a tree of elements from the sections of a layout reader, passes input to it and draws it.
 * process_sections first makes the elements, then hangs anchored ones below their hosts, and only
 * then wires radio sets, toggled panels, stretched images and scroll bars, because that wiring
 * looks elements up by id in the finished tree. Input goes down through the visible children and
 * an answer number comes back up. Drawing flattens the tree into a list sorted by layer, in which
 * a nested layout is one entry that draws its own contents.
 */
#include "ui/UiLayout.h"

#include "foundation/ResourceManager.h"
#include "render/DrawState.h"
#include "ui/UiButton.h"
#include "ui/UiGraph.h"
#include "ui/UiImage.h"
#include "ui/UiListBox.h"
#include "ui/UiMiniMap.h"
#include "ui/UiScrollBar.h"
#include "ui/UiScrollingRegion.h"
#include "ui/UiStatusImage.h"
#include "ui/UiText.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

namespace kx1 {

namespace {

using Children = std::vector<std::unique_ptr<UiElement>>;

// The layout files that the layouts under construction on this thread are building, outermost first. A
// nested layout naming one of them would contain itself without end; it stays empty instead.
std::vector<std::string>& filesInProgress() {
    // One list per thread, so layouts built at the same time on two threads do not take each
    // other's files for their own ancestors.
    static thread_local std::vector<std::string> files;
    return files;
}

// The form in which file names are compared: normalized and without a ".lyt" ending, so a layout
// named with and without the ending counts as the same file.
std::string fileKey(const std::string& file) {
    std::string key = normalizeName(file);
    if (key.size() > 4 && key.compare(key.size() - 4, 4, ".lyt") == 0)
        key.resize(key.size() - 4);
    return key;
}

// Lists a file for the lifetime of the object. The destructor removes the last entry, so these
// objects must be destroyed in reverse order of creation, as local variables are.
struct FileInProgress {
    explicit FileInProgress(const std::string& file) { filesInProgress().push_back(fileKey(file)); }
    ~FileInProgress() { filesInProgress().pop_back(); }
    static bool contains(const std::string& file) {
        const std::vector<std::string>& files = filesInProgress();
        return std::find(files.begin(), files.end(), fileKey(file)) != files.end();
    }
};

// Matches the type name exactly, case included, and returns null for an unknown one, which the
// caller logs and skips. "UILayout" recurses: the nested layout's constructor builds its whole
// tree before it returns.
std::unique_ptr<UiElement> makeElement(const std::string& type, IniReader* reader, ResourceManager* resources,
                                       const std::string& section) {
    if (type == "UIButton")
        return std::make_unique<UiButton>(reader, resources, section);
    if (type == "UIText" || type == "UIEditableText")
        return std::make_unique<UiText>(reader, resources, section);
    if (type == "UIImage" || type == "UIImageSet")
        return std::make_unique<UiImage>(reader, resources, section);
    if (type == "UIStatusImage")
        return std::make_unique<UiStatusImage>(reader, resources, section);
    if (type == "UIListBox")
        return std::make_unique<UiListBox>(reader, resources, section);
    if (type == "UIScrollBar")
        return std::make_unique<UiScrollBar>(reader, resources, section);
    if (type == "UIScrollingRegion")
        return std::make_unique<UiScrollingRegion>(reader, resources, section);
    if (type == "UIGraph")
        return std::make_unique<UiGraph>(reader, resources, section);
    if (type == "KXMiniMap")
        return std::make_unique<UiMiniMap>(reader, resources, section);
    if (type == "UILayout")
        return std::make_unique<UiLayout>(reader, resources, section);
    return nullptr;
}

// With duplicate ids the first match in depth-first order wins. The search also enters nested
// layouts, so an id inside an earlier panel is found before the same id in a later sibling.
UiElement* findIn(const Children& children, int id) {
    for (const auto& child : children) {
        if (child->id == id)
            return child.get();
        if (UiElement* found = findIn(child->children, id))
            return found;
    }
    return nullptr;
}

bool isNestedLayout(const UiElement* e) {
    return dynamic_cast<const UiLayout*>(e) != nullptr;
}

// Every element of the tree that is not reached through a nested layout (nested layouts left out too).
template <class F> void forEachManaged(const Children& children, F&& f) {
    for (const auto& child : children) {
        // A nested layout wired its own elements while it was constructed; visiting them here
        // would wire them a second time against the wrong tree.
        if (isNestedLayout(child.get()))
            continue;
        f(child.get());
        forEachManaged(child->children, f);
    }
}

// Goes into nested layouts just as findIn does, so the set holds the ids that findElement can
// find.
void collectIds(const UiElement& e, std::unordered_set<int>& ids) {
    ids.insert(e.id);
    for (const auto& child : e.children)
        collectIds(*child, ids);
}

// One element to draw, with the rectangle it is drawn in and its depth below the layout.
struct Entry {
    UiElement* element;
    SDL_Rect parent;
    int depth;
    bool text;
};

// Works out each rectangle from the parent's on the way down, since a child is placed relative to
// its parent. A hidden element drops out with its subtree, buttons excepted.
void collect(std::vector<Entry>& out, const Children& children, SDL_Renderer* renderer, const SDL_Rect& parent,
             int depth) {
    for (const auto& child : children) {
        UiElement* e = child.get();
        if (e->hidden) {
            // A hidden button still carries its children.
            if (dynamic_cast<UiButton*>(e))
                collect(out, e->children, renderer, e->rect(renderer, parent), depth + 1);
            continue;
        }
        out.push_back({e, parent, depth, dynamic_cast<UiText*>(e) != nullptr});
        // A nested layout collects its children in its own draw; adding them here as well would
        // draw them twice.
        if (!isNestedLayout(e))
            collect(out, e->children, renderer, e->rect(renderer, parent), depth + 1);
    }
}

// The elements that still get a draw call when uiDrawPass is 2. Nested layouts must be among them,
// or the texts inside them would not be reached.
bool drawnInTextPass(UiElement* e) {
    return dynamic_cast<UiText*>(e) || dynamic_cast<UiButton*>(e) || dynamic_cast<UiListBox*>(e) || isNestedLayout(e) ||
           dynamic_cast<UiGraph*>(e);
}

// Adds in 64 bits and keeps the result within half the int range, so that two such results can be
// added without overflow.
int clampedSum(long long a, long long b) {
    return static_cast<int>(std::clamp<long long>(a + b, INT_MIN / 2, INT_MAX / 2));
}

} // namespace

UiLayout::UiLayout(IniReader* reader, ResourceManager* resources)
    : UiElement(reader, resources, "layoutinfo"), ownReader(reader) {
    if (!reader)
        return;
    id = reader->getIntOr("layoutinfo", "id", 0);
    anchor = reader->getIntOr("layoutinfo", "anchor", 0);
    layer = reader->getIntOr("layoutinfo", "layer", 1);
    process_sections(reader, resources);
}

// The base gets no reader, because the section lies in the parent's file while "layoutinfo" means
// that of the nested file; ini is set once that file is open. Each early return leaves a layout
// without children.
UiLayout::UiLayout(IniReader* parentReader, ResourceManager* resources, const std::string& section)
    : UiElement(nullptr, resources, "layoutinfo") {
    nested = true;
    std::string file = parentReader ? parentReader->get(section, "layout", "") : std::string();
    layer = parentReader ? parentReader->getIntOr(section, "layer", 1) : 1;
    // Must come before the file is opened and built. A top-level layout has no file name to list,
    // so a file that names itself is built once more as a nested layout and stopped at the level
    // below.
    if (!file.empty() && FileInProgress::contains(file)) {
        SDL_Log("UiLayout: layout '%s' of section %s contains itself; left empty", file.c_str(), section.c_str());
        return;
    }
    IniReader* reader = resources && !file.empty() ? resources->getIniReader(file) : nullptr;
    if (reader && reader->sections().empty()) { // the resources answer an empty reader for a missing file
        delete reader;
        reader = nullptr;
    }
    if (!reader) {
        SDL_Log("UiLayout: layout '%s' of section %s not found", file.c_str(), section.c_str());
        return;
    }
    ownReader.reset(reader);
    ini = reader;
    id = reader->getIntOr("layoutinfo", "id", 0);
    anchor = reader->getIntOr("layoutinfo", "anchor", 0);
    // The layer in the parent's section wins over the one in the nested file, and 1 is the last
    // resort. parentReader cannot be null here: without it the file name is empty and the
    // constructor has already returned.
    layer = parentReader->getIntOr(section, "layer", reader->getIntOr("layoutinfo", "layer", 1));
    // Listed only while its sections are built, so two sibling sections may name the same file;
    // just a file that is its own ancestor is refused.
    FileInProgress building(file);
    process_sections(reader, resources);
}

UiLayout::~UiLayout() {
    // The elements were given the reader and may still point to it, so they go first. Left to the
    // language, ownReader would be destroyed before children, which belongs to the base class.
    children.clear();
    ownReader.reset();
}

int UiLayout::readState(const IniReader& reader, const std::string& section) {
    int bits = 0;
    // Items 1 and 4 give 5. When the items add up to no bits at all, the value is read once more
    // as a single number.
    for (const std::string& item : reader.getList(section, "state"))
        bits |= leadingNumber(item);
    if (bits == 0)
        bits = reader.getIntOr(section, "state", 0);
    return bits;
}

void UiLayout::process_sections(IniReader* reader, ResourceManager* resources) {
    // Needed before the loop below, which compares each anchor with it.
    id = reader->getIntOr("layoutinfo", "id", 0);

    struct Waiting {
        std::unique_ptr<UiElement> element;
        std::string section;
    };
    std::vector<Waiting> waiting;
    std::vector<std::vector<int>> radioSets;
    for (const auto& [section, keys] : reader->sections()) {
        if (section == "layoutinfo")
            continue;
        auto typeKey = keys.find("type");
        std::string type = typeKey == keys.end() ? std::string() : typeKey->second;
        std::unique_ptr<UiElement> element;
        // These three sections become images whatever their type key says, even without one.
        if (section == "smap" || section == "fmap" || section == "map_preview") {
            element = std::make_unique<UiImage>(reader, resources, section);
        } else if (type == "UIRadioSet") {
            // A radio set makes no element. Its button ids are kept until the tree is complete,
            // since the buttons may come in later sections.
            std::vector<int> members;
            for (const std::string& item : reader->getList(section, "button"))
                members.push_back(leadingNumber(item));
            radioSets.push_back(std::move(members));
            continue;
        } else if (type.empty()) {
            SDL_Log("Could not determine type of section %s", section.c_str());
            continue;
        } else if (!(element = makeElement(type, reader, resources, section))) {
            SDL_Log("Unknown UI element type '%s' in section %s", type.c_str(), section.c_str());
            continue;
        }
        element->state = readState(*reader, section);
        element->hidden = (element->state & (UiState::HiddenAtLoad | UiState::HiddenAtLoad2)) != 0;
        // Anchor 0 or the layout's own id means a direct child. Other elements wait, as their host
        // may come later or be waiting itself.
        if (element->anchor != 0 && element->anchor != id)
            waiting.push_back({std::move(element), section});
        else
            children.push_back(std::move(element));
    }

    // Anchors, in passes while a pass attaches something. The ids of the attached tree spare the search
    // for anchors that are not there yet.
    std::unordered_set<int> attached;
    for (const auto& child : children)
        collectIds(*child, attached);
    // If C hangs on B and B on A, and C comes first, pass one attaches B and pass two attaches C.
    // A pass that attaches nothing ends the loop, so a missing host or two elements anchored to
    // each other cannot keep it running.
    for (bool progress = true; progress && !waiting.empty();) {
        progress = false;
        std::vector<Waiting> still;
        for (Waiting& w : waiting) {
            UiElement* host = attached.count(w.element->anchor) ? findElement(w.element->anchor) : nullptr;
            if (!host) {
                still.push_back(std::move(w));
                continue;
            }
            // Must precede the move, which leaves w.element null. Adding the ids at once lets
            // later elements of the same pass find this one as their host.
            collectIds(*w.element, attached);
            host->children.push_back(std::move(w.element));
            progress = true;
        }
        waiting = std::move(still);
    }
    // Elements whose host never turned up stay usable as direct children of the layout.
    for (Waiting& w : waiting) {
        SDL_Log("Anchor id %d was not found for element id=%d name='%s'", w.element->anchor, w.element->id,
                w.section.c_str());
        children.push_back(std::move(w.element));
    }

    forEachManaged(children, [](UiElement* e) { e->managedByLayout = true; });

    for (const std::vector<int>& set : radioSets) {
        // The buttons of a set share one list of plain pointers; the tree still owns the buttons.
        // Ids that are not found, or that belong to something other than a button, are left out.
        auto group = std::make_shared<std::vector<UiButton*>>();
        for (int member : set)
            if (auto* button = dynamic_cast<UiButton*>(findElement(member)))
                group->push_back(button);
        for (UiButton* button : *group) {
            button->group = group;
            button->selected = (button->state & UiState::InitiallySelected) != 0;
        }
    }

    forEachManaged(children, [this](UiElement* e) {
        auto* button = dynamic_cast<UiButton*>(e);
        if (!button || button->action != 3 || button->target == 0)
            return;
        // Only direct children count as panels. One button can be paired with several panels of
        // the same id, and one panel with several buttons.
        for (const auto& child : children)
            if (auto* panel = dynamic_cast<UiLayout*>(child.get()); panel && panel->id == button->target)
                toggles.emplace_back(button, panel);
    });
    // Comes after the radio sets, because the visibility of the panels follows from the selections
    // made there.
    syncToggles();

    for (const auto& child : children) {
        auto* image = dynamic_cast<UiImage*>(child.get());
        if (!image || image->anchor1 == 0 || image->anchor2 == 0)
            continue;
        // findElement does not match the layout itself, so the layout's own id is answered here;
        // an image can then stretch to the layout.
        auto lookUp = [this](int wanted) -> UiElement* { return wanted == id ? this : findElement(wanted); };
        image->anchor1Element = lookUp(image->anchor1);
        image->anchor2Element = lookUp(image->anchor2);
    }

    forEachManaged(children, [this, reader](UiElement* e) {
        auto* region = dynamic_cast<UiScrollingRegion*>(e);
        if (!region)
            return;
        // The button with the template id serves as a pattern: its animation and its iconfirst key
        // go to the region, and the button itself is hidden. Without an iconfirst key the value is
        // 1, so the icon comes first.
        if (auto* button = dynamic_cast<UiButton*>(findElement(region->templateId))) {
            int iconFirst = 1;
            for (const auto& [section, keys] : reader->sections()) {
                auto idKey = keys.find("id");
                if (idKey != keys.end() && !idKey->second.empty() && leadingNumber(idKey->second) == region->templateId)
                    iconFirst = reader->getIntOr(section, "iconfirst", 1);
            }
            std::string animation = button->ini ? button->ini->get(button->name(), "animation", "") : std::string();
            region->setTemplate(animation, iconFirst != 0);
            button->hidden = true;
        }
        if (auto* bar = dynamic_cast<UiScrollBar*>(findElement(region->scrollBarId)))
            bar->target = region;
    });

    for (const auto& child : children) {
        auto* list = dynamic_cast<UiListBox*>(child.get());
        if (!list || list->scrollBarId == 0)
            continue;
        if (auto* bar = dynamic_cast<UiScrollBar*>(findElement(list->scrollBarId)))
            bar->target = list;
    }
}

UiElement* UiLayout::findElement(int wanted) const {
    return findIn(children, wanted);
}

void UiLayout::syncToggles() {
    for (auto& [button, panel] : toggles) {
        bool shown = false;
        // Looks through all buttons of the panel. With two buttons for one panel and only the
        // first selected, judging each pair alone would let the second hide the panel again.
        for (const auto& [other, otherPanel] : toggles)
            shown = shown || (otherPanel == panel && other->isSelected());
        panel->hidden = !shown;
    }
    for (const auto& child : children)
        if (auto* layout = dynamic_cast<UiLayout*>(child.get()))
            layout->syncToggles();
}

int UiLayout::input(const std::vector<Input>& events) {
    int answer = 0;
    // Every visible child sees all events, and the last answer other than 0 is kept. Hidden panels
    // get no input.
    for (const auto& child : children)
        if (!child->hidden)
            if (int a = child->input(events))
                answer = a;
    // Runs after the children have handled the click, so that their new selection counts. A panel
    // shown here has not received that click.
    if (!toggles.empty() &&
        std::any_of(events.begin(), events.end(), [](const Input& e) { return e.kind == InputKind::LeftDown; }))
        syncToggles();
    // Answer 1000042 stands for target 42. If 42 is the target of a toggle, the click is used up
    // here and the caller gets 0.
    if (answer >= 1000001 && answer <= 1999999)
        for (const auto& [button, panel] : toggles)
            if (answer % 1000000 == button->target) {
                syncToggles();
                return 0;
            }
    return answer;
}

void UiLayout::draw(SDL_Renderer* renderer, const SDL_Rect* parent) {
    if (!renderer)
        return;
    SDL_Rect base{};
    if (parent) {
        base = *parent;
    } else {
        if (!window)
            window = SDL_RenderGetWindow(renderer);
        // A renderer without a window (drawing into a surface) lends its output size.
        if (window)
            SDL_GetWindowSize(window, &base.w, &base.h);
        else
            SDL_GetRendererOutputSize(renderer, &base.w, &base.h);
    }
    if (!ini)
        return;

    SDL_Rect area = base;
    // A position given by a screen replaces the parent's rectangle. A negative x or y counts from
    // the right or bottom edge: from x 100 with width 800, x = -50 gives 850.
    if (nested) {
        SDL_Rect from = placed ? placedRect : base;
        IniReader::Section info = ini->getSection("layoutinfo");
        area = layoutRect(info, from);
        if (auto x = info.find("x"); x != info.end() && leadingNumber(x->second) < 0)
            area.x = clampedSum(from.x + static_cast<long long>(from.w), leadingNumber(x->second));
        if (auto y = info.find("y"); y != info.end() && leadingNumber(y->second) < 0)
            area.y = clampedSum(from.y + static_cast<long long>(from.h), leadingNumber(y->second));
    }
    bounds_ = area;

    std::vector<Entry> entries;
    collect(entries, children, renderer, area, 0);
    // Layer by layer from 0; in a layer everything but texts, then texts; deepest first; then in the order
    // collected.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.element->layer != b.element->layer)
            return a.element->layer < b.element->layer;
        if (a.text != b.text)
            return !a.text;
        // In the same layer children are painted before their parents and so lie beneath them
        // where they overlap.
        return a.depth > b.depth;
    });
    for (const Entry& entry : entries) {
        UiElement* e = entry.element;
        // Elements with a negative layer are not drawn in any pass.
        if (e->layer < 0 || (uiDrawPass == 2 && !drawnInTextPass(e)))
            continue;
        // A nested layout with the same anchor other than 0 takes over the place a screen gave
        // this one, before it is drawn.
        if (auto* layout = dynamic_cast<UiLayout*>(e);
            layout && placed && layout->anchor != 0 && layout->anchor == anchor) {
            layout->placedRect = placedRect;
            layout->placed = true;
        }
        e->draw(renderer, &entry.parent);
    }
}

} // namespace kx1
