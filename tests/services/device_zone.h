#pragma once
// The device's time zone for one test (POSIX TZ text, "<+09>-9" is nine hours east of UTC), put
// back when it goes.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace testing_support {

class DeviceZone {
public:
    explicit DeviceZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~DeviceZone() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    DeviceZone(const DeviceZone&) = delete;
    DeviceZone& operator=(const DeviceZone&) = delete;

private:
    std::optional<std::string> old_;
};

}  // namespace testing_support
