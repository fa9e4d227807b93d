// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seeds that are made with the program's own encoders (lyrics
// blocks of every model in both forms, scrambled payloads) or that are short
// texts, one folder per fuzz target under the folder given. The file
// fixtures are added by fuzz/make-corpora.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "lyrics/synced_lyrics_parser.h"
#include "platform/code_page.h"
#include "service/lyrics_payload.h"
#include "zef/block_encoder.h"
#include "zef/block_key.h"

namespace {

// Set once in main before the first Put, and shared by every Put call.
std::filesystem::path out_root;

// create_directories does nothing when the folder already exists, so repeated calls for one target
// are harmless.
void Put(const std::string& target, const std::string& name, std::string_view bytes) {
  std::filesystem::path folder = out_root / target;
  std::filesystem::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One text covers several row kinds: a bare time row, rows ending in CR LF, a 40-character run,
// trailing spaces, a last row with no line end, and a large time. Its non-ASCII bytes are kept as
// they stand.
const std::string kSynced = "[00:01:50]\xB0\xA1\xB3\xAA la\r\n[00:03:00]\r\n[00:04:00]" +
                            std::string(40, 'x') + "\xA1\xE9second row\r\n[01:02:03]  end \r\n[60:00:00]last";

}  // namespace

int main(int argc, char** argv) {
  using namespace zef;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
    return 2;
  }
  out_root = argv[1];
  ModelCatalogue& catalogue = fuzz::FuzzCatalogue();

  for (int m = 0; m < catalogue.Count(); ++m) {
    catalogue.Select(m);
    for (int high_bit = 0; high_bit < 2; ++high_bit) {
      // The model index sits in the low bits, with 0x80 added for the high-bit form: model 1 in
      // high-bit form gives 0x81.
      const uint8_t selector = static_cast<uint8_t>(m | (high_bit ? 0x80 : 0));
      Put("synced_lyrics", "model" + std::to_string(m) + "-" + std::to_string(high_bit),
          std::string{static_cast<char>(selector), '\x10', '\x00'} + kSynced);

      ParsedLyrics parsed =
          SyncedLyricsParser(catalogue.Current(), AnsiCodePage(), 9000).Parse(kSynced, high_bit);
      BlockParams params = BlockParams::From(catalogue.Current(), 128);
      BlockKey key{};
      std::vector<uint8_t> block = high_bit
                                       ? EncodeHighBitBlock(parsed.records, parsed.record_bytes, params, key)
                                       : EncodePlainBlock(parsed.records, parsed.record_bytes, params, key);
      // The leading byte is 0 or 1, which the block decoder fuzzer reads as bit 0 to choose the
      // form the block was encoded in.
      std::string bytes(1, static_cast<char>(high_bit));
      bytes.append(block.begin(), block.end());
      Put("block_decoder", "model" + std::to_string(m) + "-" + std::to_string(high_bit), bytes);
    }
  }
  // The explicit length of 13 (three NULs plus ten characters) keeps the leading NUL bytes, which
  // a plain C string would end at.
  Put("synced_lyrics", "short", std::string("\x00\x00\x00[00:00:00]", 13));

  // Both payload seeds start with a 0x40 byte. The second also puts an HTML line before the
  // payload.
  const std::string payload = ScrambleLyrics("[00:01:00]Twinkle, twinkle\r\n[00:04:00]little star", 0x1234);
  Put("service_answers", "payload", "\x40" + payload);
  Put("service_answers", "http-payload", "\x40<html>\r\n" + payload);
  // The literal is split so the hex escape stops at \x03; written together, the following digit 2
  // would be read as part of it.
  Put("service_answers", "search-list",
      "\x03"
      "2@#Artist@#Title@#Other@#Song@#");
  Put("service_answers", "candidate-list",
      "\x05"
      "2@#Artist@#Title 3:25@#90@#Other@#Song 10:01@#75@#");

  // Split for the same reason: the digits after \xE2 would otherwise join the hex escape.
  const std::string snc_line =
      "\xA2\xE2"
      "12345\xA2\xD0\r\nline one\r\nand two\r\n\xA2\xE2";
  Put("snc_import", "two-lines",
      "\xA2\xE2"
      "00100\xA2\xD0\r\nfirst\r\n\xA2\xE2"
      "12345\xA2\xD0\r\nsecond\rthird\n\r\n\xA2\xE2");
  Put("snc_import", "one-line", snc_line);
  // The seed starts with a UTF-8 byte order mark, has two times on one row, and ends inside an
  // unclosed time tag.
  Put("lrc_import", "utf8-mark",
      "\xEF\xBB\xBF[ti:T]\n[00:01.00]\xEA\xB0\x80\r\n[00:02.50][00:03.00]x\n[00:04");
  // Non-ASCII bytes, an empty row, a row with no tag, and again a final unclosed tag.
  Put("lrc_import", "ansi", "[00:01.00]\xB0\xA1\n\n[00:02.00]\nno tag\n[00:03.00");
  return 0;
}
