// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "player/panel_preview.h"
#include "player/preview_display.h"
#include "player/preview_lines.h"
#include "zef/block_decoder.h"

namespace zef {

class MessageSink;
class PreviewEditor;
class PreviewHost;
class SyncValueEdit;

// Moves the lyrics of a marked music file by `delta_cs` hundredths; true
// when the file holds the moved lyrics (failures are shown through the
// sink). The program wires the one sync move of the core here.
using FileSyncShift = std::function<bool(const std::string& path, int32_t delta_cs, MessageSink& sink)>;

// The player display preview: while a song plays, the display picture shows
// the lyric rows of the song's block at their times, as the player would;
// outside editor mode the block is the music file's, in editor mode the
// sync editor's rows made into a block. Also the sync move of a marked file
// (or of the editor's rows).
//
// The rows shown are kept here (Rows) and handed to the display whenever
// they change. Everything runs on the user interface thread.
class Preview : public PanelPreview {
 public:
  static constexpr char kNoZefFile[] = "No ZEF File..";  // string 2040
  static constexpr char kEditorFailed[] = "Failed to get Lyrics from editor";
  static constexpr char kMoveWarning[] = "Warning!! be possible data loss";
  static constexpr char kMoveDone[] = "Success! Move the Lyrics sync ";
  // The display width assumed until a block sets it.
  static constexpr int kResetWidth = 160;

  // `display` and `sink` must outlive the preview.
  Preview(PreviewDisplay& display, MessageSink& sink);

  // The parts the program wires (each may be left out: no host means
  // nothing is selected and editor mode is off; no editor means its rows
  // are empty).
  void SetHost(PreviewHost* host) { host_ = host; }
  void SetEditor(PreviewEditor* editor) { editor_ = editor; }
  void SetSyncValueEdit(SyncValueEdit* edit);
  void SetFileShift(FileSyncShift shift) { shift_ = std::move(shift); }

  // PanelPreview
  bool LoadFromFile(const std::string& path) override;
  void LoadFromEditor() override;
  void DropLyrics() override;
  void Clear() override;
  void Start(int32_t duration_cs) override;
  void Tick(double position_seconds, int32_t duration_cs, bool blink) override;
  void SeekToSeconds(int seconds) override;
  void OnPositionChange(double position_seconds) override;

  // Decodes `block` (a lyrics block of either form) into the line table;
  // false, leaving the table empty, when it cannot be decoded. Sets the
  // loaded flag either way.
  bool LoadBlock(std::span<const uint8_t> block, BlockForm form);

  // N = 0, display width 160 (lines of the current model), empty rows.
  void Reset();
  // Another player model became current: while no block is loaded the
  // display takes its shape.
  void FollowCurrentModel();
  // The sync move buttons: `later` moves the lyrics later, otherwise
  // earlier, by the sync move value. True when something was moved.
  bool MoveSync(bool later);

  // The loaded flag: a file's tag data was read (block or not), or the
  // editor's rows were loaded.
  bool Loaded() const { return loaded_; }
  const PreviewLines& Lines() const { return lines_; }
  const DisplayRows& Rows() const { return rows_; }
  const DisplayShape& Shape() const { return shape_; }
  // The sync move value in force, in tenths of a second.
  int SyncValueTenths() const { return value_tenths_; }

 private:
  bool EditorMode() const;
  void UseBlock(const DecodedBlock& block);
  // The display of the loaded table, or of the current model when none.
  void UpdateShape(int display_width, int display_lines);
  void Show(DisplayRows rows);
  void ShowPage(const std::vector<int>& page);
  void ShowEmpty();
  bool MoveFile(int32_t delta_cs);

  PreviewDisplay& display_;
  MessageSink& sink_;
  PreviewHost* host_ = nullptr;
  PreviewEditor* editor_ = nullptr;
  SyncValueEdit* value_edit_ = nullptr;
  FileSyncShift shift_;

  PreviewLines lines_;
  DisplayRows rows_;
  DisplayShape shape_;
  // The loaded block's model: its single-byte width and display width.
  int one_byte_dot_ = 8;
  int screen_dots_ = 160;
  bool loaded_ = false;
  // A jump happened: the next tick shows the page due at the new position,
  // or empty rows when none is due yet.
  bool jumped_ = false;
  int32_t last_position_cs_ = 0;
  int value_tenths_ = 0;
};

}  // namespace zef
