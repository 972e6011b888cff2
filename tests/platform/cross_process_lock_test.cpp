/*
 * Checks CrossProcessLock, a lock on a file whose path CrossProcessLockPath takes from
 * XDG_RUNTIME_DIR, or from TMPDIR through a private per-user directory. A lock is requested with a
 * wait and a use: the default excludes all others, and LockUse::Reading is shared with other
 * readers. Held says whether the lock was got. Busy says whether another holder kept it past the
 * wait. The fixture saves XDG_RUNTIME_DIR, clears TMPDIR afterwards and removes its directory, so
 * each test sets the variables it relies on.
 */
#include "platform/cross_process_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kv {
namespace {

class CrossProcessLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("kv_lock_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    saved_ = old != nullptr ? old : "";
    // hadValue_ tells an unset variable from one set to empty, so TearDown can unset it rather
    // than set it to "".
    hadValue_ = old != nullptr;
  }
  void TearDown() override {
    if (hadValue_)
      ::setenv("XDG_RUNTIME_DIR", saved_.c_str(), 1);
    else
      ::unsetenv("XDG_RUNTIME_DIR");
    ::unsetenv("TMPDIR");
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
  std::string saved_;
  bool hadValue_ = false;
};

TEST_F(CrossProcessLockTest, SecondHolderWaitsAndGoesOnAfterTheTimeout) {
  ::setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
  EXPECT_EQ(CrossProcessLockPath(), (dir_ / "StopZantrovel.lock").string());
  {
    const CrossProcessLock first(5000);
    EXPECT_TRUE(first.Held());
    // Even within this process a second holder is refused once its wait runs out, and it reports
    // the lock as busy.
    const CrossProcessLock second(50);
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(second.Busy());
  }
  // Once first leaves its scope the lock can be taken again at once.
  const CrossProcessLock again(50);
  EXPECT_TRUE(again.Held());
  EXPECT_FALSE(again.Busy());
}

// Readers share the lock; a writer waits for them, and they for a writer.
TEST_F(CrossProcessLockTest, ReadersShareAndWritersExclude) {
  ::setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
  {
    const CrossProcessLock reader(50, LockUse::Reading);
    const CrossProcessLock otherReader(50, LockUse::Reading);
    EXPECT_TRUE(reader.Held());
    EXPECT_TRUE(otherReader.Held());
    // A writer facing readers waits and gives up as busy, just as a reader does below when a
    // writer holds the lock.
    const CrossProcessLock writer(50);
    EXPECT_TRUE(writer.Busy());
  }
  const CrossProcessLock writer(50);
  EXPECT_TRUE(writer.Held());
  const CrossProcessLock reader(50, LockUse::Reading);
  EXPECT_TRUE(reader.Busy());
}

TEST_F(CrossProcessLockTest, FallbackDirectoryMustBePrivate) {
  ::unsetenv("XDG_RUNTIME_DIR");
  ::setenv("TMPDIR", dir_.c_str(), 1);
  const std::string privateDir = (dir_ / ("zantrovel-" + std::to_string(::getuid()))).string();
  EXPECT_EQ(CrossProcessLockPath(), privateDir + "/StopZantrovel.lock");
  struct stat st;
  ASSERT_EQ(::stat(privateDir.c_str(), &st), 0);
  // Only the owner may use the fallback directory: mode bits 0700.
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // A link planted in its place is not followed: no lock, no file elsewhere.
  std::filesystem::remove_all(privateDir);
  std::filesystem::create_directory(dir_ / "elsewhere");
  std::filesystem::create_directory_symlink(dir_ / "elsewhere", privateDir);
  // The path comes back empty when a symbolic link stands in the directory's place.
  EXPECT_EQ(CrossProcessLockPath(), "");
  const CrossProcessLock lock(50);
  EXPECT_FALSE(lock.Held());
  EXPECT_FALSE(lock.Busy());  // no lock file: nobody can hold it
  EXPECT_FALSE(std::filesystem::exists(dir_ / "elsewhere" / "StopZantrovel.lock"));
}

}  // namespace
}  // namespace kv
