/*
 * Passes simulated reports straight to the delegate during the call, keeping nothing for a
 * delegate set or updates started later.
 */
#include "Platform/iOS/LocationManager.h"

namespace iOS {

void LocationManager::SimulateLocations(const std::vector<Location>& locations)
{
    // An empty list is dropped, so a delivered one has at least one location.
    if (m_Location && m_Delegate != nullptr && !locations.empty())
        m_Delegate->DidUpdateLocations(*this, locations);
}

void LocationManager::SimulateHeading(const Heading& heading)
{
    if (m_Heading && m_Delegate != nullptr)
        m_Delegate->DidUpdateHeading(*this, heading);
}

void LocationManager::SimulateFailure(const std::string& error)
{
    if ((m_Location || m_Heading) && m_Delegate != nullptr)
        m_Delegate->DidFailWithError(*this, error);
}

}  // namespace iOS
