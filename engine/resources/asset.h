#pragma once

#include <memory>
#include <string>

namespace engine {

// A scene-set reference to a resource: its path, and the resource loaded through Resources.
template <class T>
struct Asset {
    std::string path;
    std::shared_ptr<const T> value;

    const T* get() const { return value.get(); }
    const T* operator->() const { return value.get(); }
    const T& operator*() const { return *value; }
    explicit operator bool() const { return value != nullptr; }
};

}  // namespace engine
