// SPDX-License-Identifier: GPL-3.0-or-later
// Marking a file that carries lyrics already swaps the old block for the new
// one in one step: whatever step of the write fails, and wherever a killed
// writer stops, the file holds the old lyrics or the new ones, never none
// and never both.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "lyrics/model_catalogue.h"
#include "marking/text_marking.h"
#include "platform/message_sink.h"
#include "support/crash_injection.h"
#include "support/fixtures.h"
#include "support/id3_builder.h"
#include "support/ogg_reader.h"
#include "support/temp_dir.h"
#include "zef/block_decoder.h"
#include "zef/file_block.h"
#include "zef/ogg_lyrics.h"

namespace zef {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

constexpr int kModel1 = 0;  // variable rows: an OGG file takes it as a comment
constexpr int kModel2 = 1;  // fixed rows (0.9): an OGG file takes it as a trailer
constexpr SongFacts kSong{6000, 64};

std::string Lyrics(const std::string& first_line, int lines) {
  std::string text = "[00:01:00]" + first_line + "\r\n";
  for (int i = 1; i < lines; ++i) text += "[00:" + std::to_string(10 + i % 40) + ":00]more words\r\n";
  return text;
}

// One re-marking: the music file, the model and lyrics it is first marked
// with, and the model and lyrics it is marked with again.
struct Remark {
  const char* name;
  std::string file_name;
  Bytes music;
  int old_model;
  int new_model;
  std::string new_text;
};

class RemarkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LoadCatalogue(dir.Write("PlayerInfos.ini",
                                      "[MODEL1]\nName=MODEL1\nHiVersion=1\nLoVersion=2\n"
                                      "[MODEL2]\nName=MODEL2\nHiVersion=0\nLoVersion=9\n")),
              2);
  }
  void TearDown() override { FreeCatalogue(); }

  std::string Path(const Remark& r) const { return dir.Path("music/" + r.file_name); }

  // The file as the first marking left it.
  Bytes Marked(const Remark& r) {
    fs::remove_all(dir.Path("music"));
    fs::create_directory(dir.Path("music"));
    dir.Write("music/" + r.file_name, std::string(r.music.begin(), r.music.end()));
    SelectModel(r.old_model);
    EXPECT_EQ(EmbedLyricsText(Path(r), Lyrics("old words", 3), kSong, "", sink), 0) << r.name;
    SelectModel(r.new_model);
    return test::ReadFileBytes(Path(r));
  }
  void Restore(const Remark& r, const Bytes& marked) {
    for (const auto& e : fs::directory_iterator(dir.Path("music"))) fs::remove(e.path());
    dir.Write("music/" + r.file_name, std::string(marked.begin(), marked.end()));
  }
  bool Write(const Remark& r) { return EmbedLyricsText(Path(r), r.new_text, kSong, "", sink) == 0; }

  // The first line of the file's lyrics; "" when it has none. An OGG file
  // never holds a comment and a trailer at once.
  std::string FirstLine(const Remark& r) {
    const std::string path = Path(r);
    if (r.file_name.ends_with(".ogg")) {
      const test::OggContent content = test::ReadOgg(path);
      EXPECT_TRUE(content.opened) << r.name;
      bool comment = false;
      for (const auto& link : content.comments) {
        for (const std::string& c : link) comment = comment || c.starts_with("ZEF=");
      }
      EXPECT_FALSE(comment && ReadOggTrailer(path)) << r.name << ": two blocks";
    }
    FileBlock found = ReadFileBlock(path);
    if (found.state != 0) return "";
    std::optional<DecodedBlock> block = DecodeBlock(found.block, found.form, Catalogue(), AnsiCodePage());
    return block && !block->records.empty() ? block->records[0].text : "(damaged)";
  }

  static std::vector<Remark> Cases() {
    Bytes big_mp3 = test::Id3Tag(test::Id3Frame("TIT2", test::TextFrameData("Song")), 0);
    test::Append(big_mp3, test::FakeAudio(3 << 20));
    const Bytes mp3 = test::ReadFileBytes(test::Fixture("mp3/id3v2.mp3"));
    const Bytes ogg = test::ReadFileBytes(test::Fixture("ogg/plain.ogg"));
    const Bytes wma = test::ReadFileBytes(test::Fixture("wma/tagged.wma"));
    const std::string short_text = Lyrics("new words", 3);
    const std::string long_text = Lyrics("new words", 150);  // the tag must grow
    return {{"MP3 in place", "song.mp3", mp3, kModel1, kModel1, short_text},
            {"MP3 growth", "song.mp3", big_mp3, kModel1, kModel1, long_text},
            {"OGG comment", "song.ogg", ogg, kModel1, kModel1, short_text},
            {"OGG trailer", "song.ogg", ogg, kModel2, kModel2, short_text},
            {"OGG comment to trailer", "song.ogg", ogg, kModel1, kModel2, short_text},
            {"OGG trailer to comment", "song.ogg", ogg, kModel2, kModel1, short_text},
            {"WMA", "song.wma", wma, kModel1, kModel2, short_text}};
  }

  test::TempDir dir;
  RecordingMessageSink sink;
};

TEST_F(RemarkTest, FailureAtEveryStepKeepsTheOldLyricsOrTheNew) {
  for (const Remark& r : Cases()) {
    SCOPED_TRACE(r.name);
    const Bytes marked = Marked(r);
    ASSERT_EQ(FirstLine(r), "old words");
    int olds = 0;
    const int failed = test::FailAtEveryStep(
        [&] { Restore(r, marked); }, [&] { return Write(r); },
        [&](int step, bool ok) {
          // (A step after the write, the flush, may fail
          // with the new lyrics in place.)
          const std::string now = FirstLine(r);
          EXPECT_TRUE(now == "new words" || (!ok && now == "old words")) << "step " << step << ": " << now;
          olds += now == "old words";
          EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path("music")), fs::directory_iterator{}), 1)
              << "step " << step;
        });
    EXPECT_GE(failed, 1);
    EXPECT_GE(olds, 1);
  }
}

// A writer killed with SIGKILL at random points: the old lyrics or the new.
TEST_F(RemarkTest, KillingTheWriterAtRandomPointsKeepsTheOldLyricsOrTheNew) {
  unsigned seed = 20240917;
  for (const Remark& r : Cases()) {
    SCOPED_TRACE(r.name);
    const Bytes marked = Marked(r);
    int olds = 0, news = 0;
    const int killed = test::KillAtRandomPoints([&] { Restore(r, marked); }, [&] { return Write(r); },
                                                [&](int kill) {
                                                  const std::string now = FirstLine(r);
                                                  EXPECT_TRUE(now == "old words" || now == "new words")
                                                      << "kill " << kill << ": " << now;
                                                  olds += now == "old words";
                                                  news += now == "new words";
                                                },
                                                12, seed++);
    ASSERT_GE(killed, 0) << "fork failed";
    std::printf("%s: %d of 12 writers killed before finishing; old lyrics %d times, new %d times\n", r.name,
                killed, olds, news);
    EXPECT_EQ(olds + news, 12);
  }
}

}  // namespace
}  // namespace zef
