/*
 * Turns a resource path and a C++ type into one shared, read-only object. A load looks up the
 * loader registered for the type, resolves the path to a file under the search roots unless the
 * loader works by path, then tries the cache and runs the loader on a miss. Loaders, roots and
 * cache sit in one process-wide State behind a single mutex. That mutex is not recursive, so code
 * holding it must not call back into a method that locks it. A loader has to be registered before
 * the first load of its type.
 */
#include "engine/resources/resources.h"

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/log/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Tried in this order after the loader's own extensions, so a bare "shop" finds shop.scene before
// shop.asset unless the loader prefers .asset.
constexpr const char* kExtensions[] = {".scene", ".prefab", ".asset", ".json", ".txt"};

struct State {
    std::mutex mutex;
    std::vector<std::string> roots;
    struct Loader {
        std::function<std::shared_ptr<const void>(const ResourceFile&, std::string&)> load;
        std::vector<std::string> extensions;
        // Loads by the resource path itself, for resources that are not one file each (sprites).
        std::function<std::shared_ptr<const void>(std::string_view, std::string&)> loadByPath;
    };
    struct Cached {
        std::shared_ptr<const void> resource;
        std::string resourcePath;
    };
    std::map<std::type_index, Loader> loaders;
    // The type is part of the key because one file can be loaded as different types. The stored
    // pointers are type-erased, and tryLoad casts them back by that same type.
    std::map<std::pair<std::type_index, std::string>, Cached> cache;
};

std::vector<std::string> defaultRoots() {
    return {SUNNY_SOURCE_DIR "/assets", SUNNY_GENERATED_DIR};
}

// Built on the first call, so loaders registered from static initializers find it ready in
// whatever order those run.
State& state() {
    static State s{{}, defaultRoots(), {}, {}};
    return s;
}

bool isRegularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Compares whole path components: "a/../b" is refused although it would stay inside, while "a..b"
// passes.
bool climbsOut(std::string_view path) {
    fs::path p{std::string(path)};
    if (p.is_absolute() || p.has_root_name()) return true;
    for (const auto& part : p)
        if (part == "..") return true;
    return false;
}

// The built-in loader for text files.
const bool kTextLoader = [] {
    Resources::registerLoader<std::string>(
        [](const ResourceFile& file, std::string& error) {
            auto text = Resources::readText(file.filePath, file.displayName, error);
            return text ? std::make_shared<const std::string>(std::move(*text)) : nullptr;
        },
        {".txt", ".json"});
    return true;
}();

}  // namespace

void Resources::setRoots(std::vector<std::string> roots) {
    std::lock_guard lock(state().mutex);
    state().roots = std::move(roots);
    // By-path entries are keyed by the bare resource path, so without this they would go on
    // answering with content found under the old roots.
    state().cache.clear();
}

std::vector<std::string> Resources::roots() {
    std::lock_guard lock(state().mutex);
    return state().roots;
}

void Resources::resetRoots() {
    setRoots(defaultRoots());
}

std::optional<std::string> Resources::findFile(std::string_view resourcePath, std::string& error,
                                               const std::vector<std::string>& preferred) {
    if (resourcePath.empty() || climbsOut(resourcePath)) {
        error =
            "resource path \"" + std::string(resourcePath) + "\" must be relative and stay inside the assets";
        return std::nullopt;
    }
    // roots() returns a copy, so the disk is probed without the lock. Root order outranks an exact
    // name: credits.txt in the first root answers "credits" before a file called just "credits" in
    // the second.
    for (const std::string& root : roots()) {
        fs::path base = fs::path(root) / std::string(resourcePath);
        if (isRegularFile(base)) return base.string();
        auto withExtension = [&](std::string_view ext) {
            fs::path p = base;
            // Appends rather than replaces: "a.b" is tried as "a.b.scene".
            p += ext;
            return isRegularFile(p) ? std::optional<std::string>(p.string()) : std::nullopt;
        };
        for (const std::string& ext : preferred)
            if (auto found = withExtension(ext)) return found;
        for (const char* ext : kExtensions)
            if (auto found = withExtension(ext)) return found;
    }
    error = "missing resource \"" + std::string(resourcePath) + "\"";
    return std::nullopt;
}

std::string Resources::displayName(const std::string& filePath) {
    std::string_view source = SUNNY_SOURCE_DIR "/";
    if (filePath.compare(0, source.size(), source) == 0) return filePath.substr(source.size());
    return filePath;
}

std::optional<std::string> Resources::readText(const std::string& filePath, const std::string& shownAs,
                                               std::string& error) {
    // Looked at before opening: opening a pipe would wait for a writer.
    std::error_code ec;
    fs::file_status status = fs::status(filePath, ec);
    if (ec || !fs::exists(status)) {
        error = shownAs + ": cannot be read";
        return std::nullopt;
    }
    if (!fs::is_regular_file(status)) {
        error = shownAs + ": not a regular file";
        return std::nullopt;
    }
    std::string tooLarge = shownAs + ": larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
    // On failure file_size returns the largest possible value and sets ec. The !ec test keeps that
    // from being reported as a size problem and leaves the case to the open below.
    if (fs::file_size(filePath, ec) > kMaxFileBytes && !ec) {
        error = tooLarge;
        return std::nullopt;
    }
    std::ifstream in(filePath, std::ios::binary);
    if (!in) {
        error = shownAs + ": cannot be read";
        return std::nullopt;
    }
    // The limit holds while reading too, for a file that grows after the look.
    std::string text;
    char chunk[1 << 16];
    // A short last chunk fails the stream but still leaves its bytes in gcount. A file of 70000
    // bytes arrives as 65536 and then 4464, and the next read yields nothing and ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxFileBytes) {
            error = tooLarge;
            return std::nullopt;
        }
    }
    // End of file stops the loop too, so bad() is what tells a real read error from a normal end.
    if (in.bad()) {
        error = shownAs + ": cannot be read";
        return std::nullopt;
    }
    return text;
}

void Resources::registerErased(std::type_index type, ErasedLoader loader,
                               std::vector<std::string> extensions) {
    std::lock_guard lock(state().mutex);
    // Replaces an earlier loader of the type, a by-path one included, since the third slot is
    // reset to empty.
    state().loaders[type] = {std::move(loader), std::move(extensions), {}};
}

void Resources::registerErasedByPath(std::type_index type, PathLoader loader) {
    std::lock_guard lock(state().mutex);
    state().loaders[type] = {{}, {}, std::move(loader)};
}

std::string Resources::pathOf(const void* resource) {
    if (!resource) return {};
    std::lock_guard lock(state().mutex);
    // Compares addresses across the whole cache, so the cost grows with what is loaded. The answer
    // is the spelling used by the load that filled the entry: if "shop" and later "shop.asset"
    // reach one file, it is "shop".
    for (const auto& [key, cached] : state().cache)
        if (cached.resource.get() == resource) return cached.resourcePath;
    return {};
}

std::shared_ptr<const void> Resources::loadErased(std::type_index type, std::string_view path,
                                                  std::string& error) {
    State::Loader loader;
    {
        std::lock_guard lock(state().mutex);
        auto found = state().loaders.find(type);
        if (found == state().loaders.end()) {
            error = "no loader for the kind of resource \"" + std::string(path) + "\"";
            return nullptr;
        }
        // Copied so that it can run after the lock is released, even if the type is registered
        // again meanwhile.
        loader = found->second;
    }
    // File loaders get this check from findFile, which by-path loaders skip.
    if (loader.loadByPath && (path.empty() || climbsOut(path))) {
        error = "resource path \"" + std::string(path) + "\" must be relative and stay inside the assets";
        return nullptr;
    }
    std::optional<std::string> file;
    if (!loader.loadByPath && !(file = findFile(path, error, loader.extensions))) return nullptr;
    // Keyed by the file found, so two spellings that reach the same file share one entry.
    std::pair key{type, file ? *file : std::string(path)};
    {
        std::lock_guard lock(state().mutex);
        if (auto hit = state().cache.find(key); hit != state().cache.end()) return hit->second.resource;
    }
    // Loaders may load other resources, so the lock is not held while one runs.
    std::shared_ptr<const void> loaded =
        loader.loadByPath ? loader.loadByPath(path, error)
                          : loader.load({std::string(path), *file, displayName(*file)}, error);
    if (!loaded) return nullptr;  // failures are not cached: a fixed file loads next time
    std::lock_guard lock(state().mutex);
    // If another thread loaded the same key in the meantime, emplace keeps that entry and this
    // copy is dropped, so both callers share one object.
    return state().cache.emplace(key, State::Cached{loaded, std::string(path)}).first->second.resource;
}

void Resources::logError(const std::string& error) {
    log::error(error);
}

void Resources::clearCache() {
    std::lock_guard lock(state().mutex);
    state().cache.clear();
}

}  // namespace engine
