/*
 * Reads zips through libarchive and writes them out in two passes. checkAll walks the headers
 * first, and only when the whole archive passes does unpackZip open it again and write. The second
 * pass sends the entries through checkEntry once more with fresh counts, and copyData adds up the
 * bytes that really come out, since a declared size may be absent or wrong. listZipEntries only
 * collects names and doesn't check them with safeZipEntryName. Readers and writers are held by
 * unique_ptr, so early returns free them.
 */
#include "mods/UnpackZip.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <memory>

namespace kx1 {

namespace fs = std::filesystem;

namespace {

// Readers and writers share the type `archive` but have different free functions, hence two
// deleters and two pointer types.
struct ReaderFree {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct WriterFree {
    void operator()(archive* a) const { archive_write_free(a); }
};
using Reader = std::unique_ptr<archive, ReaderFree>;
using Writer = std::unique_ptr<archive, WriterFree>;

// Only the zip format is enabled, so other kinds of archive fail to open. Any failure gives an
// empty Reader, which callers must test for.
Reader openZip(const fs::path& zip) {
    Reader a(archive_read_new());
    if (!a || archive_read_support_format_zip(a.get()) != ARCHIVE_OK ||
        archive_read_open_filename(a.get(), zip.c_str(), 64 * 1024) != ARCHIVE_OK)
        return {};
    return a;
}

// False means either the end or an error, and only `end` tells them apart, so callers return it
// after their loop. A header with a warning still counts as read.
bool nextHeader(archive* a, archive_entry** entry, bool* end) {
    const int r = archive_read_next_header(a, entry);
    *end = r == ARCHIVE_EOF;
    return r == ARCHIVE_OK || r == ARCHIVE_WARN;
}

enum class EntryCheck { Fine, Refused, Unreadable };

// One entry's name, kind and declared size; the running count and total grow with it.
EntryCheck checkEntry(archive_entry* e, std::string& name, size_t& count, uint64_t& total) {
    const char* text = archive_entry_pathname(e);
    if (!text)
        return EntryCheck::Unreadable;
    // Set before the checks that can refuse the entry, so that checkAll can report the name. Only
    // Refused is reported by name; a broken cap gives Unreadable.
    name = text;
    if (++count > kZipMaxEntries)
        return EntryCheck::Unreadable;
    const mode_t type = archive_entry_filetype(e);
    if ((type != AE_IFREG && type != AE_IFDIR) || archive_entry_hardlink(e) || archive_entry_symlink(e) ||
        !safeZipEntryName(name))
        return EntryCheck::Refused;
    // An entry may come without a declared size. It passes here, and copyData applies the caps
    // while its data is written.
    if (archive_entry_size_is_set(e)) {
        const la_int64_t size = archive_entry_size(e);
        if (size < 0 || uint64_t(size) > kZipMaxEntryBytes)
            return EntryCheck::Unreadable;
        total += uint64_t(size);
        if (total > kZipMaxTotalBytes)
            return EntryCheck::Unreadable;
    }
    return EntryCheck::Fine;
}

// Every entry checked without writing anything.
bool checkAll(const fs::path& zip, std::string* refusedEntry) {
    Reader a = openZip(zip);
    if (!a)
        return false;
    archive_entry* e = nullptr;
    bool end = false;
    size_t count = 0;
    uint64_t total = 0;
    std::string name;
    while (nextHeader(a.get(), &e, &end)) {
        const EntryCheck check = checkEntry(e, name, count, total);
        if (check == EntryCheck::Refused && refusedEntry)
            *refusedEntry = name;
        if (check != EntryCheck::Fine || archive_read_data_skip(a.get()) != ARCHIVE_OK)
            return false;
    }
    return end;
}

bool copyData(archive* in, archive* out, uint64_t& total) {
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    uint64_t length = 0;
    int r;
    while ((r = archive_read_data_block(in, &block, &size, &offset)) == ARCHIVE_OK) {
        if (offset < 0)
            return false;
        // The length is the furthest end of any block, so gaps count towards the entry's cap,
        // while the total counts only bytes delivered. A block of 10 bytes at offset 100 makes the
        // length 110 and adds 10 to the total.
        length = std::max(length, uint64_t(offset) + size);
        total += size;
        if (length > kZipMaxEntryBytes || total > kZipMaxTotalBytes)
            return false;
        if (archive_write_data_block(out, block, size, offset) < ARCHIVE_WARN)
            return false;
    }
    return r == ARCHIVE_EOF;
}

} // namespace

bool safeZipEntryName(const std::string& name) {
    if (name.empty() || name.find('\0') != std::string::npos)
        return false;
    if (name[0] == '/' || name[0] == '\\')
        return false;
    const bool letter = (name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z');
    if (name.size() >= 2 && letter && name[1] == ':')
        return false;
    size_t start = 0;
    // Looks at one step between separators at a time. "a/../b" yields "a" and then "..", and is
    // refused; "a..b" passes, because only a step of exactly two dots counts.
    while (start <= name.size()) {
        size_t cut = name.find_first_of("/\\", start);
        if (cut == std::string::npos)
            cut = name.size();
        if (name.compare(start, cut - start, "..") == 0 && cut - start == 2)
            return false;
        start = cut + 1;
    }
    return true;
}

bool unpackZip(const fs::path& zip, const fs::path& folder, std::string* refusedEntry) {
    if (refusedEntry)
        refusedEntry->clear();
    if (!checkAll(zip, refusedEntry))
        return false;
    // The folder's real path: the writer refuses to write through links, and a ".." of the entries only.
    std::error_code ec;
    const fs::path base = fs::canonical(folder, ec);
    if (ec)
        return false;

    Reader in = openZip(zip);
    Writer out(archive_write_disk_new());
    if (!in || !out ||
        archive_write_disk_set_options(out.get(), ARCHIVE_EXTRACT_SECURE_SYMLINKS | ARCHIVE_EXTRACT_SECURE_NODOTDOT) !=
            ARCHIVE_OK)
        return false;
    archive_entry* e = nullptr;
    bool end = false;
    size_t count = 0;
    uint64_t declared = 0, total = 0;
    std::string name;
    while (nextHeader(in.get(), &e, &end)) {
        // Checked again: the file may have changed since the first pass.
        if (checkEntry(e, name, count, declared) != EntryCheck::Fine)
            return false;
        const bool isFolder = archive_entry_filetype(e) == AE_IFDIR;
        // checkEntry has to come first: with an absolute name, the path operator would drop `base`
        // altogether.
        archive_entry_set_pathname(e, (base / name).c_str());
        // The zip's own permissions are replaced, so no file comes out executable.
        archive_entry_set_perm(e, isFolder ? 0755 : 0644);
        if (archive_write_header(out.get(), e) < ARCHIVE_WARN)
            return false;
        if (!isFolder && !copyData(in.get(), out.get(), total))
            return false;
        if (archive_write_finish_entry(out.get()) < ARCHIVE_WARN)
            return false;
    }
    // Success needs the true end of the archive, not just a stopped loop, and a clean close, where
    // libarchive finishes work it has put off, such as folder attributes.
    return end && archive_write_close(out.get()) == ARCHIVE_OK;
}

bool listZipEntries(const fs::path& zip, std::vector<std::string>& names) {
    names.clear();
    Reader a = openZip(zip);
    if (!a)
        return false;
    archive_entry* e = nullptr;
    bool end = false;
    while (nextHeader(a.get(), &e, &end)) {
        const char* text = archive_entry_pathname(e);
        // On failure `names` keeps the entries read so far, so callers must go by the result.
        if (!text || names.size() >= kZipMaxEntries)
            return false;
        names.emplace_back(text);
        if (archive_read_data_skip(a.get()) != ARCHIVE_OK)
            return false;
    }
    return end;
}

} // namespace kx1
