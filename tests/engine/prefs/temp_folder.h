/*
 * The constructor names a folder after the process id, a running count and the current test, then
 * empties and creates it; the destructor deletes it with everything inside, so files last only as
 * long as the object.
 */
#pragma once
// A fresh folder per test under the system temp folder, removed afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace eng::test {

class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "ad-prefs-" + std::to_string(::getpid()) + "-";
        name += std::to_string(++count_);
        if (info) name += std::string("-") + info->name();
        // A parameterised test is named like "Reads/0", and its slash would otherwise nest a
        // second folder.
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // With an error code, a failed removal doesn't throw out of the destructor, which would
        // end the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const char* name) const { return path_ / name; }

private:
    static inline int count_ = 0;
    std::filesystem::path path_;
};

}  // namespace eng::test
