// SPDX-License-Identifier: GPL-3.0-or-later
// Tags that cannot be rewritten frame by frame (version 2.2, unsynchronised
// as a whole) are upgraded to version 2.3 in the same rewrite that puts the
// lyrics in; mutagen, when installed, checks that every frame came along.
#include "zef/id3v2_upgrade.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/music_file_io.h"
#include "support/crash_injection.h"
#include "support/fixtures.h"
#include "support/id3_builder.h"
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "support/test_blocks.h"
#include "zef/block_decoder.h"
#include "zef/mp3_lyrics.h"

namespace zef {
namespace {

using test::Append;
using test::Bytes;
namespace fs = std::filesystem;

Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Everything after the ID3v2 tag.
Bytes AudioOf(const Bytes& file) {
  const size_t tag = kId3HeaderSize + Id3v2TagSize(file);
  return Bytes(file.begin() + static_cast<std::ptrdiff_t>(tag), file.end());
}

// Debian's own Python, where python3-mutagen lives.
constexpr const char* kPython = "/usr/bin/python3";

bool HaveMutagen() {
  return test::RunCommand(std::string(kPython) + " -c 'import mutagen' 2>/dev/null").status == 0;
}

// The tag as mutagen reads it: its version and, per frame, what it means
// (texts; language, description and text of comments; MIME type, picture
// type and the image bytes in hex of pictures; lyrics frames by their key).
nlohmann::json Mutagen(const std::string& path) {
  const std::string script = R"(
import json, sys
from mutagen.id3 import ID3
t = ID3(sys.argv[1])
frames = {}
for key, f in t.items():
    if f.FrameID == "APIC":
        frames[key] = [f.mime, int(f.type), f.desc, f.data.hex()]
    elif f.FrameID == "COMM":
        frames[key] = [f.lang, f.desc, list(map(str, f.text))]
    elif f.FrameID == "USLT":
        frames["USLT"] = True
    else:
        frames[key] = list(map(str, f.text))
print(json.dumps({"version": list(t.version), "frames": frames}))
)";
  test::CommandResult r = test::RunCommand(std::string(kPython) + " -c '" + script + "' '" + path + "'");
  EXPECT_EQ(r.status, 0) << r.out;
  return r.status == 0 ? nlohmann::json::parse(r.out) : nlohmann::json();
}

class Id3v2UpgradeTest : public ::testing::Test {
 protected:
  std::string Copy(const std::string& fixture) { return test::CopyFixture(dir, "mp3/" + fixture); }
  test::TempDir dir;
};

TEST_F(Id3v2UpgradeTest, OldTagsAreUpgradedWithEveryFrameAndTheLyricsGoIn) {
  struct Case {
    const char* fixture;
    const char* from;
    std::vector<std::string> dropped;
  } cases[] = {{"id3v22.mp3", "2.2", {"RVA"}}, {"id3v23-unsync.mp3", "2.3, unsynchronised", {}}};
  const bool mutagen = HaveMutagen();
  if (!mutagen) std::printf("python3-mutagen is not installed: the frames are not compared\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    const std::string path = Copy(c.fixture);
    const Bytes original = ReadBytes(path);
    const nlohmann::json before = mutagen ? Mutagen(path) : nlohmann::json();

    const Bytes block = test::PlainTestBlock(3);
    WriteReport report;
    ASSERT_EQ(WriteBlockMp3(path, block, "", &report), kWriteOk) << report.problem;
    EXPECT_EQ(report.upgraded_from, c.from);
    EXPECT_EQ(report.dropped_frames, c.dropped);
    const Bytes marked = ReadBytes(path);
    EXPECT_EQ(Bytes(marked.begin(), marked.begin() + 6), (Bytes{'I', 'D', '3', 3, 0, 0}));
    EXPECT_EQ(AudioOf(marked), AudioOf(original));
    EXPECT_EQ(ReadMp3Block(path).block, block);
    if (mutagen) {
      nlohmann::json after = Mutagen(path);
      EXPECT_EQ(after["version"], nlohmann::json::array({2, 3, 0}));
      EXPECT_EQ(after["frames"]["USLT"], true);
      after["frames"].erase("USLT");
      EXPECT_EQ(after["frames"], before["frames"]);
    }

    // Removal leaves a version 2.3 tag with the same frames.
    ASSERT_TRUE(RemoveLyrics(path));
    EXPECT_EQ(ReadMp3Block(path).state, kStateNoBlock);
    EXPECT_EQ(AudioOf(ReadBytes(path)), AudioOf(original));
    if (mutagen) {
      const nlohmann::json after = Mutagen(path);
      EXPECT_EQ(after["version"], nlohmann::json::array({2, 3, 0}));
      EXPECT_EQ(after["frames"], before["frames"]);
    }
  }
}

// A version 2.3 tag unsynchronised as a whole that holds a block (another
// program unsynchronised our tag): the block is found, and removal
// upgrades the tag without it.
TEST_F(Id3v2UpgradeTest, BlockInAnUnsynchronisedTagIsFoundAndRemoved) {
  const Bytes block = test::PlainTestBlock(2);
  Bytes area = test::Id3Frame("TIT2", test::TextFrameData("Title \xFF\xE0"));
  Append(area, MakeLyricsFrame(block));
  Bytes unsynchronised;
  for (size_t i = 0; i < area.size(); ++i) {
    unsynchronised.push_back(area[i]);
    if (area[i] == 0xFF && (i + 1 == area.size() || area[i + 1] >= 0xE0 || area[i + 1] == 0)) {
      unsynchronised.push_back(0);
    }
  }
  Bytes file = test::Id3Tag(unsynchronised, 20, 3, 0x80);
  Append(file, test::FakeAudio(2000));
  const std::string path = dir.Write("song.mp3", std::string(file.begin(), file.end()));
  EXPECT_EQ(ReadMp3Block(path).block, block);
  WriteReport report;
  ASSERT_TRUE(RemoveLyrics(path, &report)) << report.problem;
  EXPECT_EQ(report.upgraded_from, "2.3, unsynchronised");
  const Bytes now = ReadBytes(path);
  EXPECT_EQ(now[5], 0);  // no longer unsynchronised
  Bytes expected = test::Id3Frame("TIT2", test::TextFrameData("Title \xFF\xE0"));
  const Bytes now_area(now.begin() + 10, now.begin() + 10 + static_cast<std::ptrdiff_t>(expected.size()));
  EXPECT_EQ(now_area, expected);
  EXPECT_EQ(ReadMp3Block(path).state, kStateNoBlock);
  EXPECT_EQ(AudioOf(now), test::FakeAudio(2000));
  // Nothing left to remove: the file is not touched.
  EXPECT_FALSE(RemoveLyrics(path));
  EXPECT_EQ(ReadBytes(path), now);
}

// A tag that cannot be read whole is refused, and the report says what is
// wrong with it; the file stays as it was.
TEST_F(Id3v2UpgradeTest, TagsThatCannotBeReadWholeAreRefusedByName) {
  auto v22 = [](const Bytes& area, uint8_t flags = 0) {
    Bytes file = test::Id3Tag(area, 0, 2, flags);
    Append(file, test::FakeAudio(500));
    return file;
  };
  const Bytes title = {'T', 'T', '2', 0, 0, 5, 0, 'a', 'b', 'c', 'd'};
  Bytes past_end = title;
  Append(past_end, Bytes{'T', 'P', '1', 0, 1, 0, 0, 'x'});
  Bytes empty = title;
  Append(empty, Bytes{'T', 'P', '1', 0, 0, 0, 0, 0, 0});
  Bytes junk = title;
  Append(junk, Bytes{'t', 'p', '1', 0, 0, 1, 0, 0});
  Bytes after_padding = title;
  Append(after_padding, Bytes{0, 0, 0, 'x', 0});
  Bytes too_long = v22(title);
  too_long[8] = 0x7F;  // the tag claims about 16 KB
  struct Case {
    const char* what;
    Bytes file;
    int code;
    const char* problem;
  } cases[] = {
      {"frame past the tag", v22(past_end), kWriteTagNotRewritable,
       "its ID3v2 tag (2.2) cannot be read whole: its frame TP1 claims 256 bytes, more than the tag holds"},
      {"empty frame", v22(empty), kWriteTagNotRewritable, "its frame TP1 is empty"},
      {"no frame", v22(junk), kWriteTagNotRewritable, "it holds bytes that are no frame at byte 21"},
      {"bytes after the padding", v22(after_padding), kWriteTagNotRewritable,
       "no frame after its padding began (at byte 21)"},
      {"compressed", v22(title, 0x40), kWriteTagNotRewritable, "its version 2.2 tag is compressed"},
      {"longer than the file", too_long, kWriteCannotOpen, "its ID3v2 tag claims"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.Write("song.mp3", std::string(c.file.begin(), c.file.end()));
    WriteReport report;
    EXPECT_EQ(WriteBlockMp3(path, test::PlainTestBlock(1), "", &report), c.code);
    EXPECT_NE(report.problem.find(c.problem), std::string::npos) << report.problem;
    EXPECT_FALSE(RemoveLyrics(path));
    EXPECT_EQ(ReadBytes(path), c.file);
  }
}

// The upgrade is one atomic rewrite: a failure at any step leaves the old
// file (or, once renamed, the new one) and no temporary file.
TEST_F(Id3v2UpgradeTest, FailureAtEveryStepOfAnUpgradeLeavesOldOrNew) {
  const std::string path = Copy("id3v22.mp3");
  const Bytes original = ReadBytes(path);
  const Bytes block = test::PlainTestBlock(3);
  ASSERT_EQ(WriteBlockMp3(path, block, "", nullptr), kWriteOk);
  const Bytes wanted = ReadBytes(path);
  const int failed = test::FailAtEveryStep(
      [&] { dir.Write("id3v22.mp3", std::string(original.begin(), original.end())); },
      [&] { return WriteBlockMp3(path, block, "", nullptr) == kWriteOk; },
      [&](int step, bool ok) {
        const Bytes now = ReadBytes(path);
        EXPECT_TRUE(now == (ok ? wanted : original)) << "step " << step;
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.Folder()), fs::directory_iterator{}), 1)
            << "step " << step;
      });
  EXPECT_GE(failed, 4);  // create, write, flush, mode, rename
}

}  // namespace
}  // namespace zef
