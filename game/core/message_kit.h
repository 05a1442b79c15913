#pragma once

#include <cstring>
#include <functional>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace NimbalooKit {

// A callback bound to a method of an object. Two are equal when they name the same
// method on the same object, so registering twice is caught.
template <class... Args>
class BoundCallback {
  public:
    template <class T>
    BoundCallback(T* target, void (T::*method)(Args...))
        : m_target(target),
          m_type(&typeid(T)),
          m_call([target, method](Args... a) { (target->*method)(a...); }) {
        static_assert(sizeof(method) <= sizeof(m_method));
        std::memcpy(m_method, &method, sizeof(method));
    }
    void operator()(Args... args) const { m_call(args...); }
    bool operator==(const BoundCallback& o) const {
        return m_target == o.m_target && *m_type == *o.m_type &&
               std::memcmp(m_method, o.m_method, sizeof(m_method)) == 0;
    }

  private:
    const void* m_target;
    const std::type_info* m_type;
    unsigned char m_method[16] = {};
    std::function<void(Args...)> m_call;
};

// A process-wide bus from an int message type to an ordered list of callbacks.
// Each argument signature has its own table.
template <class... Args>
class MessageKit {
  public:
    using Callback = BoundCallback<Args...>;

    static void AddObserver(int messageType, Callback handler) {
        auto& list = table()[messageType];
        for (const Callback& c : list)
            if (c == handler) return;
        list.push_back(std::move(handler));
    }
    template <class T>
    static void AddObserver(int messageType, T* target, void (T::*method)(Args...)) {
        AddObserver(messageType, Callback(target, method));
    }

    static void RemoveObserver(int messageType, const Callback& handler) {
        auto it = table().find(messageType);
        if (it == table().end()) return;
        auto& list = it->second;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == handler) {
                list.erase(list.begin() + i);
                return;
            }
    }
    template <class T>
    static void RemoveObserver(int messageType, T* target, void (T::*method)(Args...)) {
        RemoveObserver(messageType, Callback(target, method));
    }

    // Newest observer first. Walking down lets a callback remove itself, or add one that this
    // post does not call, without disturbing the rest.
    static void Post(int messageType, Args... args) {
        auto it = table().find(messageType);
        if (it == table().end()) return;
        for (size_t i = it->second.size(); i-- > 0;) {
            auto& list = table()[messageType];
            if (i >= list.size()) continue;
            Callback call = list[i];
            call(args...);
        }
    }

    static void ClearMessageTable(int messageType) { table().erase(messageType); }
    static void ClearMessageTable() { table().clear(); }
    static bool HasMessageType(int messageType) { return table().count(messageType) != 0; }

  private:
    static std::unordered_map<int, std::vector<Callback>>& table() {
        static std::unordered_map<int, std::vector<Callback>> observersList;
        return observersList;
    }
};

}  // namespace NimbalooKit
