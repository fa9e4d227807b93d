// SPDX-License-Identifier: GPL-3.0-or-later
#include "zef/mp3_lyrics.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/music_file_io.h"
#include "support/id3_builder.h"
#include "support/temp_dir.h"
#include "support/test_blocks.h"
#include "zef/block_decoder.h"
#include "zef/block_encoder.h"

namespace zef {
namespace {

using test::Append;
using test::Bytes;
using test::Id3Frame;
using test::Id3Tag;

// Each test block is built from a line count and a model name; tests that need two visibly
// different blocks change one or the other.
Bytes Block(int lines, const std::string& model = "MODEL1") { return test::PlainTestBlock(lines, model); }

// Each test gets a fresh temporary folder, and `audio` stands for the 3000 bytes that follow any
// tag and must come through every rewrite unchanged.
class Mp3LyricsTest : public ::testing::Test {
 protected:
  std::string Put(const Bytes& bytes, const std::string& name = "song.mp3") {
    return dir.Write(name, std::string(bytes.begin(), bytes.end()));
  }
  Bytes Get(const std::string& name = "song.mp3") {
    std::string s = dir.Read(name);
    return Bytes(s.begin(), s.end());
  }
  // The frames and audio of the file as the lyrics writer sees them.
  Bytes AreaOf(const Bytes& file) {
    // The size in the header leaves out the 10-byte header itself, so bytes 10 to 10 + size are
    // the frames and padding, not the audio.
    uint32_t size = Id3v2TagSize(file);
    return Bytes(file.begin() + 10, file.begin() + 10 + size);
  }
  test::TempDir dir;
  const Bytes audio = test::FakeAudio(3000);
};

TEST_F(Mp3LyricsTest, FileWithoutTagGetsANewTagInFront) {
  const Bytes block = Block(3);
  std::string path = Put(audio);
  ASSERT_EQ(WriteBlockMp3(path, block, ""), kWriteOk);
  Bytes file = Get();
  const size_t n = block.size();
  // The lyrics frame is a 10-byte header plus 6 bytes before the block, and 1024 bytes of padding
  // follow it. For a 100-byte block the tag body is 100 + 16 + 1024 = 1140, the file is 10 + 1140
  // + 3000 = 4150, and the audio begins at byte 1150.
  ASSERT_EQ(file.size(), audio.size() + n + 1050);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 6), (Bytes{'I', 'D', '3', 3, 0, 0}));
  EXPECT_EQ(Id3v2TagSize(file), n + 1040);
  EXPECT_EQ(Bytes(file.begin() + 10, file.begin() + 26 + n), MakeLyricsFrame(block));
  EXPECT_EQ(Bytes(file.begin() + 26 + n, file.begin() + 1050 + n), Bytes(1024, 0));
  EXPECT_EQ(Bytes(file.begin() + 1050 + n, file.end()), audio);
  auto found = ReadMp3Block(path);
  EXPECT_EQ(found.block, block);
}

// Removal keeps the file size, since the freed frame becomes padding. A larger block then fits
// into that padding, so the second write needs no growth.
TEST_F(Mp3LyricsTest, MarkingTwiceRemovesThenWritesInPlace) {
  std::string path = Put(audio);
  ASSERT_EQ(WriteBlockMp3(path, Block(3), ""), kWriteOk);
  const size_t first_size = Get().size();
  ASSERT_TRUE(RemoveLyrics(path));
  EXPECT_EQ(Get().size(), first_size);
  EXPECT_EQ(ReadMp3Block(path).state, kStateNoBlock);
  const Bytes second = Block(4);
  ASSERT_EQ(WriteBlockMp3(path, second, ""), kWriteOk);
  Bytes file = Get();
  EXPECT_EQ(file.size(), first_size);  // the padding took it
  EXPECT_EQ(ReadMp3Block(path).block, second);
  EXPECT_EQ(Bytes(file.end() - static_cast<std::ptrdiff_t>(audio.size()), file.end()), audio);
}

TEST_F(Mp3LyricsTest, EveryLyricsFrameIsReplacedAndOtherFramesKeepTheirBytes) {
  const Bytes title = Id3Frame("TIT2", test::TextFrameData("Song"));
  const Bytes picture = Id3Frame("APIC", Bytes(300, 0x5A));
  Bytes area = title;
  Append(area, MakeLyricsFrame(Block(1, "OLD")));
  Append(area, picture);
  Append(area, MakeLyricsFrame(Block(2, "OLD")));
  Bytes file = Id3Tag(area, 0);
  Append(file, audio);
  std::string path = Put(file);

  const Bytes block = Block(5);
  ASSERT_EQ(WriteBlockMp3(path, block, ""), kWriteOk);
  Bytes expected_area = title;
  Append(expected_area, MakeLyricsFrame(block));
  Append(expected_area, picture);
  Append(expected_area, MakeLyricsFrame(block));
  Bytes now = Get();
  Bytes got_area = AreaOf(now);
  // Both old lyrics frames now carry the new block in their old places, the area no longer fits,
  // and the rewritten tag ends in a fresh 1024 bytes of padding.
  ASSERT_EQ(got_area.size(), expected_area.size() + 1024);  // it had to grow
  EXPECT_EQ(Bytes(got_area.begin(), got_area.begin() + static_cast<std::ptrdiff_t>(expected_area.size())),
            expected_area);
  EXPECT_EQ(Bytes(now.end() - static_cast<std::ptrdiff_t>(audio.size()), now.end()), audio);
}

// The 2000 bytes of padding hold the new frame, so the file keeps its size and the frame lands
// right after the title, with zeros up to the old tag end.
TEST_F(Mp3LyricsTest, NewFramesThatFitAreWrittenInPlace) {
  const Bytes title = Id3Frame("TIT2", test::TextFrameData("Song"));
  Bytes file = Id3Tag(title, 2000);
  Append(file, audio);
  std::string path = Put(file);
  const Bytes block = Block(2);
  ASSERT_EQ(WriteBlockMp3(path, block, ""), kWriteOk);
  Bytes now = Get();
  ASSERT_EQ(now.size(), file.size());
  Bytes expected = title;
  Append(expected, MakeLyricsFrame(block));
  expected.resize(AreaOf(file).size(), 0);
  EXPECT_EQ(AreaOf(now), expected);
}

// In a version 4 tag, frame sizes are syncsafe. The 200-byte picture is stored as 0x01 0x48, not
// 0xC8, so reading it as a plain number would lose the frame that follows.
TEST_F(Mp3LyricsTest, Version4TagsKeepEveryFrameAfterALargeOne) {
  Bytes area = Id3Frame("APIC", Bytes(200, 0xC3), 4);
  Append(area, Id3Frame("TIT2", test::TextFrameData("Kept"), 4));
  Bytes file = Id3Tag(area, 10, 4);
  Append(file, audio);
  std::string path = Put(file);
  const Bytes block = Block(2);
  ASSERT_EQ(WriteBlockMp3(path, block, ""), kWriteOk);
  Bytes expected = area;
  Append(expected, MakeLyricsFrame(block, 4));
  Bytes now_area = AreaOf(Get());
  EXPECT_EQ(Bytes(now_area.begin(), now_area.begin() + static_cast<std::ptrdiff_t>(expected.size())),
            expected);
  EXPECT_EQ(ReadMp3Block(path).block, block);
  ASSERT_TRUE(RemoveLyrics(path));
  now_area = AreaOf(Get());
  EXPECT_EQ(Bytes(now_area.begin(), now_area.begin() + static_cast<std::ptrdiff_t>(area.size())), area);
}

// The TALB size bytes 0x00000900 claim 2304 bytes, far more than remain. The new lyrics frame goes
// in before these bytes, and the bytes themselves are copied unchanged.
TEST_F(Mp3LyricsTest, BytesAfterABrokenFrameAreKept) {
  Bytes area = Id3Frame("TIT2", test::TextFrameData("ok"));
  const Bytes rest = {'T', 'A', 'L', 'B', 0, 0, 9, 0, 0, 0, 'a', 'l', 'b'};  // claims 2304 bytes
  Append(area, rest);
  Bytes file = Id3Tag(area, 0);
  Append(file, audio);
  std::string path = Put(file);
  const Bytes block = Block(1);
  ASSERT_EQ(WriteBlockMp3(path, block, ""), kWriteOk);
  Bytes expected = Id3Frame("TIT2", test::TextFrameData("ok"));
  Append(expected, MakeLyricsFrame(block));
  Append(expected, rest);
  Bytes now_area = AreaOf(Get());
  EXPECT_EQ(Bytes(now_area.begin(), now_area.begin() + static_cast<std::ptrdiff_t>(expected.size())),
            expected);
}

// Each refusal is checked twice, once for marking and once for removal. Both calls must leave
// every byte of the file in place.
TEST_F(Mp3LyricsTest, RefusalsLeaveTheFileAloneAndSayWhy) {
  // An extended header (flag 0x40) that claims 0x1000 bytes in a tag of 40:
  // where the frames begin is not known.
  Bytes extended = {0, 0, 0x10, 0, 0, 0};
  Append(extended, Id3Frame("TIT2", test::TextFrameData("x")));
  Append(extended, MakeLyricsFrame(Block(1)));
  Bytes bad_extended = Id3Tag(extended, 20, 3, 0x40);
  Append(bad_extended, audio);
  Bytes too_long = Id3Tag(Bytes(100, 0), 0);
  // Byte 8 holds bits 7 to 13 of the syncsafe size: 0x7F × 128 + 100 = 16356, plus the 10-byte
  // header gives the 16366 in the message. The file holds 10 + 100 + 3000 = 3110 bytes.
  too_long[8] = 0x7F;  // claims about 16 KB in a file of 3 KB
  Append(too_long, audio);
  struct Problem {
    const char* what;
    Bytes file;
    int code;
    const char* problem;
  } cases[] = {{"extended header past the tag", bad_extended, kWriteTagNotRewritable,
                "its ID3v2 extended header claims more bytes than the tag holds"},
               {"tag longer than the file", too_long, kWriteCannotOpen,
                "its ID3v2 tag claims 16366 bytes, but the file has only 3110"}};
  for (const Problem& c : cases) {
    std::string path = Put(c.file);
    WriteReport report;
    EXPECT_EQ(WriteBlockMp3(path, Block(1), "", &report), c.code) << c.what;
    EXPECT_EQ(report.problem, c.problem) << c.what;
    EXPECT_EQ(Get(), c.file) << c.what;
    EXPECT_FALSE(RemoveLyrics(path)) << c.what;
    EXPECT_EQ(Get(), c.file) << c.what;
  }
  // A path that does not exist gets the same code as a tag that claims more than the file holds.
  EXPECT_EQ(WriteBlockMp3(dir.Path("missing.mp3"), Block(1), ""), kWriteCannotOpen);
}

// With a copy path, the source file is only read.
TEST_F(Mp3LyricsTest, CopyPathWritesANewFileOnly) {
  std::string path = Put(audio);
  std::string copy = dir.Path("copy.mp3");
  const Bytes block = Block(2);
  ASSERT_EQ(WriteBlockMp3(path, block, copy), kWriteOk);
  EXPECT_EQ(Get(), audio);
  EXPECT_EQ(ReadMp3Block(copy).block, block);
  // An existing copy is never overwritten.
  Put(Bytes{'k', 'e', 'e', 'p'}, "copy.mp3");
  EXPECT_EQ(WriteBlockMp3(path, block, copy), kWriteCannotOpen);
  EXPECT_EQ(Get("copy.mp3"), (Bytes{'k', 'e', 'e', 'p'}));
  EXPECT_EQ(Get(), audio);
  // In place (the tag fits): the copy holds the new tag and the audio.
  ASSERT_EQ(WriteBlockMp3(path, block, ""), kWriteOk);
  ASSERT_TRUE(RemoveLyrics(path));
  std::string copy2 = dir.Path("copy2.mp3");
  ASSERT_EQ(WriteBlockMp3(path, Block(1), copy2), kWriteOk);
  EXPECT_EQ(ReadMp3Block(copy2).block, Block(1));
  EXPECT_EQ(ReadMp3Block(path).state, kStateNoBlock);
  EXPECT_EQ(Get("copy2.mp3").size(), Get().size());
}

// 0444 allows no writes. The first write has to grow the file and so goes through a new file
// renamed over it; the next two work in place, and the mode must come through both routes.
TEST_F(Mp3LyricsTest, ReadOnlyFilesAreWrittenAndStayReadOnly) {
  std::string path = Put(audio);
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  ASSERT_EQ(WriteBlockMp3(path, Block(2), ""), kWriteOk);  // grows: a new file renamed over it
  ASSERT_TRUE(RemoveLyrics(path));                         // in place
  ASSERT_EQ(WriteBlockMp3(path, Block(2), ""), kWriteOk);  // in place
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
  EXPECT_EQ(ReadMp3Block(path).block, Block(2));
}

// Removal takes every frame that holds a ZEF block (marking puts the block
// into every lyrics frame) in one write; lyrics of other programs stay.
TEST_F(Mp3LyricsTest, RemovingTakesEveryBlockAndLeavesOtherLyrics) {
  const Bytes title = Id3Frame("TIT2", test::TextFrameData("t"));
  const Bytes theirs = test::OtherLyricsFrame("eng", "plain words");
  Bytes area = MakeLyricsFrame(Block(1, "A"));
  Append(area, title);
  Append(area, theirs);
  Append(area, MakeLyricsFrame(Block(1, "B")));
  Bytes file = Id3Tag(area, 0);
  Append(file, audio);
  std::string path = Put(file);
  ASSERT_TRUE(RemoveLyrics(path));
  Bytes now = Get();
  ASSERT_EQ(now.size(), file.size());
  Bytes expected = title;
  Append(expected, theirs);
  // Both blocks were taken out in one rewrite. The title and the other program's lyrics move up,
  // and zeros fill the area to its old size, so the file length holds.
  expected.resize(area.size(), 0);
  EXPECT_EQ(AreaOf(now), expected);
  // With no block left, removal returns false and writes nothing.
  EXPECT_FALSE(RemoveLyrics(path));
  EXPECT_EQ(Get(), now);
  Mp3TagBlock found = ReadMp3Block(path);
  EXPECT_EQ(found.state, kStateNoBlock);
  EXPECT_EQ(found.other_lyrics, (std::vector<std::string>{"eng"}));
  // A file with no tag at all has nothing to remove.
  EXPECT_FALSE(RemoveLyrics(Put(audio, "plain.mp3")));
}

// Marking replaces every lyrics frame, as players read that frame, and
// names the lyrics that were not a ZEF block.
TEST_F(Mp3LyricsTest, MarkingReportsTheOtherLyricsItReplaced) {
  Bytes area = test::OtherLyricsFrame("eng", "english words");
  Append(area, Id3Frame("TIT2", test::TextFrameData("t")));
  Append(area, test::OtherLyricsFrame("kor", "korean words"));
  Append(area, MakeLyricsFrame(Block(1, "OLD")));
  Bytes file = Id3Tag(area, 2000);
  Append(file, audio);
  std::string path = Put(file);
  const Bytes block = Block(2);
  WriteReport report;
  ASSERT_EQ(WriteBlockMp3(path, block, "", &report), kWriteOk);
  // Only lyrics frames that held no block are named, by language and in tag order. The old block
  // frame is left out.
  EXPECT_EQ(report.replaced_lyrics, (std::vector<std::string>{"eng", "kor"}));
  Mp3TagBlock found = ReadMp3Block(path);
  EXPECT_EQ(found.block, block);
  // After marking, every lyrics frame holds the block, so no other lyrics are reported.
  EXPECT_TRUE(found.other_lyrics.empty());
}

// A crash or a full disk at any step of a rewrite leaves the old file or the
// new one, byte for byte, and no temporary file behind.
TEST_F(Mp3LyricsTest, FailureAtEveryStepOfAGrowthLeavesOldOrNew) {
  Bytes original = Id3Tag(Id3Frame("TIT2", test::TextFrameData("Song")), 0);
  // Three MiB of audio makes the copy take several write calls, so failures can land between them.
  Append(original, test::FakeAudio(3 << 20));  // several write calls
  const Bytes block = Block(10);

  std::string path = Put(original);
  ASSERT_EQ(WriteBlockMp3(path, block, ""), kWriteOk);
  const Bytes wanted = Get();

  int failures = 0;
  // Each pass restores the original file and arms a failure at the next step. Once the step number
  // passes the last operation the write succeeds and the loop ends; the bound of 100 stops it if
  // success never comes.
  for (int step = 1;; ++step) {
    Put(original);
    MusicFileIo::FailAtStep(step);
    int code = WriteBlockMp3(path, block, "");
    // The failure is disarmed before the file is read back, so reading it and restoring it for the
    // next pass cannot trip it.
    MusicFileIo::FailAtStep(0);
    Bytes now = Get();
    size_t entries =
        static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir.Folder()), {}));
    // One entry in the folder means no temporary file was left behind, whether the write failed or
    // succeeded.
    EXPECT_EQ(entries, 1u) << "step " << step;
    if (code == kWriteOk) {
      EXPECT_EQ(now, wanted) << "step " << step;
      break;
    }
    ++failures;
    // Only a failure at the first step, the creation of the new file, counts as not being able to
    // open; every later step reports a failed write.
    EXPECT_EQ(code, step == 1 ? kWriteCannotOpen : kWriteFailed) << "step " << step;
    EXPECT_TRUE(now == original) << "step " << step;
    ASSERT_LT(step, 100);
  }
  EXPECT_GE(failures, 5);  // create, writes, flush, mode, rename
}

}  // namespace
}  // namespace zef
