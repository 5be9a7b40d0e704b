#pragma once
// The default notification centre: observers register a callback for a notification name (and optionally a
// posting object); a post calls every matching observer synchronously, in the order they were added.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace iOS {

// userInfo is untyped: the poster and its observers agree on what it points at (a dictionary, a token, ...).
// Both pointers live only for the duration of the post.
struct Notification {
    std::string name;
    void* object = nullptr;
    const void* userInfo = nullptr;
};

class NotificationCenter {
public:
    using Callback = std::function<void(const Notification&)>;

    static NotificationCenter& Default();

    // observer identifies the registration for RemoveObserver; object null matches every poster.
    // The same observer may register several times for one name; each registration is called.
    void AddObserver(const void* observer, const std::string& name, Callback callback, const void* object = nullptr);
    // Removes every registration of observer for name (all names when name is empty), for any object when
    // object is null. Removing inside a post stops later deliveries of that post to the removed observers.
    void RemoveObserver(const void* observer, const std::string& name = std::string(), const void* object = nullptr);
    void Post(const std::string& name, void* object = nullptr, const void* userInfo = nullptr);

    size_t ObserverCount() const { return m_Observers.size(); }
    void RemoveAllObservers();

private:
    struct Registration {
        uint64_t id;
        const void* observer;
        std::string name;
        const void* object;
        Callback callback;
    };
    std::vector<Registration> m_Observers;
    uint64_t m_NextId = 1;
};

}  // namespace iOS
