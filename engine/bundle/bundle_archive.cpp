/*
 * Opens a zip bundle from a file or from memory, judges the whole of it before handing it out, and
 * then serves entries by name. Both ways of opening end in the same check, which walks the entries
 * once, refuses the bundle at the first bad one and fills two parallel lists, names and zip
 * indices. Reading looks a name up in those lists and unpacks that entry afresh. Failures come
 * back as null or an empty optional, with the reason in the error string.
 */
#include <zip.h>

#include <string>
#include <system_error>

#include "engine/bundle/bundle.h"

namespace engine {

struct BundleArchive::Zip {
    std::string bytes;  // the archive itself when opened from memory
    zip_t* archive = nullptr;
    // The body runs before the members are destroyed, so libzip lets go of the archive while the
    // bytes it reads from still exist. Nothing is written back.
    ~Zip() {
        if (archive) zip_discard(archive);
    }
};

// Checks the name segment by segment and then byte by byte. "a/b" and the folder "a/" pass; "/a",
// "a//b", "a/../b" and "c:x" do not.
bool isSafeBundleEntryName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view segment = name.substr(start, end - start);
        // Only a folder entry's trailing slash may leave an empty segment.
        if (segment.empty() && end != name.size()) return false;
        if (segment == "." || segment == "..") return false;
        start = end + 1;
    }
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '\\' || c == ':') return false;
    return true;
}

namespace {

std::string zipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // The text belongs to the error, so it is copied before zip_error_fini releases it.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

bool isFolderEntry(std::string_view name) {
    return !name.empty() && name.back() == '/';
}

}  // namespace

BundleArchive::BundleArchive(std::unique_ptr<Zip> zip) : m_zip(std::move(zip)) {}
BundleArchive::~BundleArchive() = default;

std::unique_ptr<BundleArchive> BundleArchive::openFile(const std::filesystem::path& file, std::string& error,
                                                       const BundleLimits& limits) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = file.string() + ": not a file";
        return nullptr;
    }
    // On failure file_size returns the largest uintmax_t, so a size that cannot be read is refused
    // here too.
    if (std::filesystem::file_size(file, ec) > limits.maxArchiveBytes) {
        error = file.string() + ": larger than " + std::to_string(limits.maxArchiveBytes) + " bytes";
        return nullptr;
    }
    auto zip = std::make_unique<Zip>();
    int code = 0;
    zip->archive = zip_open(file.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!zip->archive) {
        error = file.string() + ": not a readable zip archive (" + zipErrorText(code) + ")";
        return nullptr;
    }
    auto archive = check(std::move(zip), error, limits);
    if (!archive) error = file.string() + ": " + error;
    return archive;
}

std::unique_ptr<BundleArchive> BundleArchive::openBytes(std::string bytes, std::string& error,
                                                        const BundleLimits& limits) {
    if (bytes.empty()) {
        // libzip would take no bytes for an empty archive; a download of nothing is no bundle.
        error = "not a readable zip archive (no bytes)";
        return nullptr;
    }
    if (bytes.size() > limits.maxArchiveBytes) {
        error = "larger than " + std::to_string(limits.maxArchiveBytes) + " bytes";
        return nullptr;
    }
    auto zip = std::make_unique<Zip>();
    zip->bytes = std::move(bytes);
    zip_error_t sourceError;
    zip_error_init(&sourceError);
    // The 0 leaves the buffer with us: libzip reads straight from zip->bytes, which must stay
    // unchanged as long as the archive is open. Handing the unique_ptr on does not move the
    // string.
    zip_source_t* source = zip_source_buffer_create(zip->bytes.data(), zip->bytes.size(), 0, &sourceError);
    if (source) zip->archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &sourceError);
    if (!zip->archive) {
        error = std::string("not a readable zip archive (") + zip_error_strerror(&sourceError) + ")";
        // A successful open takes over the source; after a failed one it is still ours to free.
        if (source) zip_source_free(source);
        zip_error_fini(&sourceError);
        return nullptr;
    }
    zip_error_fini(&sourceError);
    return check(std::move(zip), error, limits);
}

std::unique_ptr<BundleArchive> BundleArchive::check(std::unique_ptr<Zip> zip, std::string& error,
                                                    const BundleLimits& limits) {
    const zip_int64_t count = zip_get_num_entries(zip->archive, 0);
    if (count < 0 || count > limits.maxEntries) {
        error = "more than " + std::to_string(limits.maxEntries) + " entries";
        return nullptr;
    }
    std::unique_ptr<BundleArchive> archive(new BundleArchive(std::move(zip)));
    zip_t* za = archive->m_zip->archive;
    size_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE)) {
            error = "entry " + std::to_string(i) + " cannot be read";
            return nullptr;
        }
        const std::string name = stat.name;
        if (!isSafeBundleEntryName(name)) {
            error = "entry \"" + name + "\" names a place outside the bundle";
            return nullptr;
        }
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
            error = "entry \"" + name + "\" is encrypted";
            return nullptr;
        }
        // Folder entries had to pass the name and encryption tests, but they add no size and are
        // not listed. With "a/" at index 0 and "a/x" at 1, position 0 of the lists holds "a/x" and
        // 1.
        if (isFolderEntry(name)) continue;
        // The total never passes its limit, as a size is added only after this test. With limits
        // of 10 per entry and 15 in all, two entries of 8 fail at the second: 8 + 8 = 16.
        if (stat.size > limits.maxEntryBytes || total + stat.size > limits.maxTotalBytes) {
            error = "entry \"" + name + "\" makes the bundle larger than its limits";
            return nullptr;
        }
        total += stat.size;
        // Keeps names unique, so read can stop at the first match.
        if (archive->contains(name)) {
            error = "entry \"" + name + "\" stands twice";
            return nullptr;
        }
        archive->m_entries.push_back(name);
        archive->m_indices.push_back(i);
    }
    return archive;
}

bool BundleArchive::contains(std::string_view name) const {
    for (const std::string& entry : m_entries)
        if (entry == name) return true;
    return false;
}

std::optional<std::string> BundleArchive::read(std::string_view name, std::string& error) const {
    for (size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i] != name) continue;
        zip_stat_t stat;
        zip_stat_init(&stat);
        const auto index = static_cast<zip_uint64_t>(m_indices[i]);
        zip_file_t* file = zip_stat_index(m_zip->archive, index, 0, &stat) == 0
                               ? zip_fopen_index(m_zip->archive, index, 0)
                               : nullptr;
        if (!file) {
            error = std::string(name) + ": cannot be opened in the bundle";
            return std::nullopt;
        }
        std::string bytes(stat.size, '\0');
        const zip_int64_t got = zip_fread(file, bytes.data(), stat.size);
        // One more read reaches the end, where the checksum is compared.
        char extra;
        const zip_int64_t more = zip_fread(file, &extra, 1);
        zip_fclose(file);
        // more is 1 when the data runs past its stated size and -1 when the checksum does not
        // match. An empty entry passes with 0 and 0.
        if (got != static_cast<zip_int64_t>(stat.size) || more != 0) {
            error = std::string(name) + ": damaged in the bundle";
            return std::nullopt;
        }
        return bytes;
    }
    error = std::string(name) + ": not in the bundle";
    return std::nullopt;
}

}  // namespace engine
