#pragma once
// The location manager, simulated: this machine has no position or compass. Its delegate hears what tests
// deliver (locations, headings, failures) while the matching updates run. Main thread.
#include <string>
#include <vector>

namespace iOS {

struct Location {
    double timestamp = 0;  // seconds since 1970
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
    double horizontalAccuracy = 0;
    double verticalAccuracy = 0;
};

struct Heading {
    double timestamp = 0;  // seconds since 1970
    double magneticHeading = 0;
    double trueHeading = 0;
    double x = 0, y = 0, z = 0;  // the raw magnetic vector
};

class LocationManager;

class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    virtual void DidUpdateLocations(LocationManager& manager, const std::vector<Location>& locations) {}
    virtual void DidUpdateHeading(LocationManager& manager, const Heading& heading) {}
    virtual bool ShouldDisplayHeadingCalibration(LocationManager& manager) { return false; }
    virtual void DidFailWithError(LocationManager& manager, const std::string& error) {}
};

constexpr double kLocationAccuracyKilometer = 1000;

class LocationManager {
public:
    void SetDelegate(LocationManagerDelegate* delegate) { m_Delegate = delegate; }
    LocationManagerDelegate* Delegate() const { return m_Delegate; }
    void SetDesiredAccuracy(double metres) { m_DesiredAccuracy = metres; }
    double DesiredAccuracy() const { return m_DesiredAccuracy; }
    void SetDistanceFilter(double metres) { m_DistanceFilter = metres; }
    double DistanceFilter() const { return m_DistanceFilter; }

    void StartUpdatingLocation() { m_Location = true; }
    void StopUpdatingLocation() { m_Location = false; }
    void StartUpdatingHeading() { m_Heading = true; }
    void StopUpdatingHeading() { m_Heading = false; }
    bool IsUpdatingLocation() const { return m_Location; }
    bool IsUpdatingHeading() const { return m_Heading; }

    // What the simulated service reports; dropped while the matching updates are off (a failure reaches the
    // delegate whenever either runs).
    void SimulateLocations(const std::vector<Location>& locations);
    void SimulateHeading(const Heading& heading);
    void SimulateFailure(const std::string& error);

private:
    LocationManagerDelegate* m_Delegate = nullptr;
    double m_DesiredAccuracy = kLocationAccuracyKilometer;
    double m_DistanceFilter = 500;
    bool m_Location = false;
    bool m_Heading = false;
};

}  // namespace iOS
