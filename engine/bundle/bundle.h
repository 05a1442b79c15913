// Bundles: zip archives of content that is not built into the game, fetched from the web and
// kept in a cache under the data folder by URL and version. Nothing from outside is trusted:
// an archive is checked whole (entry names relative and inside it, sizes and counts capped)
// before it is cached or read, and a new version replaces the old one atomically, so a crash or
// a bad download never loses the bundle already there.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/service.h"

namespace engine {

class Runtime;
class WebService;
class WebRequest;

struct BundleLimits {
    size_t maxArchiveBytes = 32u << 20;
    size_t maxEntryBytes = 8u << 20;
    size_t maxTotalBytes = 64u << 20;
    int maxEntries = 1024;
};

// Whether a name may stand in a bundle: relative, "/"-separated, no "." or ".." segment, no
// backslash, colon or control character.
bool isSafeBundleEntryName(std::string_view name);

class BundleArchive {
  public:
    ~BundleArchive();
    BundleArchive(const BundleArchive&) = delete;
    BundleArchive& operator=(const BundleArchive&) = delete;

    // Null with `error` set when the archive is damaged or breaks a limit or a name rule.
    static std::unique_ptr<BundleArchive> openFile(const std::filesystem::path& file, std::string& error,
                                                   const BundleLimits& limits = {});
    static std::unique_ptr<BundleArchive> openBytes(std::string bytes, std::string& error,
                                                    const BundleLimits& limits = {});

    // File entries (folders left out), in archive order.
    const std::vector<std::string>& entries() const { return m_entries; }
    bool contains(std::string_view name) const;
    // The entry's bytes, or nothing with `error` set (missing, damaged).
    std::optional<std::string> read(std::string_view name, std::string& error) const;

  private:
    struct Zip;
    explicit BundleArchive(std::unique_ptr<Zip> zip);
    static std::unique_ptr<BundleArchive> check(std::unique_ptr<Zip> zip, std::string& error,
                                                const BundleLimits& limits);
    std::unique_ptr<Zip> m_zip;
    std::vector<std::string> m_entries;
    std::vector<long long> m_indices;
};

// A bundle asked of the cache: done once it was found there, or downloaded, checked and stored.
class BundleRequest {
  public:
    bool isDone() const { return m_done; }
    const std::string& error() const { return m_error; }  // empty on success
    const BundleArchive* bundle() const { return m_bundle.get(); }
    bool downloaded() const { return m_downloaded; }

  private:
    friend class BundleCache;
    std::string m_url;
    int m_version = 0;
    std::shared_ptr<const WebRequest> m_download;
    std::unique_ptr<BundleArchive> m_bundle;
    std::string m_error;
    bool m_done = false;
    bool m_downloaded = false;
};

class BundleCache : public Service {
  public:
    explicit BundleCache(Runtime& runtime);
    ~BundleCache() override;

    // The cache's folder (by default "bundles" in the data folder's cache).
    void setFolder(std::filesystem::path folder);
    const std::filesystem::path& folder() const { return m_folder; }
    void setLimits(const BundleLimits& limits) { m_limits = limits; }
    // Whether the folder exists or could be made.
    bool isReady();
    bool isCached(const std::string& url, int version) const;

    // The bundle of that URL and version from the cache, or else downloaded into it (replacing
    // an older version of the same URL once the new one is whole).
    std::shared_ptr<const BundleRequest> loadFromCacheOrDownload(const std::string& url, int version);

    void onStage(FrameStage stage) override;

  private:
    std::filesystem::path entryFolder(const std::string& url) const;
    std::filesystem::path archivePath(const std::string& url, int version) const;
    void takeDownload(BundleRequest& request);
    bool store(const std::string& url, int version, const std::string& bytes, std::string& error);

    Runtime& m_runtime;
    WebService& m_web;
    std::filesystem::path m_folder;
    BundleLimits m_limits;
    std::vector<std::shared_ptr<BundleRequest>> m_pending;
};

}  // namespace engine
