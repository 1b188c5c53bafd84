// The browser-cache folder is emptied in place; links inside it are removed as links, and
// nothing outside the folder is touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "browser/browser_storage.h"
#include "forms/internet_cache.h"
#include "settings/data_dir.h"

namespace {

namespace fs = std::filesystem;

class InternetCachePosix : public ::testing::Test {
protected:
    void SetUp() override {
        // The link checks need the folder's own name, since a slash at the end makes the system
        // follow a link: ".../cache/" becomes ".../cache".
        cache = fs::path(BrowserCacheDir()).parent_path();  // without the trailing separator
        outside = fs::path(GetDataDir()) / "outside";
        // remove_all deletes a link itself and not its target. Clearing first also drops what an
        // aborted run left, and each test then starts with no cache folder.
        fs::remove_all(cache);
        fs::remove_all(outside);
        fs::create_directories(outside / "keep");
        std::ofstream(outside / "keep" / "precious.txt") << "keep me";
        std::ofstream(outside / "file.txt") << "keep me too";
    }
    void TearDown() override {
        fs::remove_all(cache);
        fs::remove_all(outside);
    }
    // Looks only at whether the files exist, not at their contents.
    void ExpectOutsideIntact() {
        EXPECT_TRUE(fs::exists(outside / "keep" / "precious.txt"));
        EXPECT_TRUE(fs::exists(outside / "file.txt"));
    }
    fs::path cache, outside;
};

TEST_F(InternetCachePosix, CacheFolderIsTheDataFoldersBrowserCache) {
    EXPECT_EQ(BrowserCacheDir(), GetDataDir() + L"WebKit/cache/");
}

TEST_F(InternetCachePosix, EmptiesTheFolderWithoutFollowingLinks) {
    fs::create_directories(cache / "WebKitCache" / "Version 16" / "Records");
    std::ofstream(cache / "WebKitCache" / "Version 16" / "Records" / "a1b2") << "body";
    std::ofstream(cache / "WebKitCache" / "salt") << "x";
    std::ofstream(cache / ".hidden") << "x";
    fs::create_directory_symlink(outside / "keep", cache / "link-to-folder");
    fs::create_symlink(outside / "file.txt", cache / "WebKitCache" / "link-to-file");
    // This link's target does not exist, so code that asks whether the target exists before
    // deleting would leave the link behind.
    fs::create_symlink(cache / "nowhere", cache / "dangling");
    ClearInternetCache();
    // Must hold before the next check, because is_empty throws for a missing folder.
    ASSERT_TRUE(fs::is_directory(cache));
    EXPECT_TRUE(fs::is_empty(cache));
    ExpectOutsideIntact();
}

TEST_F(InternetCachePosix, CacheFolderThatIsALinkIsLeftAlone) {
    // Here the cache folder itself is the link. Emptying through it would delete both files
    // outside.
    fs::create_directory_symlink(outside, cache);
    ClearInternetCache();
    ExpectOutsideIntact();
    EXPECT_TRUE(fs::is_symlink(cache));
}

TEST_F(InternetCachePosix, MissingFolderIsNotCreated) {
    ClearInternetCache();
    EXPECT_FALSE(fs::exists(cache));
}

}  // namespace
