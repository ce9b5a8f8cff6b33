#pragma once
// The program's JSON value and its tolerant reader. The reader never reports an error: a malformed or
// truncated text gives whatever was read up to that point, and the accessors answer a fallback (or a shared
// null value) for anything missing or of another kind. There is no writer.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kx1 {

// The members of an object: pairs of key and value in one block, keys in byte order, each key once. Read
// like a map (iteration in key order, size, find); only the reader fills it.
template <class Value> class JsonMembers {
public:
    using value_type = std::pair<std::string, Value>;
    using const_iterator = typename std::vector<value_type>::const_iterator;
    using iterator = const_iterator;

    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

    const_iterator find(const std::string& key) const {
        auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                                   [](const value_type& e, const std::string& k) { return e.first < k; });
        return it != entries_.end() && it->first == key ? it : entries_.end();
    }
    size_t count(const std::string& key) const { return find(key) != end() ? 1 : 0; }

private:
    friend struct Json;
    friend struct JsonObjectReader;
    std::vector<value_type> entries_;
};

struct Json {
    // Every member is present; only the one that matches `kind` carries meaning.
    int32_t kind = 0; // 0 null, 1 boolean, 2 number, 3 string, 4 array, 5 object
    bool boolean = false;
    double number = 0.0;
    std::string text; // UTF-8 after escapes are resolved
    std::vector<Json> items;
    JsonMembers<Json> members; // keys in byte order

    Json() = default;
    Json(const Json&) = default;
    Json& operator=(const Json&) = default;
    // A moved-from value keeps its kind, boolean and number but is left with empty containers.
    Json(Json&& other) noexcept;
    Json& operator=(Json&& other) noexcept;
    ~Json() = default;

    // The member of that key, else a shared null value (also when this is not an object).
    const Json& operator[](const std::string& key) const;
    // The item at that index, else a shared null value (also when this is not an array).
    const Json& operator[](size_t index) const;

    double num(double fallback) const;
    std::string str(const std::string& fallback) const;
    // False for null and for the boolean false; true for everything else (0, "" and [] included).
    bool truthy() const;

    // Reads the first value of the text; what follows it is ignored.
    static Json parse(const std::string& text);
    // Reads one value at `pos` into `out` and leaves `pos` behind it, never beyond the end of the text.
    static void read(const std::string& text, size_t& pos, Json& out);
    // Steps over spaces, line feeds, carriage returns and tabs.
    static void skipSpace(const std::string& text, size_t& pos);
    // Reads the quoted string at `pos` (its first character is taken as the quote) and appends its bytes.
    static void readString(const std::string& text, size_t& pos, std::string& out);
};

} // namespace kx1
