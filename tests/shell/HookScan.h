#pragma once
// The hooks the program's headers declare, read from the sources: every `std::function` member or variable
// (also through an alias of one) at class or namespace scope, named as the hook tables name it, "Owner.member"
// with the owner's classes and namespaces below kx1 joined by "::" (the header's name for one at kx1's own
// scope). A comment on the declaration's line or on the comment lines right above it goes with it.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kx1 {

namespace testkit {

struct DeclaredHook {
    std::string name;
    std::string file; // relative to the sources' root
    int line = 0;
    std::string comment; // the declaration's own comment and the comment lines above it
};

class HookScan {
public:
    // Scans every header under `root`.
    explicit HookScan(const std::filesystem::path& root) {
        std::vector<std::filesystem::path> headers;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
            if (entry.is_regular_file() && entry.path().extension() == ".h")
                headers.push_back(entry.path());
        std::sort(headers.begin(), headers.end());
        // Aliases first, so that a member declared through an alias of another header is found.
        std::vector<std::pair<std::filesystem::path, std::vector<Token>>> files;
        for (const auto& path : headers) {
            std::ifstream in(path);
            std::stringstream text;
            text << in.rdbuf();
            lines_[path] = splitLines(text.str());
            files.emplace_back(path, tokens(text.str()));
        }
        for (const auto& [path, toks] : files)
            walk(path, root, toks, true);
        for (const auto& [path, toks] : files)
            walk(path, root, toks, false);
    }

    std::vector<DeclaredHook> hooks;

private:
    struct Token {
        std::string text;
        int line = 0;
    };
    struct Scope {
        enum Kind { Namespace, Class, Other } kind = Other;
        std::string name;
        int line = 0; // the line of its class or struct keyword
    };

    static std::vector<std::string> splitLines(const std::string& text) {
        std::vector<std::string> out;
        std::stringstream in(text);
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }

    // Identifiers, numbers and single punctuation characters; comments, strings, character literals and
    // preprocessor lines are dropped.
    static std::vector<Token> tokens(const std::string& s) {
        std::vector<Token> out;
        int line = 1;
        bool lineStart = true;
        for (size_t i = 0; i < s.size();) {
            const char c = s[i];
            if (c == '\n') {
                ++line;
                lineStart = true;
                ++i;
                continue;
            }
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++i;
                continue;
            }
            if (lineStart && c == '#') {
                while (i < s.size() && s[i] != '\n') {
                    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '\n') {
                        ++line;
                        ++i;
                    }
                    ++i;
                }
                continue;
            }
            lineStart = false;
            if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
                while (i < s.size() && s[i] != '\n')
                    ++i;
                continue;
            }
            if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
                i += 2;
                while (i + 1 < s.size() && !(s[i] == '*' && s[i + 1] == '/')) {
                    line += s[i] == '\n';
                    ++i;
                }
                i += 2;
                continue;
            }
            if (c == '"' || c == '\'') {
                // A raw string runs to its own delimiter.
                if (c == '"' && i > 0 && s[i - 1] == 'R') {
                    size_t open = s.find('(', i);
                    std::string close = ")" + s.substr(i + 1, open - i - 1) + "\"";
                    size_t end = s.find(close, open);
                    for (size_t k = i; k < end && k < s.size(); ++k)
                        line += s[k] == '\n';
                    i = end == std::string::npos ? s.size() : end + close.size();
                    continue;
                }
                ++i;
                while (i < s.size() && s[i] != c) {
                    if (s[i] == '\\')
                        ++i;
                    ++i;
                }
                ++i;
                continue;
            }
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
                size_t start = i;
                while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_'))
                    ++i;
                out.push_back({s.substr(start, i - start), line});
                continue;
            }
            out.push_back({std::string(1, c), line});
            ++i;
        }
        return out;
    }

    static bool isIdentifier(const std::string& t) {
        return !t.empty() && (std::isalpha(static_cast<unsigned char>(t[0])) || t[0] == '_');
    }

    // Reads a type at `i`: `std::function<...>` or a possibly qualified name; answers its last name (the
    // empty string when there is none) and moves `i` past it.
    static std::string readType(const std::vector<Token>& t, size_t& i, bool& isFunction,
                                std::vector<std::string>& qualifiers) {
        isFunction = false;
        qualifiers.clear();
        if (i + 3 < t.size() && t[i].text == "std" && t[i + 1].text == ":" && t[i + 2].text == ":" &&
            t[i + 3].text == "function") {
            i += 4;
            if (i >= t.size() || t[i].text != "<")
                return {};
            int depth = 0;
            for (; i < t.size(); ++i) {
                if (t[i].text == "<")
                    ++depth;
                else if (t[i].text == ">" && --depth == 0) {
                    ++i;
                    break;
                } else if (t[i].text == ";" || t[i].text == "{")
                    return {};
            }
            isFunction = true;
            return "function";
        }
        std::string last;
        while (i < t.size() && isIdentifier(t[i].text)) {
            last = t[i].text;
            ++i;
            if (i + 1 < t.size() && t[i].text == ":" && t[i + 1].text == ":") {
                qualifiers.push_back(last);
                i += 2;
                continue;
            }
            break;
        }
        return last;
    }

    // The names of the classes and namespaces around, one per component ("Animation::Shared" gives two).
    static std::vector<std::string> ownPath(const std::vector<Scope>& scopes) {
        std::vector<std::string> own;
        for (const Scope& s : scopes) {
            if (s.kind == Scope::Other || s.name.empty())
                continue;
            for (size_t from = 0;;) {
                const size_t to = s.name.find("::", from);
                own.push_back(s.name.substr(from, to == std::string::npos ? std::string::npos : to - from));
                if (to == std::string::npos)
                    break;
                from = to + 2;
            }
        }
        return own;
    }

    bool aliasVisible(const std::vector<Scope>& scopes, const std::vector<std::string>& qualifiers,
                      const std::string& name) const {
        for (const auto& [path, alias] : aliases_) {
            if (alias != name)
                continue;
            if (!qualifiers.empty()) {
                // A qualified use names the alias's owner: its path ends with the qualifiers.
                if (path.size() >= qualifiers.size() &&
                    std::equal(qualifiers.rbegin(), qualifiers.rend(), path.rbegin()))
                    return true;
                continue;
            }
            // An unqualified use sees the aliases of its own scope and of every scope around it.
            const std::vector<std::string> own = ownPath(scopes);
            if (path.size() <= own.size() && std::equal(path.begin(), path.end(), own.begin()))
                return true;
        }
        return false;
    }

    // The comments of the declaration's line and of the lines of its group above it (up to a blank line or a
    // brace), so that one comment serves a group of hooks.
    std::string commentOf(const std::filesystem::path& path, int line) const {
        const std::vector<std::string>& text = lines_.at(path);
        std::string out;
        auto commentPart = [](const std::string& l) {
            size_t at = l.find("//");
            return at == std::string::npos ? std::string() : l.substr(at + 2);
        };
        if (line >= 1 && size_t(line) <= text.size())
            out = commentPart(text[size_t(line - 1)]);
        for (int l = line - 1; l >= 1; --l) {
            const std::string& above = text[size_t(l - 1)];
            size_t first = above.find_first_not_of(" \t");
            if (first == std::string::npos)
                break;
            const bool comment = above.compare(first, 2, "//") == 0;
            if (!comment && (above.find('{') != std::string::npos || above.find('}') != std::string::npos))
                break;
            out = commentPart(above) + " " + out;
        }
        return out;
    }

    void walk(const std::filesystem::path& path, const std::filesystem::path& root, const std::vector<Token>& t,
              bool aliasesOnly) {
        std::vector<Scope> scopes;
        size_t start = 0; // the first token of the statement under way
        auto owner = [&] {
            std::string name;
            for (const Scope& s : scopes) {
                if (s.kind == Scope::Other || s.name.empty() || (s.kind == Scope::Namespace && s.name == "kx1"))
                    continue;
                name += (name.empty() ? "" : "::") + s.name;
            }
            return name.empty() ? path.stem().string() : name;
        };
        auto inDeclarationScope = [&] { return scopes.empty() || scopes.back().kind != Scope::Other; };
        // A declaration of hooks from `start`: qualifiers, a type, then names up to ";", "=" or "{".
        auto declaration = [&](size_t end) {
            size_t i = start;
            while (i < end && (t[i].text == "static" || t[i].text == "inline" || t[i].text == "extern" ||
                               t[i].text == "mutable" || t[i].text == "const"))
                ++i;
            if (i < end && t[i].text == "using") {
                if (aliasesOnly && i + 2 < end && isIdentifier(t[i + 1].text) && t[i + 2].text == "=") {
                    size_t j = i + 3;
                    bool fn = false;
                    std::vector<std::string> q;
                    readType(t, j, fn, q);
                    if (fn)
                        aliases_.emplace_back(ownPath(scopes), t[i + 1].text);
                }
                return;
            }
            if (aliasesOnly)
                return;
            bool fn = false;
            std::vector<std::string> q;
            std::string type = readType(t, i, fn, q);
            if (type.empty() || (!fn && !aliasVisible(scopes, q, type)))
                return;
            while (i < end) {
                if (!isIdentifier(t[i].text))
                    return; // a reference, a pointer or something else
                const std::string name = t[i].text;
                const int line = t[i].line;
                ++i;
                const std::string next = i < t.size() ? t[i].text : ";";
                if (next == "(")
                    return; // a function
                if (next != ";" && next != "," && next != "=" && next != "{")
                    return;
                // The comment of the class that holds the hook speaks for all of its hooks too.
                std::string comment = commentOf(path, line);
                if (!scopes.empty() && scopes.back().kind == Scope::Class)
                    comment += " " + commentOf(path, scopes.back().line);
                hooks.push_back({owner() + "." + name, std::filesystem::relative(path, root).string(), line, comment});
                if (next != ",")
                    return;
                ++i;
            }
        };
        for (size_t i = 0; i < t.size(); ++i) {
            const std::string& x = t[i].text;
            if (x == ";") {
                if (inDeclarationScope())
                    declaration(i);
                start = i + 1;
            } else if (x == "{") {
                Scope scope;
                bool named = false;
                for (size_t k = start; k < i; ++k) {
                    const std::string& w = t[k].text;
                    if (w == "(" || w == "=")
                        break;
                    if (w == "template" && k + 1 < i && t[k + 1].text == "<") {
                        for (int depth = 0; ++k < i;) {
                            if (t[k].text == "<")
                                ++depth;
                            else if (t[k].text == ">" && --depth == 0)
                                break;
                        }
                        continue;
                    }
                    if (w == "namespace") {
                        scope.kind = Scope::Namespace;
                        scope.name = k + 1 < i && isIdentifier(t[k + 1].text) ? t[k + 1].text : "";
                        named = true;
                        break;
                    }
                    if (w == "enum")
                        break;
                    if ((w == "class" || w == "struct" || w == "union") && k + 1 < i && isIdentifier(t[k + 1].text)) {
                        scope.kind = Scope::Class;
                        scope.name = t[k + 1].text;
                        scope.line = t[k].line;
                        // A class defined outside its owner: "struct Animation::Shared {".
                        for (size_t q = k + 2;
                             q + 2 < i && t[q].text == ":" && t[q + 1].text == ":" && isIdentifier(t[q + 2].text);
                             q += 3)
                            scope.name += "::" + t[q + 2].text;
                        named = true;
                        break;
                    }
                }
                // A braced initialiser of a declaration ends it as a ";" would.
                if (!named && inDeclarationScope())
                    declaration(i);
                scopes.push_back(scope);
                start = i + 1;
            } else if (x == "}") {
                if (!scopes.empty())
                    scopes.pop_back();
                start = i + 1;
            } else if (x == ":" && i > start && i == start + 1 &&
                       (t[start].text == "public" || t[start].text == "private" || t[start].text == "protected")) {
                start = i + 1;
            }
        }
    }

    std::map<std::filesystem::path, std::vector<std::string>> lines_;
    std::vector<std::pair<std::vector<std::string>, std::string>> aliases_; // (owner path, alias name)
};

} // namespace testkit

} // namespace kx1
