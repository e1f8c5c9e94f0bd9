/*
 * Makes one folder per test under gtest's temporary directory with mkdtemp, which replaces the
 * trailing six X's with a unique suffix and creates the folder. The destructor removes the folder
 * with everything in it, and Files lists its entries by name.
 */
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

TTempFolder::TTempFolder()
{
    const testing::TestInfo* Info = testing::UnitTest::GetInstance()->current_test_info();
    std::string Name = std::string("kelvane_") + Info->test_suite_name() + "_" + Info->name() + "_XXXXXX";
    // Parameterised tests have slashes in their names.
    std::replace(Name.begin(), Name.end(), '/', '_');
    std::string Pattern = (std::filesystem::path(testing::TempDir()) / Name).string();
    // mkdtemp rewrites Pattern in place, which is why FPath is taken from Pattern afterwards.
    if (!::mkdtemp(Pattern.data()))
        throw std::runtime_error("cannot make a temporary folder " + Pattern);
    FPath = Pattern;
}

TTempFolder::~TTempFolder()
{
    std::error_code Ignored;
    // Errors are dropped, so the destructor never throws.
    std::filesystem::remove_all(FPath, Ignored);
}

std::vector<std::string> TTempFolder::Files() const
{
    std::vector<std::string> Names;
    for (const auto& Entry : std::filesystem::directory_iterator(FPath))
        Names.push_back(Entry.path().filename().string());
    std::sort(Names.begin(), Names.end());
    return Names;
}
