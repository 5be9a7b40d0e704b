#include "Platform/iOS/NotificationCenter.h"

#include <algorithm>

namespace iOS {

NotificationCenter& NotificationCenter::Default()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::AddObserver(const void* observer, const std::string& name, Callback callback,
                                     const void* object)
{
    m_Observers.push_back(Registration{m_NextId++, observer, name, object, std::move(callback)});
}

void NotificationCenter::RemoveObserver(const void* observer, const std::string& name, const void* object)
{
    std::erase_if(m_Observers, [&](const Registration& r) {
        return r.observer == observer && (name.empty() || r.name == name) && (object == nullptr || r.object == object);
    });
}

void NotificationCenter::RemoveAllObservers() { m_Observers.clear(); }

void NotificationCenter::Post(const std::string& name, void* object, const void* userInfo)
{
    Notification notification{name, object, userInfo};
    // Observers may add or remove registrations while being called: walk the ids matched at the start and look
    // each up again, so a removed observer is not called and one added during the post waits for the next post.
    std::vector<uint64_t> matched;
    for (const Registration& r : m_Observers)
        if (r.name == name && (r.object == nullptr || r.object == object))
            matched.push_back(r.id);
    for (uint64_t id : matched) {
        auto it =
            std::find_if(m_Observers.begin(), m_Observers.end(), [id](const Registration& r) { return r.id == id; });
        if (it == m_Observers.end())
            continue;
        Callback callback = it->callback;  // the registration may go while it runs
        callback(notification);
    }
}

}  // namespace iOS
