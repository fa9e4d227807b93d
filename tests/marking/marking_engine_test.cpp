// SPDX-License-Identifier: GPL-3.0-or-later
// The marking engine against the real lyrics service on a loopback port.
#include "marking/marking_engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "lyrics/model_catalogue.h"
#include "lyrics/synced_lyrics_parser.h"
#include "marking/lyrics_upload.h"
#include "marking/marking_results.h"
#include "marking/text_marking.h"
#include "media/id3_tags.h"
#include "platform/message_sink.h"
#include "service/lyrics_client.h"
#include "service/running_service.h"
#include "support/fixtures.h"
#include "zef/block_decoder.h"
#include "zef/file_block.h"
#include "zef/file_info_reader.h"

namespace zef {
namespace {

// The expected records below read these tags as centiseconds: [00:01:00] becomes 100, [00:02:50]
// becomes 250 and [00:04:00] becomes 400.
const std::string kLyrics = "[00:01:00]Hello & welcome\r\n[00:02:50]second line\r\n[00:04:00]third";

class MarkingEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // LoadCatalogue returns how many models it read, here two. Only MODEL1 has VBRSupport=1.
    ASSERT_EQ(LoadCatalogue(dir.Write("PlayerInfos.ini", "[MODEL1]\nName=MODEL1\nHiVersion=1\nLoVersion=2\n"
                                                         "VBRSupport=1\n[MODEL2]\nName=MODEL2\nHiVersion=0\n"
                                                         "LoVersion=9\n")),
              2);
    // Registers kLyrics under this singer and title; the fixture file names below must yield these
    // values for MarkFromService to find them.
    service.Add("Some Singer", "Some Song", 2, kLyrics);
    // Marking options are process-wide. SetUp sets them to 2 and TearDown resets them, because the
    // id3v1 test changes them.
    SetMarkingOptions(2);
  }
  void TearDown() override {
    // The catalogue is global as well, so it is freed after each test and loaded again by the next
    // SetUp.
    FreeCatalogue();
    SetMarkingOptions(2);
  }
  std::string Copy(const std::string& fixture, const std::string& name) {
    return test::CopyFixture(dir, fixture, name);
  }
  // The texts and times of the block in `path`, decoded.
  std::vector<std::pair<int32_t, std::string>> Records(const std::string& path) {
    // Any state but 0 fails the check and names the path; the decode below then finds no block and
    // the list stays empty.
    FileBlock found = ReadFileBlock(path);
    EXPECT_EQ(found.state, 0) << path;
    // Decoded with the form that ReadFileBlock reported, the loaded catalogue and the ANSI code
    // page; a failed decode gives an empty list.
    auto block = DecodeBlock(found.block, found.form, Catalogue(), AnsiCodePage());
    std::vector<std::pair<int32_t, std::string>> out;
    if (block) {
      for (const DecodedRecord& r : block->records) out.emplace_back(r.time_cs, r.text);
    }
    return out;
  }
  int Mark(const std::string& path) {
    // The lyrics found go into this local and are dropped; only the result code is returned.
    std::string lyrics;
    return engine.MarkFromService(path, lyrics);
  }

  test::TempDir dir;
  test::RunningService service;
  RecordingMessageSink sink;
  // Declared after service and sink: members are built in order, so the client gets an existing
  // session, and the engine an existing client and sink.
  LyricsClient client{service.session};
  MarkingEngine engine{client, sink};
};

TEST_F(MarkingEngineTest, MarksEveryTypeWithTheServicesLyrics) {
  const std::vector<std::pair<int32_t, std::string>> expected = {
      {100, "Hello & welcome"}, {250, "second line"}, {400, "third"}};
  // Both the "Singer - Song" and the "Singer-Song" file names have to lead to the same service
  // entry.
  for (const auto& [fixture, name] : std::vector<std::pair<std::string, std::string>>{
           {"mp3/id3v2.mp3", "Some Singer - Some Song.mp3"},
           {"mp3/mpeg1-cbr-stereo.mp3", "Some Singer-Some Song.mp3"},
           {"ogg/bare.ogg", "Some Singer - Some Song.ogg"},
           {"wma/plain.wma", "Some Singer - Some Song.wma"}}) {
    std::string path = Copy(fixture, name);
    // ASSERT ends the test at the first fixture that fails, so Records is never read from an
    // unmarked copy.
    ASSERT_EQ(Mark(path), kMarked) << fixture;
    EXPECT_EQ(Records(path), expected) << fixture;
  }
}

TEST_F(MarkingEngineTest, ClassesThatCannotBeMarked) {
  struct Case {
    std::string path;
    int code;
  } cases[] = {
      {Copy("mp3/drm-wrapper.mp3", "Some Singer - Some Song.mp3"), kMp3Protected},
      {dir.Path("missing.mp3"), kFileMissing},
      {dir.Write("Some Singer - Some Song.flac", "x"), kUnplayableFile},
      {Copy("mp3/id3v2.mp3", "Nobody - Nothing.mp3"), kNoResult},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Mark(c.path), c.code) << c.path;
    // Each class is returned by Mark and is also mapped by MarkingMessage to the text the user
    // sees; the last branch covers kNoResult.
    EXPECT_STREQ(MarkingMessage(c.code), c.code == kMp3Protected ? "Sorry, You can't input lyrics, because of DRM protection."
                                         : c.code == kFileMissing ? "File not Existing!"
                                         : c.code == kUnplayableFile ? "Unplayable File!"
                                                                     : "No Result!");
  }
  // A VBR file needs a model that plays VBR lyrics.
  ASSERT_TRUE(SelectModel(1));
  // The next test marks this same VBR fixture with the default model and succeeds, so
  // kVbrNotSupported comes from the model selected here.
  EXPECT_EQ(Mark(Copy("mp3/mpeg1-vbr-xing.mp3", "Some Singer - Some Song.mp3")), kVbrNotSupported);
}

TEST_F(MarkingEngineTest, VbrBitRateIsZeroFromTheQueryAnd101FromAChoice) {
  std::string path = Copy("mp3/mpeg1-vbr-xing.mp3", "Some Singer - Some Song.mp3");
  ASSERT_EQ(Mark(path), kMarked);
  // Decoded as BlockForm::kPlain directly, without the form that ReadFileBlock reports.
  auto block = DecodeBlock(ReadFileBlock(path).block, BlockForm::kPlain, Catalogue(), AnsiCodePage());
  ASSERT_TRUE(block);
  EXPECT_EQ(block->bit_rate_kbps, 0);
  std::string lyrics;
  // MarkWithChosen rewrites the block of the file that is already marked, and the bit rate stored
  // changes from 0 to 101.
  ASSERT_EQ(engine.MarkWithChosen("Some Singer", "Some Song", lyrics, path), kMarked);
  block = DecodeBlock(ReadFileBlock(path).block, BlockForm::kPlain, Catalogue(), AnsiCodePage());
  EXPECT_EQ(block->bit_rate_kbps, 101);
  // MarkWithChosen also hands the chosen lyrics back through its out parameter.
  EXPECT_NE(lyrics.find("second line"), std::string::npos);
}

TEST_F(MarkingEngineTest, Id3v1PolicyForLyricsFoundByTheFileName) {
  // id3v1.mp3 carries the tags "Padded Title" and "Test Artist", which the
  // service does not know: the lyrics are found by the file-name values
  // ("4"), which policy 1 writes into the tag.
  const QueryValues values = LyricsClient::ValuesForFile(dir.Path("Some Singer - Some Song.mp3"), {});
  struct Case {
    int policy;
    std::string title;
    std::string artist;
  } cases[] = {{2, "Padded Title", "Test Artist"},
               {3, "Padded Title", "Test Artist"},
               {1, values.f_title, values.f_name}};
  for (const Case& c : cases) {
    SetMarkingOptions(c.policy);
    // A fresh copy on each round, so a tag written under one policy does not carry into the next.
    std::string path = Copy("mp3/id3v1.mp3", "Some Singer - Some Song.mp3");
    ASSERT_EQ(Mark(path), kMarked) << c.policy;
    FileInfo info;
    ReadFileInfo(path, info, sink);
    EXPECT_EQ(std::string(info.title), c.title) << c.policy;
    EXPECT_EQ(std::string(info.artist), c.artist) << c.policy;
  }
  // Policy 3 writes a tag where there is none.
  SetMarkingOptions(3);
  std::string bare = Copy("mp3/mpeg1-cbr-stereo.mp3", "Some Singer - Some Song.mp3");
  // Size taken before marking: policy 3 adding a tag to a bare file must make it larger.
  const auto size = std::filesystem::file_size(bare);
  ASSERT_EQ(Mark(bare), kMarked);
  FileInfo info;
  ReadFileInfo(bare, info, sink);
  EXPECT_EQ(std::string(info.title), values.f_title);
  EXPECT_GT(std::filesystem::file_size(bare), size);
}

TEST_F(MarkingEngineTest, CopiesGoToTheTargetFolderAndLeaveTheFileAlone) {
  std::string path = Copy("mp3/id3v2.mp3", "Some Singer - Some Song.mp3");
  const std::string before = dir.Read("Some Singer - Some Song.mp3");
  std::filesystem::create_directory(dir.Path("out"));
  std::string lyrics;
  // true, together with a folder, writes a marked copy there; the source bytes are compared
  // afterwards to show the source did not change.
  ASSERT_EQ(engine.MarkFromService(path, lyrics, true, dir.Path("out")), kMarked);
  EXPECT_EQ(dir.Read("Some Singer - Some Song.mp3"), before);
  EXPECT_EQ(Records(dir.Path("out/Some Singer - Some Song.mp3")).size(), 3u);
  // The copy exists now: a second run refuses to overwrite it.
  EXPECT_EQ(engine.MarkFromService(path, lyrics, true, dir.Path("out")), 11);
  // A target folder that does not exist returns the same code, 11, as an existing copy.
  EXPECT_EQ(engine.MarkFromService(path, lyrics, true, dir.Path("no-such-folder")), 11);
}

TEST_F(MarkingEngineTest, FetchForDisplayWritesNothing) {
  std::string lyrics;
  EXPECT_EQ(engine.FetchForDisplay("", "Some Song", lyrics), kParameterError);
  EXPECT_EQ(engine.FetchForDisplay("Nobody", "Nothing", lyrics), kChosenNotFound);
  ASSERT_EQ(engine.FetchForDisplay("Some Singer", "Some Song", lyrics), kMarked);
  // The display text drops the time tags and ends every line with CRLF, the last one too, although
  // kLyrics has nothing after "third".
  EXPECT_EQ(lyrics, "Hello & welcome\r\nsecond line\r\nthird\r\n");
}

TEST_F(MarkingEngineTest, UploadSendsTheFormTheServiceStores) {
  std::string path = Copy("mp3/id3v1.mp3", "My & Song.mp3");
  ASSERT_TRUE(UploadLyrics(path, "[00:01:00]rock & roll\r\n[00:02:00]more", client, sink));
  // The post is not answered: wait until the service has stored it.
  for (int i = 0; i < 300 && service.library->UploadCount() < 1; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::vector<LyricsUpload> uploads = service.library->Uploads();
  ASSERT_EQ(uploads.size(), 1u);
  // filename is the file name without its extension; singer and title come from the file's id3v1
  // tags, not from its name.
  EXPECT_EQ(uploads[0].filename, "My & Song");
  EXPECT_EQ(uploads[0].singer, "Test Artist");
  EXPECT_EQ(uploads[0].title, "Padded Title");
  EXPECT_EQ(uploads[0].fac_id, std::string(kClientId));
  // The expected mptime for lyrics whose first tag is [00:01:00].
  EXPECT_EQ(uploads[0].mptime, "00:01");
  // The CRLF between lines is gone in what is stored; the tags and the ampersand stay as written.
  EXPECT_EQ(uploads[0].contents, "[00:01:00]rock & roll[00:02:00]more");

  // The transfer command asks first and reports the outcome.
  sink.answers = {MessageAnswer::Yes, MessageAnswer::Yes, MessageAnswer::No};
  EXPECT_FALSE(OfferUpload(dir.Path("nodot"), "", client, sink));
  EXPECT_EQ(sink.messages.back().text, "Empty transfer data!");
  // CRLF-only lyrics still report Transfer OK, though the service stores nothing for them, as the
  // upload count afterwards shows.
  EXPECT_TRUE(OfferUpload(dir.Write("nodot", "x"), "\r\n", client, sink));
  EXPECT_EQ(sink.messages.back().text, "Transfer OK.");
  // The service stores no form without lyrics: the next one is the second.
  ASSERT_TRUE(UploadLyrics(dir.Path("nodot"), "[00:03:00]after", client, sink));
  for (int i = 0; i < 300 && service.library->UploadCount() < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(service.library->Uploads().back().filename, "nodot");
  EXPECT_EQ(service.library->Uploads().back().contents, "[00:03:00]after");
  // Answered No: no post is made, and the store still holds two uploads.
  EXPECT_FALSE(OfferUpload(path, "x", client, sink));  // answered No
  EXPECT_EQ(service.library->Uploads().size(), 2u);
}

TEST(MarkingUpload, ClosedServiceGetsNoPost) {
  ServiceSettings settings;
  // With uploads disabled on the service, even a Yes ends in "Transfer fail." and nothing is
  // stored.
  settings.upload_enabled = false;
  test::RunningService service(settings);
  test::TempDir dir;
  RecordingMessageSink sink;
  LyricsClient client(service.session);
  sink.answers = {MessageAnswer::Yes};
  EXPECT_FALSE(OfferUpload(dir.Write("a.mp3", "x"), "[00:01:00]x", client, sink));
  EXPECT_EQ(sink.messages.back().text, "Transfer fail.");
  EXPECT_EQ(service.library->UploadCount(), 0);
}

}  // namespace
}  // namespace zef
