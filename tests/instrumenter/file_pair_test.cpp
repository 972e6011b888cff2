/*
 * Tests FilePair, which opens a source file for rewriting by renaming it to a backup with the
 * suffix _SAV. The pair reads from that backup and writes a new file at the original path.
 * Close(true) keeps the new text with the original permission bits and, where it can, the original
 * owner. Closing with false, dropping the pair, replacing it by assignment or a failed save each
 * put the backup's bytes back. Open never overwrites an existing backup and leaves refused or
 * missing files untouched; InMemory pairs read from a string and write no file.
 */
#include "instrumenter/file_pair.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/instrumenter/stream_test_support.h"

namespace kv {
namespace {

using namespace std::string_literals;
using testing_support::MemoryRunLog;
using Names = std::vector<std::string>;

class FilePairTest : public testing_support::ScratchDirTest {
 protected:
  // Collects what the pair reports; a successful run must leave it empty.
  MemoryRunLog log_;
};

TEST_F(FilePairTest, RewritesThroughTheBackupAndKeepsTheNewFile) {
  const std::string utf16 = "\xFF\xFE" "a\0\r\0\n\0b\0"s;
  const std::string path = Put("u.pas", utf16);
  ::chmod(path.c_str(), 0640);
  // Where the test may give the file away, its owner must follow too.
  const bool giveAway = ::geteuid() == 0 && ::chown(path.c_str(), 4321, 4321) == 0;
  FilePair pair;
  // Open returns 0 on success and a negative code otherwise, such as -EEXIST or -ENOENT in the
  // tests below.
  ASSERT_EQ(pair.Open(path, log_), 0);
  // Between Open and Close only the backup exists on disk; the new file appears when the pair is
  // closed.
  EXPECT_EQ(Listing(), Names{"u.pas_SAV"});
  EXPECT_EQ(pair.Backup(), path + "_SAV");
  EXPECT_EQ(pair.Reader().DateiName, path + "_SAV");
  EXPECT_EQ(pair.Writer().DateiName, path);
  // The writer takes the reader's encoding and final-line-break state.
  EXPECT_TRUE(pair.Writer().IsUniCode);
  EXPECT_EQ(pair.Writer().Header, "\xFF\xFE");
  // Copied from the reader, which derived it from the original bytes.
  EXPECT_EQ(pair.Writer().EndeKorrektur, 4);
  std::string line;
  while (!pair.Reader().Eof()) {
    pair.Reader().ReadLn(line);
    pair.Writer().WriteStrLF(line + "!");
  }
  ASSERT_EQ(pair.Close(true), 0);
  EXPECT_FALSE(pair.IsOpen());
  EXPECT_EQ(Listing(), Names{"u.pas"});
  // Each line "a" and "b" gets "!" appended in two-byte form. The break after "a" keeps its
  // encoded "\r\0\n\0", and "b" ends without one, as the original did.
  EXPECT_EQ(Contents(path), "\xFF\xFE" "a\0!\0\r\0\n\0b\0!\0"s);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // Masking with 07777 compares the permission and special bits and ignores the file-type bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  if (giveAway) {
    EXPECT_EQ(st.st_uid, 4321u);
  }
  EXPECT_TRUE(log_.lines.empty());
}

// The bits come from the file as it was opened; a pair handed on by
// assignment (as the include levels do) carries them along.
TEST_F(FilePairTest, ThePermissionBitsFollowAPairMovedByAssignment) {
  // 04750 carries the set-user-ID bit, so special bits must survive the rewrite too.
  for (mode_t mode : {0640u, 0604u, 04750u}) {
    SCOPED_TRACE(mode);
    const std::string path = Put("m.pas", "x;\r\n");
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    FilePair opened;
    ASSERT_EQ(opened.Open(path, log_), 0);
    FilePair held;
    // The move leaves opened closed, so only held's Close decides what lands on disk.
    held = std::move(opened);
    held.Writer().WriteStrLF("y;");
    ASSERT_EQ(held.Close(true), 0);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode);
    // Only the written "y;" remains because the reader's "x;" was never copied; the line break
    // follows the original's "\r\n".
    EXPECT_EQ(Contents(path), "y;\r\n");
  }
}

TEST_F(FilePairTest, AnExistingBackupIsNeverOverwritten) {
  const std::string path = Put("u.pas", "unit u;\r\n");
  Put("u.pas_SAV", "older backup\r\n");
  FilePair pair;
  // Neither file is renamed or changed when the backup name is already taken.
  EXPECT_EQ(pair.Open(path, log_), -EEXIST);
  EXPECT_FALSE(pair.IsOpen());
  EXPECT_EQ(log_.lines, (Names{"*** Error at renaming of " + path + " to " + path + "_SAV",
                               " --- Break"}));
  EXPECT_EQ(log_.ErrorCount(), 1);
  EXPECT_EQ(Contents(path), "unit u;\r\n");
  EXPECT_EQ(Contents(path + "_SAV"), "older backup\r\n");
}

TEST_F(FilePairTest, RefusedOrMissingFilesStayAsTheyWere) {
  const std::string bigEndian = Put("be.pas", "\xFE\xFF\0u\0\r\0\n"s);
  const std::string oddUtf16 = Put("odd.pas", "\xFF\xFE" "u\0\r"s);
  FilePair pair;
  // Both encodings are refused before any rename, so no _SAV file appears and nothing is logged.
  EXPECT_EQ(pair.Open(bigEndian, log_), -1006);
  EXPECT_EQ(pair.Open(oddUtf16, log_), -TTextStream::kUtf16OddLength);
  EXPECT_FALSE(pair.IsOpen());
  EXPECT_TRUE(log_.lines.empty());
  EXPECT_EQ(Listing(), (Names{"be.pas", "odd.pas"}));
  EXPECT_EQ(Contents(bigEndian), "\xFE\xFF\0u\0\r\0\n"s);
  EXPECT_EQ(Contents(oddUtf16), "\xFF\xFE" "u\0\r"s);

  // A missing file counts as one error, and the last logged line is the break marker.
  EXPECT_EQ(pair.Open(PathOf("missing.pas"), log_), -ENOENT);
  EXPECT_EQ(log_.ErrorCount(), 1);
  EXPECT_EQ(log_.lines.back(), " --- Break");
}

TEST_F(FilePairTest, EveryWayOfNotKeepingRestoresTheOriginalBytes) {
  const std::string original = "unit u;\nbegin\r\nend.";
  const std::string path = Put("u.pas", original);
  {
    FilePair pair;
    ASSERT_EQ(pair.Open(path, log_), 0);
    pair.Writer().WriteStrLF("something else");
    EXPECT_EQ(pair.Writer().Save(), 0);  // even a new file already saved
    EXPECT_EQ(pair.Close(false), 0);
  }
  EXPECT_EQ(Listing(), Names{"u.pas"});
  EXPECT_EQ(Contents(path), original);
  {
    FilePair pair;
    ASSERT_EQ(pair.Open(path, log_), 0);
    // Destroying an open pair without Close restores the original, the same as Close(false).
    pair.Writer().WriteStrLF("dropped with the pair");
  }
  EXPECT_EQ(Listing(), Names{"u.pas"});
  EXPECT_EQ(Contents(path), original);
  {
    FilePair pair;
    ASSERT_EQ(pair.Open(path, log_), 0);
    FilePair other;
    other = std::move(pair);
    EXPECT_FALSE(pair.IsOpen());
    ASSERT_TRUE(other.IsOpen());
    other = FilePair();  // replacing an open pair restores it
  }
  EXPECT_EQ(Listing(), Names{"u.pas"});
  EXPECT_EQ(Contents(path), original);
  EXPECT_TRUE(log_.lines.empty());
}

TEST_F(FilePairTest, AFailedSaveRestoresTheBackup) {
  const std::string path = Put("u.pas", "unit u;\r\n");
  FilePair pair;
  ASSERT_EQ(pair.Open(path, log_), 0);
  pair.Writer().WriteStrLF("new text");
  // Block the temporary file the save writes through.
  const std::string blocker = path + ".kvtmp" + std::to_string(::getpid());
  ASSERT_EQ(::mkdir(blocker.c_str(), 0700), 0);
  // The save fails, Close reports a negative code, and the backup's bytes go back under the
  // original name.
  EXPECT_LT(pair.Close(true), 0);
  ::rmdir(blocker.c_str());
  EXPECT_EQ(Listing(), Names{"u.pas"});
  EXPECT_EQ(Contents(path), "unit u;\r\n");
}

TEST(FilePairInMemory, ReadsBytesAndWritesWithTheirEncoding) {
  // The input starts with a UTF-8 byte order mark, and the path need not exist because nothing on
  // disk is read.
  FilePair pair = FilePair::InMemory("/src/u.pas", "\xEF\xBB\xBFunit u;\nend.");
  ASSERT_TRUE(pair.IsOpen());
  EXPECT_EQ(pair.Path(), "/src/u.pas");
  EXPECT_TRUE(pair.Backup().empty());
  std::string line;
  while (!pair.Reader().Eof()) {
    pair.Reader().ReadLn(line);
    pair.Writer().WriteStrLF(line);
  }
  // The mark comes back through the writer, and the last line "end." stays without a line break as
  // in the input.
  EXPECT_EQ(pair.Writer().Bytes(), "\xEF\xBB\xBFunit u;\nend.");
  EXPECT_EQ(pair.Close(true), 0);
  // Closing with true still writes nothing to disk.
  EXPECT_FALSE(std::filesystem::exists("/src/u.pas"));
}

}  // namespace
}  // namespace kv
