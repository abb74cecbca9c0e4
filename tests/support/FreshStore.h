#pragma once
// A saved game of the running test's own: a new folder named after the test, opened as the
// store, then closed and removed again when the object goes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/prefs/PlayerPrefs.h"

namespace sky::test
{
class FreshStore
{
public:
    explicit FreshStore(const std::string& prefix)
        : dir(std::filesystem::temp_directory_path() /
              (prefix + "-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        PlayerPrefs::Open(dir.string());
    }
    ~FreshStore()
    {
        PlayerPrefs::Close();
        std::filesystem::remove_all(dir);
    }
    FreshStore(const FreshStore&) = delete;
    FreshStore& operator=(const FreshStore&) = delete;

    const std::filesystem::path dir;
};
} // namespace sky::test
