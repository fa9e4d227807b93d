// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/sync_editor.h"

#include <algorithm>

#include "editor/editor_playback.h"
#include "editor/editor_time.h"
#include "editor/lyrics_file_reader.h"
#include "editor/row_export.h"
#include "editor/sync_editor_view.h"
#include "lyrics/model_catalogue.h"
#include "marking/lyrics_upload.h"
#include "marking/marking_engine.h"
#include "marking/result_text.h"
#include "marking/text_marking.h"
#include "platform/code_page.h"
#include "platform/message_sink.h"
#include "service/http_session.h"
#include "service/lyrics_client.h"
#include "zef/file_block.h"
#include "zef/file_info_reader.h"

namespace zef {

namespace {

// Blocks shorter than this are not read back.
constexpr size_t kShortestBlock = 71;

// The file's name without its folder, in the ANSI code page.
std::string ShownName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return AnsiCodePage().FromUtf8(slash == std::string::npos ? path : path.substr(slash + 1));
}

// Shows the wait cursor while it lives.
class Busy {
 public:
  // The flag is set on construction and cleared in the destructor, so the wait cursor goes away on
  // every way out of the scope, an exception included.
  explicit Busy(SyncEditorView& view) : view_(view) { view_.SetBusy(true); }
  ~Busy() { view_.SetBusy(false); }

 private:
  SyncEditorView& view_;
};

}  // namespace

// Settings are read once here; later changes come through SetSettings or Advanced, and only
// Advanced writes them back.
SyncEditor::SyncEditor(SyncRows& rows, EditorPlayback& player, SyncEditorView& view, MessageSink& sink,
                       SettingsStore& settings)
    : rows_(rows),
      player_(player),
      view_(view),
      sink_(sink),
      settings_(settings),
      settings_values_(ReadSyncEditorSettings(settings)) {}

bool SyncEditor::Open(const std::string& path) {
  rows_.Clear();
  return Load(path);
}

bool SyncEditor::Load(const std::string& path) {
  FileInfo info;
  // The file's facts are read before any editor state changes, so a refused VBR file leaves path_,
  // song_ and the flags of the previous file as they were.
  ReadFileInfo(path, info, sink_);
  if (info.bit_rate == FileInfo::kBitRateVbr) {
    sink_.Show(editor_message::kVbrRefused, MessageKind::Warning);
    return false;
  }
  path_ = path;
  song_ = SongFacts::Of(info);
  // These flags are what Close tests before an upload, so each new file starts them over.
  no_lyrics_ = loaded_ = modified_ = marked_ = false;
  if (info.marking_state == kStateMarked) {
    // Only a file whose info says it is marked is read for a block; every other file ends with
    // no_lyrics_ set.
    const FileBlock found = ReadFileBlock(path);
    if (found.state == kStateNoTag) {
      sink_.Show(editor_message::kNoId3v2, MessageKind::Warning);
    } else if (found.state == kStateCannotOpen) {
      sink_.Show(editor_message::kCannotOpen, MessageKind::Warning);
    } else if (found.state == 0 && found.block.size() >= kShortestBlock) {
      // A block that fails to decode also leaves loaded_ false.
      if (std::optional<DecodedBlock> block =
              DecodeBlock(found.block, found.form, Catalogue(), AnsiCodePage())) {
        rows_.Assign(RowsFromBlock(*block));
        loaded_ = true;
      }
    }
  }
  if (!loaded_) no_lyrics_ = true;
  // The snapshot is the export of the rows as they stand after loading, so HasUnsavedChanges is
  // false right after Load.
  snapshot_ = ExportText();
  return true;
}

void SyncEditor::Close() {
  player_.StopIfPlaying();
  // The question comes only when the export differs from the snapshot; answering anything but Yes
  // goes on without marking.
  if (HasUnsavedChanges() &&
      sink_.Show(editor_message::kAskMarkBeforeClose, MessageKind::Question) == MessageAnswer::Yes) {
    Mark();
  }
  // An upload needs all four: the file had no lyrics on load, Set Time or Import changed the rows,
  // a Mark succeeded and sending is on.
  if (no_lyrics_ && modified_ && marked_ && sending_enabled_) {
    Busy busy(view_);
    LyricsClient client(UploadSession());
    // The export is taken again here, after any Mark above, and the flags go along as they stand.
    UploadOnClose(path_, ExportText(), {no_lyrics_, modified_, marked_}, client, sink_);
  }
  no_lyrics_ = loaded_ = modified_ = marked_ = false;
}

std::string SyncEditor::ExportText(size_t* refused) const {
  return zef::ExportText(rows_.Rows(), CurrentModelParams(), AnsiCodePage(), refused);
}

// Comparing exports rather than a dirty flag means edits that were undone, or rows the export
// leaves out, do not count as changes.
bool SyncEditor::HasUnsavedChanges() const { return !path_.empty() && ExportText() != snapshot_; }

void SyncEditor::SetTime() {
  // Set Time writes only while the player is active; an empty result from SetTimeValue for the
  // position after the tap delay also writes nothing.
  if (!player_.IsActive()) return;
  const double position = player_.Position();
  const std::optional<int32_t> time = SetTimeValue(position, settings_values_.tap_delay_ms);
  if (!time) return;
  const std::optional<int> row = rows_.SetTime(*time);
  if (!row) return;
  view_.ShowRow(*row);
  // modified_ is set only when a row was written, and the observer hears of it after the row has
  // been brought into view.
  modified_ = true;
  if (on_set_time_) on_set_time_(*row, position, *time);
}

void SyncEditor::InputLyrics() {
  if (path_.empty()) {
    sink_.Show(editor_message::kChooseFile, MessageKind::Information);
    return;
  }
  std::vector<std::string> lines;
  if (!view_.AskTypedLines(lines)) return;
  // The confirmation follows the dialog, so cancelling either one leaves the rows and the playback
  // untouched.
  if (sink_.Show(editor_message::kAllDataRemoved, MessageKind::Question) != MessageAnswer::Yes) return;
  player_.StopIfPlaying();
  rows_.PutTypedLines(lines);
}

void SyncEditor::Import() {
  const std::optional<std::string> file = view_.ChooseImportFile();
  if (!file) return;
  player_.StopIfPlaying();
  std::vector<std::string> times;
  std::vector<std::string> lyrics;
  // The imported times and lyrics overwrite rows from row zero on; modified_ is set even when
  // nothing was imported.
  ImportLyricsFile(*file, times, lyrics, sink_);
  rows_.PutImport(times, lyrics);
  modified_ = true;
}

void SyncEditor::Advanced() {
  // Works on a copy, so cancelling the dialog changes nothing; SetSettings clamps the values
  // before they are written.
  SyncEditorSettings values = settings_values_;
  if (!view_.EditSettings(values)) return;
  SetSettings(values);
  WriteSyncEditorSettings(settings_, settings_values_);
}

void SyncEditor::SetSettings(const SyncEditorSettings& values) {
  settings_values_ = values;
  // A step of 0 becomes 1 and 9000 becomes 6000; the step and the offset have a floor of 1, the
  // tap delay a floor of 0.
  settings_values_.time_step = std::clamp(values.time_step, 1, SyncEditorSettings::kMaxTimeStep);
  settings_values_.play_offset = std::clamp(values.play_offset, 1, SyncEditorSettings::kMaxPlayOffset);
  settings_values_.tap_delay_ms = std::clamp(values.tap_delay_ms, 0, SyncEditorSettings::kMaxTapDelay);
}

bool SyncEditor::Mark() {
  player_.StopIfPlaying();
  if (path_.empty()) {
    sink_.Show(editor_message::kChooseFile, MessageKind::Information);
    return false;
  }
  size_t refused = 0;
  const std::string text = ExportText(&refused);
  // An empty export returns false without a message.
  if (text.empty()) return false;
  if (refused > 0) {
    // Example: 2 refused lines show "2 lyric line(s) are too long ...".
    sink_.Show(std::to_string(refused) + editor_message::kBreaksLeftOut, MessageKind::Information);
  }
  int code = kMarked;
  {
    Busy busy(view_);
    // The inner scope ends Busy before any message box shows.
    code = MarkTextFile(path_, text, "", sink_);
  }
  if (code != kMarked) {
    // The snapshot stays: the rows are still not in the file.
    sink_.Show(
        std::string(editor_message::kFail) + "\r\n\r\n" + ShownName(path_) + ": " + MarkingResultText(code),
        MessageKind::Error);
    return false;
  }
  // The marked text becomes the snapshot, so HasUnsavedChanges is false until the rows change
  // again.
  snapshot_ = text;
  marked_ = true;
  sink_.Show(editor_message::kComplete, MessageKind::Information);
  return true;
}

void SyncEditor::Send() {
  if (path_.empty()) {
    sink_.Show(editor_message::kChooseFile, MessageKind::Information);
    return;
  }
  LyricsClient client(UploadSession());
  // OfferUpload asks first; the wait cursor only shows while it sends.
  OfferUpload(path_, ExportText(), client, sink_);
}

// The rows come from the view's selected time cells and the step, in hundredths of a second, from
// the settings.
void SyncEditor::IncreaseTime() { rows_.IncreaseTimes(view_.SelectedTimeRows(), settings_values_.time_step); }

void SyncEditor::DecreaseTime() { rows_.DecreaseTimes(view_.SelectedTimeRows(), settings_values_.time_step); }

void SyncEditor::PlayFrom(int row) {
  if (std::optional<int32_t> time = rows_.PlayTime(row)) player_.SeekTo(*time);
}

// Tenths become hundredths for the rows: 3 tenths later is +30, 3 tenths earlier is -30.
void SyncEditor::ShiftTimes(int tenths, bool later) { rows_.ShiftTimes((later ? 10 : -10) * tenths); }

bool SyncEditor::OnKey(SyncKeyCode key, bool shift, bool ctrl) {
  const SyncKeyDecision decision = DecideSyncKey(key, shift, ctrl);
  switch (decision.action) {
    case SyncAction::kNone:
      break;
    case SyncAction::kPlay:
      // Without a file nothing plays, yet the key is still reported as consumed.
      if (!path_.empty()) player_.Play(path_);
      break;
    case SyncAction::kPause:
      player_.Pause();
      break;
    case SyncAction::kStop:
      player_.Stop();
      break;
    case SyncAction::kSetTime:
      SetTime();
      break;
    case SyncAction::kIncreaseTime:
      IncreaseTime();
      break;
    case SyncAction::kDecreaseTime:
      DecreaseTime();
      break;
    case SyncAction::kJumpBack:
      // Both jumps use play_offset and act only while the player is active.
      if (player_.IsActive()) player_.SeekBy(-settings_values_.play_offset);
      break;
    case SyncAction::kJumpForward:
      if (player_.IsActive()) player_.SeekBy(settings_values_.play_offset);
      break;
  }
  // The consumed flag comes from the key decision alone, even when the action did nothing, such as
  // space while stopped.
  return decision.consumed;
}

HttpSession& SyncEditor::UploadSession() {
  // A session set through SetUploadSession comes first; the editor holds only the pointer, and
  // Transport() serves when none is set.
  return upload_session_ != nullptr ? *upload_session_ : Transport();
}

}  // namespace zef
