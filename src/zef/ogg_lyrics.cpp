// SPDX-License-Identifier: GPL-3.0-or-later
#include "zef/ogg_lyrics.h"

#include <sys/stat.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

#include "lyrics/model_catalogue.h"
#include "media/ogg_comment_editor.h"
#include "platform/ascii_text.h"
#include "platform/file_identity.h"
#include "platform/music_file_io.h"
#include "zef/block_encoder.h"

namespace zef {

namespace {

// The last twelve bytes of a trailer: two 0x80 bytes, the four size groups at offsets 2..5, then
// the "ENDZEF" mark at offsets 6..11.
constexpr size_t kTrailerEnd = 12;  // six size bytes and "ENDZEF"

// Stores the low 28 bits of value as four 7-bit groups, most significant first, each byte with bit
// 7 set so that none is zero. Higher bits are lost. Example: 300 gives 0x80 0x80 0x82 0xAC.
void PutGroups4(uint8_t* p, uint32_t value) {
  p[0] = static_cast<uint8_t>(0x80 | ((value >> 21) & 0x7F));
  p[1] = static_cast<uint8_t>(0x80 | ((value >> 14) & 0x7F));
  p[2] = static_cast<uint8_t>(0x80 | ((value >> 7) & 0x7F));
  p[3] = static_cast<uint8_t>(0x80 | (value & 0x7F));
}

// Inverse of PutGroups4; bit 7 of each byte is ignored. Example: 0x80 0x80 0x82 0xAC gives 2 << 7
// | 44 = 300.
uint32_t ReadGroups4(const uint8_t* p) {
  return ((p[0] & 0x7Fu) << 21) | ((p[1] & 0x7Fu) << 14) | ((p[2] & 0x7Fu) << 7) | (p[3] & 0x7Fu);
}

// Where a valid trailer starts ("ZEF=") and its length counted as the size
// bytes count it; nullopt when the file does not end with one.
struct TrailerPlace {
  // Offset of "ZEF=" in the file.
  uint64_t start = 0;
  uint32_t size = 0;  // "ZEF=" and the pseudo-frame
};

// Reads the last twelve bytes, takes the size from the groups and accepts the trailer only when
// "ZEF=" sits exactly size + 12 bytes before the end. Example: a 1000-byte file with size 30 gives
// start 958. The two leading 0x80 bytes are not checked.
std::optional<TrailerPlace> FindTrailer(const std::string& path) {
  if (!IsRegularFile(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  struct stat st;
  if (!in || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  const uint64_t file_size = static_cast<uint64_t>(st.st_size);
  // At least "ZEF=" plus the twelve end bytes, so 16 bytes.
  if (file_size < kTrailerEnd + 4) return std::nullopt;
  uint8_t end[kTrailerEnd];
  in.seekg(static_cast<std::streamoff>(file_size - kTrailerEnd));
  in.read(reinterpret_cast<char*>(end), kTrailerEnd);
  if (!in || std::memcmp(end + 6, "ENDZEF", 6) != 0) return std::nullopt;
  const uint32_t size = ReadGroups4(end + 2);
  // A size below 4 cannot cover "ZEF=", and a larger one than the file allows would start before
  // the file's first byte.
  if (size < 4 || uint64_t{size} + kTrailerEnd > file_size) return std::nullopt;
  TrailerPlace place{file_size - kTrailerEnd - size, size};
  char mark[4];
  in.seekg(static_cast<std::streamoff>(place.start));
  in.read(mark, 4);
  if (!in || std::memcmp(mark, "ZEF=", 4) != 0) return std::nullopt;
  return place;
}

// LookAt, RewriteStream and both removals use this one test, so they agree on which comments count
// as ZEF comments.
bool IsZefComment(const std::string& comment) { return PrefixEqualNoCase(comment, "ZEF=", 4); }

// A problem already put in the report by the produce step is kept, not overwritten with the errno
// text.
int CodeOfRewrite(MusicFileIo::Status status, WriteReport* report) {
  if (status != MusicFileIo::Status::kOk && report != nullptr && report->problem.empty()) {
    report->problem = MusicFileIo::Explain(status, errno);
  }
  switch (status) {
    case MusicFileIo::Status::kOk:
      return kOggWritten;
    case MusicFileIo::Status::kCannotOpen:
      return kOggTempCannotCreate;
    default:
      return kOggTempWriteFailed;
  }
}

// Reads the file's first `limit` bytes.
class LimitedReader {
 public:
  // The file is opened here; ok() says whether that worked. limit_ is kept so that RewriteStream
  // can tell whether this reader stops at the end it needs.
  LimitedReader(const std::string& path, uint64_t limit)
      : in_(std::fopen(path.c_str(), "rb")), limit_(limit), left_(limit) {}
  ~LimitedReader() {
    if (in_ != nullptr) std::fclose(in_);
  }
  LimitedReader(const LimitedReader&) = delete;
  LimitedReader& operator=(const LimitedReader&) = delete;
  bool ok() const { return in_ != nullptr; }
  uint64_t limit() const { return limit_; }
  // Each request is cut to what is left before the limit, so reads never pass it. Example: limit
  // 1000, 900 read, a request of 4096 reads at most 100. Returns 0 at the limit or at end of file.
  size_t Read(char* buf, size_t size) {
    size = static_cast<size_t>(std::min<uint64_t>(size, left_));
    size_t n = std::fread(buf, 1, size, in_);
    left_ -= n;
    return n;
  }

 private:
  std::FILE* in_;
  uint64_t limit_;
  uint64_t left_;
};

// What the file holds of lyrics now: its comments (when its headers can be
// read), whether one is a ZEF comment, and its trailer.
struct OggLyricsNow {
  // Stays false when the path is no regular file, stat fails or the file cannot be opened.
  bool opened = false;
  bool headers_read = false;
  std::string headers_problem;  // why the headers cannot be read
  bool zef_comment = false;
  std::optional<TrailerPlace> trailer;
  uint64_t size = 0;
  // The Vorbis stream ends where a trailer starts, so readers limited to this never hand trailer
  // bytes to the editor.
  uint64_t stream_end() const { return trailer ? trailer->start : size; }
  // The stream as read so far, its headers open: a rewrite goes on from
  // here instead of reading them again (once).
  std::unique_ptr<LimitedReader> reader;
  // Reads through reader, so the two are moved together and the reader must live as long as the
  // editor is used.
  std::unique_ptr<OggCommentEditor> editor;
};

// Finds the trailer first, so that the header reader stops before it. Reader and editor are kept
// in the result only when the headers were read; otherwise headers_problem says why.
OggLyricsNow LookAt(const std::string& path) {
  OggLyricsNow now;
  if (!IsRegularFile(path)) return now;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return now;
  now.size = static_cast<uint64_t>(st.st_size);
  now.trailer = FindTrailer(path);
  auto reader = std::make_unique<LimitedReader>(path, now.stream_end());
  if (!reader->ok()) return now;
  now.opened = true;
  auto editor = std::make_unique<OggCommentEditor>();
  LimitedReader* from = reader.get();
  // The lambda holds the raw pointer; moving the unique_ptr into the result later does not move
  // the reader, so the pointer stays valid.
  now.headers_read = editor->Open([from](char* buf, size_t size) { return from->Read(buf, size); });
  if (!now.headers_read) {
    now.headers_problem = editor->LastError();
    return now;
  }
  for (const std::string& c : editor->Comments()) now.zef_comment = now.zef_comment || IsZefComment(c);
  now.reader = std::move(reader);
  now.editor = std::move(editor);
  return now;
}

// Rewrites the file through a new file renamed over it: the stream up to
// the trailer, its comment header with every ZEF comment dropped and `zef`
// (when not empty) put first, then `tail` (a new trailer, or nothing).
int RewriteStream(const std::string& path, OggLyricsNow& now, const std::string& zef,
                  const std::vector<uint8_t>& tail, const std::string& copy_path, WriteReport* report) {
  // Holds a reason found inside produce; it is returned only when the rewrite reports that produce
  // failed.
  int code = kOggWritten;
  auto produce = [&](MusicFileIo::Output& out) {
    // The headers LookAt read, when it read them up to the same end.
    std::unique_ptr<LimitedReader> reader = std::move(now.reader);
    std::unique_ptr<OggCommentEditor> opened = std::move(now.editor);
    // A fresh reader and editor are opened when LookAt kept none, or when its reader stops at a
    // different end; RemoveZefComment clears the trailer, so its stream runs to the end of the
    // file.
    if (!opened || reader->limit() != now.stream_end()) {
      reader = std::make_unique<LimitedReader>(path, now.stream_end());
      opened = std::make_unique<OggCommentEditor>();
      LimitedReader* from = reader.get();
      if (!reader->ok() || !opened->Open([from](char* buf, size_t size) { return from->Read(buf, size); })) {
        code = kOggCannotRead;
        if (report != nullptr) {
          report->problem = "its Ogg Vorbis headers cannot be read: " + opened->LastError();
        }
        return false;
      }
    }
    OggCommentEditor& editor = *opened;
    // Moves the old comments out of the editor's own list, which is then refilled: the new ZEF
    // comment first, then every non-ZEF comment in its old order.
    std::vector<std::string> old = std::move(editor.Comments());
    std::vector<std::string>& comments = editor.Comments();
    comments.clear();
    // An empty zef only removes ZEF comments.
    if (!zef.empty()) comments.push_back(zef);
    for (std::string& c : old) {
      if (!IsZefComment(c)) comments.push_back(std::move(c));
    }
    if (!editor.Write([&out](const void* data, size_t size) { return out.Write(data, size); })) {
      // A stream the editor cannot carry over whole is refused; a failed
      // write of the new file has its own reason.
      code = editor.LastError() == OggCommentEditor::kWriteFailed ? kOggTempWriteFailed : kOggCannotRead;
      if (report != nullptr) report->problem = editor.LastError();
      return false;
    }
    // The stream was read only up to stream_end, so an old trailer is left out and only tail
    // follows.
    return out.Write(tail.data(), tail.size());
  };
  MusicFileIo::Status status = MusicFileIo::Rewrite(path, produce, copy_path);
  // Other failures, such as a failed write of tail, are mapped by CodeOfRewrite.
  if (status == MusicFileIo::Status::kProduceFailed && code != kOggWritten) return code;
  return CodeOfRewrite(status, report);
}

// The file's bytes up to `end`, then `tail`, through a new file.
int RewriteRaw(const std::string& path, uint64_t end, const std::vector<uint8_t>& tail,
               const std::string& copy_path, WriteReport* report) {
  // Copies the first end bytes in 1 MiB chunks, then tail, without parsing the Ogg stream.
  auto produce = [&](MusicFileIo::Output& out) {
    LimitedReader reader(path, end);
    if (!reader.ok()) return false;
    std::vector<char> buf(1 << 20);
    for (size_t n; (n = reader.Read(buf.data(), buf.size())) > 0;) {
      if (!out.Write(buf.data(), n)) return false;
    }
    return out.Write(tail.data(), tail.size());
  };
  return CodeOfRewrite(MusicFileIo::Rewrite(path, produce, copy_path), report);
}

// With a copy path different from path, the file is first copied there and the trailer is appended
// to the copy, so the original is untouched.
int AppendTrailer(const std::string& path, const std::vector<uint8_t>& bytes, const std::string& copy_path,
                  WriteReport* report) {
  std::string file = path;
  if (!copy_path.empty() && copy_path != path) {
    if (MusicFileIo::WriteCopy(path, copy_path, {}, 0) != MusicFileIo::Status::kOk) {
      // Any failed copy is reported as a file that cannot be opened.
      if (report != nullptr) report->problem = MusicFileIo::Explain(MusicFileIo::Status::kCannotOpen, errno);
      return kOggTrailerCannotOpen;
    }
    file = copy_path;
  }
  const MusicFileIo::Status status = MusicFileIo::Append(file, bytes);
  if (status != MusicFileIo::Status::kOk && report != nullptr) {
    report->problem = MusicFileIo::Explain(status, errno);
  }
  switch (status) {
    case MusicFileIo::Status::kOk:
      return kOggWritten;
    case MusicFileIo::Status::kWriteFailed:
      return kOggTrailerWriteFailed;
    default:
      return kOggTrailerCannotOpen;
  }
}

}  // namespace

// The 0x80 fill already gives bytes 8..13 and 15. Example: a 10-byte block gives a 26-byte frame
// with size field 16, written as 0x80 0x80 0x80 0x90.
std::vector<uint8_t> MakePseudoFrame(std::span<const uint8_t> block) {
  std::vector<uint8_t> frame(16 + block.size(), 0x80);
  std::memcpy(frame.data(), "USLT", 4);
  PutGroups4(&frame[4], static_cast<uint32_t>(block.size() + 6));
  frame[14] = ')';
  std::copy(block.begin(), block.end(), frame.begin() + 16);
  return frame;
}

// A stated size below 6 gives an empty block, and a size larger than the frame is cut. Example: a
// 26-byte frame stating 100 yields bytes 16..25. Bytes 8..15 are not checked.
std::optional<std::span<const uint8_t>> PseudoFrameBlock(std::span<const uint8_t> frame) {
  if (frame.size() < 16 || std::memcmp(frame.data(), "USLT", 4) != 0) return std::nullopt;
  uint32_t stated = ReadGroups4(&frame[4]);
  size_t length = stated >= 6 ? stated - 6 : 0;
  return frame.subspan(16, std::min(length, frame.size() - 16));
}

// Example: a 26-byte frame gives a size of 30 and a 42-byte trailer, which FindTrailer then finds
// 42 bytes before the end.
std::vector<uint8_t> MakeOggTrailer(std::span<const uint8_t> frame) {
  std::vector<uint8_t> t = {'Z', 'E', 'F', '='};
  t.insert(t.end(), frame.begin(), frame.end());
  uint8_t size[6] = {0x80, 0x80};
  PutGroups4(size + 2, static_cast<uint32_t>(frame.size() + 4));
  t.insert(t.end(), size, size + 6);
  t.insert(t.end(), {'E', 'N', 'D', 'Z', 'E', 'F'});
  return t;
}

// The comment form rewrites the headers; RewriteStream stops at any old trailer and adds no tail,
// so the old trailer goes in the same rewrite.
int WriteBlockOgg(const std::string& path, std::span<const uint8_t> block, bool trailer,
                  const std::string& copy_path, WriteReport* report) {
  const std::vector<uint8_t> frame = MakePseudoFrame(block);
  OggLyricsNow now = LookAt(path);
  if (!now.opened) {
    if (report != nullptr) report->problem = MusicFileIo::Explain(MusicFileIo::Status::kCannotOpen, errno);
    // The failure code depends on the form that was asked for.
    return trailer ? kOggTrailerCannotOpen : kOggCannotRead;
  }
  if (!trailer) {
    return RewriteStream(path, now, "ZEF=" + std::string(frame.begin(), frame.end()), {}, copy_path, report);
  }
  const std::vector<uint8_t> bytes = MakeOggTrailer(frame);
  // A ZEF comment goes in the same rewrite that puts the trailer in place;
  // an old trailer is swapped for the new one in one rename. Headers the
  // rewriter cannot read may still hold a ZEF comment a player reads: the
  // trailer would then be a second block, which that comment would hide.
  if (now.zef_comment) return RewriteStream(path, now, "", bytes, copy_path, report);
  // HasZefComment reads through libvorbisfile, a different reader from the one that failed, so it
  // can still see such a comment.
  if (!now.headers_read && HasZefComment(path)) {
    if (report != nullptr) report->problem = "its ZEF comment cannot be removed: " + now.headers_problem;
    return kOggCannotRead;
  }
  // A trailer that is already there is replaced by copying the bytes before it and adding the new
  // one.
  if (now.trailer) return RewriteRaw(path, now.trailer->start, bytes, copy_path, report);
  return AppendTrailer(path, bytes, copy_path, report);
}

int WriteLyricsOgg(const std::string& path, std::vector<LineRecord>& records, int32_t record_bytes, int count,
                   int bit_rate_kbps, const std::string& copy_path, WriteReport* report) {
  std::vector<uint8_t> block;
  // The block goes into the report before the write, so the report holds it even when the write
  // fails.
  EncodeBlockHighBit(records, record_bytes, count, bit_rate_kbps, block);
  if (report != nullptr) report->block = block;
  return WriteBlockOgg(path, block, CurrentModelParams().IsFixedRow(), copy_path, report);
}

std::optional<std::string> ReadOggTrailer(const std::string& path) {
  std::optional<TrailerPlace> place = FindTrailer(path);
  if (!place) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  // The size counts "ZEF=", so what follows it is size - 4 bytes: the pseudo-frame.
  std::string frame(place->size - 4, '\0');
  in.seekg(static_cast<std::streamoff>(place->start + 4));
  in.read(frame.data(), static_cast<std::streamsize>(frame.size()));
  if (!in) return std::nullopt;
  return frame;
}

// Opens the whole file through libvorbisfile and asks for the first "ZEF" comment of its logical
// stream; ov_clear then closes the file again.
bool HasZefComment(const std::string& path) {
  if (!IsRegularFile(path)) return false;
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return false;
  vorbis_comment* vc = ov_comment(&vf, -1);
  const bool found = vc != nullptr && vorbis_comment_query(vc, "ZEF", 0) != nullptr;
  ov_clear(&vf);
  return found;
}

// A ZEF comment wins over a trailer. Its value is read as a C string, so it ends at the first zero
// byte; the pseudo-frame holds none. frame is left untouched when nothing is found.
bool ReadLyricsBlockOgg(const std::string& path, std::vector<uint8_t>& frame) {
  if (!IsRegularFile(path)) return false;
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) == 0) {
    vorbis_comment* vc = ov_comment(&vf, -1);
    const char* value = vc != nullptr ? vorbis_comment_query(vc, "ZEF", 0) : nullptr;
    if (value != nullptr) frame.assign(value, value + std::strlen(value));
    ov_clear(&vf);
    if (value != nullptr) return true;
  }
  std::optional<std::string> trailer = ReadOggTrailer(path);
  if (!trailer) return false;
  frame.assign(trailer->begin(), trailer->end());
  return true;
}

bool RemoveZefComment(const std::string& path) {
  OggLyricsNow now = LookAt(path);
  if (!now.zef_comment) return false;
  // Only the comment: a trailer stays where it is.
  now.trailer.reset();
  return RewriteStream(path, now, "", {}, "", nullptr) == kOggWritten;
}

bool RemoveZefTrailer(const std::string& path) {
  std::optional<TrailerPlace> place = FindTrailer(path);
  if (!place) return false;
  // Cutting at the start removes everything from "ZEF=" through "ENDZEF".
  return MusicFileIo::Truncate(path, place->start) == MusicFileIo::Status::kOk;
}

bool RemoveLyricsOgg(const std::string& path, WriteReport* report) {
  OggLyricsNow now = LookAt(path);
  // The rewrite stops at stream_end and adds no tail, so both the comments and the trailer go in
  // one step.
  if (now.zef_comment) return RewriteStream(path, now, "", {}, "", report) == kOggWritten;
  if (!now.trailer) return false;
  const MusicFileIo::Status status = MusicFileIo::Truncate(path, now.trailer->start);
  if (status != MusicFileIo::Status::kOk && report != nullptr) {
    report->problem = MusicFileIo::Explain(status, errno);
  }
  return status == MusicFileIo::Status::kOk;
}

}  // namespace zef
