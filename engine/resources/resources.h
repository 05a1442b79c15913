// Resources: content files by resource path ("prefabs/Shelf", "texts/credits.txt"), found
// under search roots, loaded once per process by a loader registered for their C++ type,
// and shared read-only. Other modules register loaders for their own kinds (sprites, clips).
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/resources/asset.h"

namespace engine {

// Where a resource was found, handed to its loader.
struct ResourceFile {
    std::string resourcePath;  // as asked for
    std::string filePath;      // on disk
    std::string displayName;   // for messages: relative to the source tree when inside it
};

template <class T>
using ResourceLoader = std::function<std::shared_ptr<const T>(const ResourceFile&, std::string& error)>;

class Resources {
  public:
    // Search roots, first match wins. Defaults: the source assets folder, then generated assets.
    static void setRoots(std::vector<std::string> roots);
    static std::vector<std::string> roots();
    static void resetRoots();

    // The file for a resource path, trying it as written, then with the `preferred` extensions,
    // then with the known ones (.scene, .prefab, .asset, .json, .txt). Paths that are absolute or
    // climb with ".." are refused.
    static std::optional<std::string> findFile(std::string_view resourcePath, std::string& error,
                                               const std::vector<std::string>& preferred = {});
    static std::string displayName(const std::string& filePath);
    // A content file's text. Devices, pipes and files over kMaxFileBytes are refused with one
    // line naming `shownAs`, so a stray path can neither hang the game nor fill its memory.
    static constexpr size_t kMaxFileBytes = 64u << 20;
    static std::optional<std::string> readText(const std::string& filePath, const std::string& shownAs,
                                               std::string& error);

    // `extensions` are tried first when a path has none, so "shop" finds shop.asset for a data
    // asset even beside shop.scene.
    template <class T>
    static void registerLoader(ResourceLoader<T> loader, std::vector<std::string> extensions = {}) {
        registerErased(
            std::type_index(typeid(T)),
            [loader = std::move(loader)](const ResourceFile& file, std::string& error) {
                return std::shared_ptr<const void>(loader(file, error));
            },
            std::move(extensions));
    }

    // For resources named by a path that is not one file (sprites: "atlas/sprite").
    template <class T>
    static void registerLoaderByPath(
        std::function<std::shared_ptr<const T>(std::string_view path, std::string& error)> loader) {
        registerErasedByPath(std::type_index(typeid(T)),
                             [loader = std::move(loader)](std::string_view path, std::string& error) {
                                 return std::shared_ptr<const void>(loader(path, error));
                             });
    }

    // The resource path a loaded resource was asked for by; empty when it was not loaded here.
    static std::string pathOf(const void* resource);

    // The resource, from the cache or loaded now; null with `error` set on failure.
    template <class T>
    static std::shared_ptr<const T> tryLoad(std::string_view resourcePath, std::string& error) {
        return std::static_pointer_cast<const T>(loadErased(std::type_index(typeid(T)), resourcePath, error));
    }
    // As tryLoad, logging the error.
    template <class T>
    static std::shared_ptr<const T> load(std::string_view resourcePath) {
        std::string error;
        auto loaded = tryLoad<T>(resourcePath, error);
        if (!loaded) logError(error);
        return loaded;
    }

    // Forgets every loaded resource (holders keep theirs).
    static void clearCache();

  private:
    using ErasedLoader = std::function<std::shared_ptr<const void>(const ResourceFile&, std::string&)>;
    using PathLoader = std::function<std::shared_ptr<const void>(std::string_view, std::string&)>;
    static void registerErased(std::type_index type, ErasedLoader loader,
                               std::vector<std::string> extensions);
    static void registerErasedByPath(std::type_index type, PathLoader loader);
    static std::shared_ptr<const void> loadErased(std::type_index type, std::string_view path,
                                                  std::string& error);
    static void logError(const std::string& error);
};

}  // namespace engine
