/*
 * Hands out bundles by URL and version, from a folder on disk when a copy is there and over the
 * web otherwise. A request is either finished when it is returned or waits in the pending list,
 * which is looked through at the PlatformEvents stage. A finished download must open as an archive
 * and then be stored before its request gets the bundle. Each URL has a folder named by its hash,
 * with the URL in a file called url and the archive beside it, such as v3.zip.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/bundle/bundle.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/platform/data_folder.h"
#include "engine/web/web.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// A stable name for a URL's folder: the same on every run and every machine.
std::string urlKey(const std::string& url) {
    uint64_t hash = 1469598103934665603ull;
    // The product wraps at 64 bits, and reading the characters as unsigned gives the same key
    // whether or not char is signed.
    for (unsigned char c : url) hash = (hash ^ c) * 1099511628211ull;
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// write may take only part of the bytes, so it is called again from where it stopped.
bool writeWhole(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Temporary file, sync, rename: a reader sees the old file or the new one whole, never half.
bool writeFileAtomically(const fs::path& path, const std::string& bytes) {
    // Beside the target, since rename cannot move a file across file systems.
    const fs::path temporary = path.string() + ".part";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    // Synced before the rename, or a power cut could leave the final name on data that never
    // reached the disk. close runs whether or not the writing worked.
    const bool written = writeWhole(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return false;
    }
    // Helps the rename itself last through a power cut. The new file is already in place, so a
    // failure here still counts as success.
    const int folder = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

std::string readSmallFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

BundleCache::BundleCache(Runtime& runtime) : m_runtime(runtime), m_web(runtime.service<WebService>()) {
    m_runtime.subscribe(FrameStage::PlatformEvents, *this);
}

BundleCache::~BundleCache() {
    m_runtime.unsubscribe(*this);
}

void BundleCache::setFolder(fs::path folder) {
    m_folder = std::move(folder);
}

bool BundleCache::isReady() {
    if (m_folder.empty()) {
        const fs::path cache = cacheFolder();
        if (cache.empty()) return false;
        m_folder = cache / "bundles";
    }
    std::error_code ec;
    fs::create_directories(m_folder, ec);
    // create_directories returns false for a folder that already exists, so its result cannot
    // decide.
    return fs::is_directory(m_folder, ec);
}

fs::path BundleCache::entryFolder(const std::string& url) const {
    return m_folder / urlKey(url);
}

fs::path BundleCache::archivePath(const std::string& url, int version) const {
    return entryFolder(url) / ("v" + std::to_string(version) + ".zip");
}

bool BundleCache::isCached(const std::string& url, int version) const {
    std::error_code ec;
    // The url file must match as well: a folder that names another URL with the same hash counts
    // as a miss.
    return !m_folder.empty() && fs::is_regular_file(archivePath(url, version), ec) &&
           readSmallFile(entryFolder(url) / "url") == url;
}

std::shared_ptr<const BundleRequest> BundleCache::loadFromCacheOrDownload(const std::string& url,
                                                                          int version) {
    auto request = std::make_shared<BundleRequest>();
    request->m_url = url;
    request->m_version = version;
    if (version <= 0) {
        request->m_error = "bundle version " + std::to_string(version) + " is not a version";
        request->m_done = true;
        return request;
    }
    if (!isReady()) {
        request->m_error = "the bundle cache has no folder";
        request->m_done = true;
        return request;
    }
    if (isCached(url, version)) {
        std::string error;
        request->m_bundle = BundleArchive::openFile(archivePath(url, version), error, m_limits);
        if (request->m_bundle) {
            request->m_done = true;
            return request;
        }
        // A damaged copy is worth nothing: fetch it again.
        log::warning("Bundle cache: " + error + "; downloading it again");
        std::error_code ignored;
        fs::remove(archivePath(url, version), ignored);
    }
    WebLimits limits;
    limits.maxBytes = m_limits.maxArchiveBytes;
    request->m_download = m_web.get(url, limits);
    // The list shares ownership, so the download is still taken and stored if the caller drops the
    // request.
    m_pending.push_back(request);
    return request;
}

void BundleCache::onStage(FrameStage stage) {
    if (stage != FrameStage::PlatformEvents || m_pending.empty()) return;
    for (auto& request : m_pending)
        if (request->m_download->isDone()) takeDownload(*request);
    // Removed only after the loop, whose iterators an erase would invalidate.
    std::erase_if(m_pending, [](const auto& r) { return r->m_done; });
}

void BundleCache::takeDownload(BundleRequest& request) {
    const WebRequest& download = *request.m_download;
    request.m_done = true;
    if (!download.succeeded()) {
        request.m_error = request.m_url + ": " + download.error();
    } else {
        std::string error;
        // Opened before it is stored, so bytes that are no archive never reach the cache folder.
        auto archive = BundleArchive::openBytes(download.body(), error, m_limits);
        if (!archive) {
            request.m_error = request.m_url + ": " + error;
        } else if (!store(request.m_url, request.m_version, download.body(), error)) {
            request.m_error = request.m_url + ": " + error;
        } else {
            request.m_bundle = std::move(archive);
            request.m_downloaded = true;
        }
    }
    // Last, because download refers to the object released here.
    request.m_download.reset();
}

bool BundleCache::store(const std::string& url, int version, const std::string& bytes, std::string& error) {
    const fs::path folder = entryFolder(url);
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path target = archivePath(url, version);
    // The url file goes first: a stop between the two leaves a folder without this archive, which
    // isCached takes as a miss.
    if (!writeFileAtomically(folder / "url", url) || !writeFileAtomically(target, bytes)) {
        error = "cannot be stored in " + folder.string();
        return false;
    }
    // Older versions go only once the new one is whole.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const fs::path path = entry.path();
        // One archive per URL stays: every other .zip goes, whatever its number. A leftover
        // v3.zip.part has the extension .part and is not touched.
        if (path != target && path.extension() == ".zip") fs::remove(path, ec);
    }
    return true;
}

}  // namespace engine
