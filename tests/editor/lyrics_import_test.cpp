// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "editor/editor_row.h"
#include "editor/lrc_importer.h"
#include "editor/lyrics_file_reader.h"
#include "editor/snc_importer.h"
#include "support/temp_dir.h"

namespace zef {
namespace {

using Lines = std::vector<std::string>;
using namespace std::string_literals;

// The mark that importers put wherever a lyric held a line break.
const std::string kMark(kBreakMark);
// U+AC00 in CP949 and in UTF-8.
const std::string kGa = "\xB0\xA1";
const std::string kGaUtf8 = "\xEA\xB0\x80";

// What an importer hands out, as two lists in step: times[i] belongs to lyrics[i].
struct Imported {
  Lines times;
  Lines lyrics;
};

// Both lists are taken from an importer passed as const, so the Take calls can be made on a const
// importer.
Imported Take(const LyricsImporter& importer) {
  Imported out;
  importer.TakeTimes(out.times);
  importer.TakeLyrics(out.lyrics);
  return out;
}

// Each call uses a fresh importer, so no lines carry over from an earlier case.
Imported ImportLrc(std::string_view text) {
  LrcImporter importer;
  importer.Parse(text);
  return Take(importer);
}

Imported ImportSnc(std::string_view text) {
  SncImporter importer;
  importer.Parse(text);
  return Take(importer);
}

// An LRC parse starts at the first "[00" and turns each time tag into the editor form:
// "[00:12.34]Hello" gives "00:12:34" and "Hello". Valid UTF-8 is converted to the ANSI code page,
// and text that is not valid UTF-8 is kept as it is.
TEST(LrcImporter, ReadsTimedLines) {
  struct Case {
    const char* what;
    std::string text;
    Lines times;
    Lines lyrics;
  } cases[] = {
      {"title tag before the first [00", "[ti:Song]\r\n[00:01.00]A\r\n", {"00:01:00"}, {"A"}},
      {"example of the format", "[00:12.34]Hello\r\n", {"00:12:34"}, {"Hello"}},
      {"tag without lyric; blank line",
       "[00:05.00]\r\n\r\n[00:06.00]B\r\n",
       {"00:05:00", "00:06:00"},
       {"", "B"}},
      {"last line without a break", "[00:01.00]A\r\n[00:02.00]B", {"00:01:00", "00:02:00"}, {"A", "B"}},
      {"line feeds alone", "[00:01.00]A\n[00:02.00]B\n", {"00:01:00", "00:02:00"}, {"A", "B"}},
      {"one line, no break at all", "[00:03.50]C", {"00:03:50"}, {"C"}},
      {"second tag stays in the lyric", "[00:01.00][00:02.00]A\r\n", {"00:01:00"}, {"[00:02.00]A"}},
      {"no [00 at all", "[ti:Song]\r\n[01:00.00]late\r\n", {}, {}},
      {"parse starts inside a line", "junk [00:01.00]A\r\n", {"00:01:00"}, {"A"}},
      {"tag lines after the start pass as they stand",
       "[00:01.00]A\r\n[ar:Artist]\r\n",
       {"00:01:00", "ar:Ar:ist"},
       {"A", ""}},
      {"minutes and seconds only", "[00:01]A\r\n", {"00:01"}, {"A"}},
      {"no closing bracket", "[00:01.00 A\r\n", {"00:01:00 A"}, {""}},
      {"untagged line keeps its text",
       "[00:01.00]A\r\nplain words\r\n",
       {"00:01:00", ""},
       {"A", "plain words"}},
      {"ANSI text passes unchanged", "[00:01.00]" + kGa + "\r\n", {"00:01:00"}, {kGa}},
      {"UTF-8 with a byte-order mark",
       "\xEF\xBB\xBF[ti:x]\r\n[00:01.00]" + kGaUtf8 + "\r\n",
       {"00:01:00"},
       {kGa}},
      {"UTF-8 without a mark",
       "[00:01.00]" + kGaUtf8 + " la\n[00:02.00]B",
       {"00:01:00", "00:02:00"},
       {kGa + " la", "B"}},
      {"ASCII with a byte-order mark", "\xEF\xBB\xBF[00:01.00]A", {"00:01:00"}, {"A"}},
  };
  // Each case is run through its own importer.
  for (const Case& c : cases) {
    Imported got = ImportLrc(c.text);
    EXPECT_EQ(got.times, c.times) << c.what;
    EXPECT_EQ(got.lyrics, c.lyrics) << c.what;
  }
}

// CountLines counts from the first "[00" on: the "[ti:x]" line is not counted and the blank line
// is, which gives 3, while Parse yields only 2 times.
TEST(LrcImporter, CountsTheLinesItAttempts) {
  LrcImporter importer;
  const std::string text = "[ti:x]\r\n[00:01.00]A\r\n\r\n[00:02.00]B";
  EXPECT_EQ(importer.CountLines(text), 3u);  // the blank line is attempted and yields nothing
  importer.Parse(text);
  EXPECT_EQ(importer.Times().size(), 2u);
  // A text without any "[00" counts as zero lines.
  EXPECT_EQ(importer.CountLines("no tags"), 0u);
  // A second parse replaces the first one's lines.
  importer.Parse("[00:09.00]Z");
  EXPECT_EQ(importer.Lyrics(), Lines{"Z"});
}

// IsValidUtf8 is the static check that decides whether LRC text is converted. It rejects overlong
// forms, surrogates, code points past U+10FFFF, sequences cut off by the end and bad continuation
// bytes.
TEST(LrcImporter, RecognisesUtf8ByStrictValidity) {
  struct Case {
    std::string bytes;
    bool valid;
  } cases[] = {
      {"plain", true},
      {kGaUtf8, true},
      {"\xF0\x9F\x8E\xB5", true},   // U+1F3B5
      {kGa, false},                 // CP949: B0 is no lead byte in UTF-8
      {"\xC0\x80", false},          // overlong
      {"\xE0\x80\x80", false},      // overlong
      {"\xED\xA0\x80", false},      // surrogate
      {"\xF4\x90\x80\x80", false},  // past U+10FFFF
      {"\xEA\xB0", false},          // cut off by the end
      {"\xEA\x41\x80", false},      // not a continuation byte
  };
  for (const Case& c : cases) EXPECT_EQ(LrcImporter::IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

// An .snc text: two leading bytes, then per line the time digits, the time
// mark, two bytes, the lyric, two bytes and the end mark.
std::string Snc(const std::vector<std::pair<std::string, std::string>>& lines) {
  // The two leading bytes come first, then one record per pair in the layout of the comment above.
  std::string s = "\r\n";
  for (const auto& [time, lyric] : lines) s += time + "\xA2\xD0\r\n" + lyric + "\r\n\xA2\xE2";
  return s;
}

// SNC time digits count hundredths and are shown as mm:ss:hh, so "12345" becomes "01:23:45".
// Leading blanks are skipped and the digits stop at the first non-digit, so "12x9" gives 12, which
// is "00:00:12". Any kind of line break inside a lyric becomes kMark, and a record without its end
// mark is dropped and ends the parse.
TEST(SncImporter, ReadsRecordsBetweenTheMarks) {
  struct Case {
    const char* what;
    std::string text;
    Lines times;
    Lines lyrics;
  } cases[] = {
      {"two records", Snc({{"12345", "a"}, {"100", kGa}}), {"01:23:45", "00:01:00"}, {"a", kGa}},
      {"breaks inside a lyric",
       Snc({{"1", "b\r\nc"}, {"2", "d\ne\rf"}}),
       {"00:00:01", "00:00:02"},
       {"b" + kMark + "c", "d" + kMark + "e" + kMark + "f"}},
      {"leading blanks, trailing garbage",
       Snc({{"  123", "x"}, {"12x9", "y"}}),
       {"00:01:23", "00:00:12"},
       {"x", "y"}},
      {"empty time and lyric parts", Snc({{"", ""}}), {"00:00:00"}, {""}},
      {"huge times are held, not wrapped", Snc({{"99999999999", "z"}}), {"9999:99:99"}, {"z"}},
      {"missing end mark ends the parse", Snc({{"100", "a"}}) + "200\xA2\xD0\r\nb\r\n", {"00:01:00"}, {"a"}},
      {"no time mark", "\r\nplain text\r\n", {}, {}},
  };
  for (const Case& c : cases) {
    Imported got = ImportSnc(c.text);
    EXPECT_EQ(got.times, c.times) << c.what;
    EXPECT_EQ(got.lyrics, c.lyrics) << c.what;
  }
  SncImporter importer;
  // For SNC, CountLines counts the records, here three.
  EXPECT_EQ(importer.CountLines(Snc({{"1", "a"}, {"2", "b"}, {"3", "c"}})), 3u);
}

// The importer is chosen by the text after the last ".", in any case. Results appends to the
// caller's lists, and an empty .lrc file still opens but adds nothing.
TEST(LyricsFileReader, ChoosesTheImporterByExtension) {
  test::TempDir dir;
  const std::string lrc = "[ti:x]\r\n[00:01.00]A\r\n[00:02.50]B\r\n";
  const std::string snc = Snc({{"100", "a"}});
  struct Case {
    std::string name;
    std::string bytes;
    bool ok;
    Lines times;
    Lines lyrics;
  } cases[] = {
      {"song.lrc", lrc, true, {"00:01:00", "00:02:50"}, {"A", "B"}},
      {"SONG.Lrc", lrc, true, {"00:01:00", "00:02:50"}, {"A", "B"}},
      {"Song.SNC", snc, true, {"00:01:00"}, {"a"}},
      {"song.snc.lrc", lrc, true, {"00:01:00", "00:02:50"}, {"A", "B"}},  // the last "." counts
      {"empty.lrc", "", true, {}, {}},
      {"song.txt", lrc, false, {}, {}},
      {"song.lrcx", lrc, false, {}, {}},
      {"song", lrc, false, {}, {}},
  };
  for (const Case& c : cases) {
    const std::string path = dir.Write(c.name, c.bytes);
    LyricsFileReader reader;
    EXPECT_EQ(reader.Open(path), c.ok) << c.name;
    // The entries already in the lists show whether Results appends to them or replaces them.
    Lines times{"kept"};
    Lines lyrics{"kept"};
    reader.Results(times, lyrics);
    Lines want_times{"kept"};
    Lines want_lyrics{"kept"};
    want_times.insert(want_times.end(), c.times.begin(), c.times.end());
    want_lyrics.insert(want_lyrics.end(), c.lyrics.begin(), c.lyrics.end());
    EXPECT_EQ(times, want_times) << c.name;  // appended, never replaced
    EXPECT_EQ(lyrics, want_lyrics) << c.name;
  }
}

// A missing path, a folder and a file longer than kMaxFileBytes (its first line alone puts it past
// the limit) are all refused.
TEST(LyricsFileReader, RefusesWhatIsNotAReadableLyricsFile) {
  test::TempDir dir;
  std::filesystem::create_directory(dir.Path("folder.lrc"));
  const std::string big =
      dir.Write("big.lrc", "[00:01.00]A\r\n" + std::string(LyricsFileReader::kMaxFileBytes, 'x'));
  const std::string good = dir.Write("good.lrc", "[00:01.00]A");
  for (const std::string& path : {dir.Path("missing.lrc"), dir.Path("folder.lrc"), big}) {
    LyricsFileReader reader;
    // Opening a good file first lets the test check that the failed open clears those results.
    ASSERT_TRUE(reader.Open(good));
    // A failed open forgets the file read before.
    EXPECT_FALSE(reader.Open(path)) << path;
    Lines times;
    Lines lyrics;
    reader.Results(times, lyrics);
    EXPECT_TRUE(times.empty() && lyrics.empty()) << path;
  }
}

// A wrong extension and a missing file are both reported with exactly one message, "Failed to open
// file", and the output lists are left empty.
TEST(ImportLyricsFile, ReportsFilesItCannotOpen) {
  test::TempDir dir;
  for (const std::string name : {"song.txt", "missing.lrc"}) {
    const std::string path = name == "song.txt" ? dir.Write(name, "[00:01.00]A\r\n") : dir.Path(name);
    RecordingMessageSink sink;
    Lines times;
    Lines lyrics;
    EXPECT_FALSE(ImportLyricsFile(path, times, lyrics, sink)) << name;
    EXPECT_TRUE(times.empty() && lyrics.empty()) << name;
    ASSERT_EQ(sink.messages.size(), 1u) << name;
    EXPECT_EQ(sink.messages[0].text, "Failed to open file");
  }

  RecordingMessageSink sink;
  Lines times;
  Lines lyrics;
  // A UTF-8 file written on Linux: no byte-order mark, line feeds only, no
  // break after the last line.
  const std::string path = dir.Write("utf8.lrc", "[ar:x]\n[00:01.00]" + kGaUtf8 + "\n[00:02.00]end");
  // A good import posts no message. The "[ar:x]" line before the first "[00" is dropped, and the
  // UTF-8 lyric arrives converted to CP949.
  EXPECT_TRUE(ImportLyricsFile(path, times, lyrics, sink));
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_EQ(times, (Lines{"00:01:00", "00:02:00"}));
  EXPECT_EQ(lyrics, (Lines{kGa, "end"}));
}

}  // namespace
}  // namespace zef
