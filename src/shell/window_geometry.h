// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/settings_store.h"
#include "shell/rect.h"

namespace zef {

inline constexpr int kMinWindowWidth = 800;
inline constexpr int kMinWindowHeight = 600;
inline constexpr int kMinTrackWidth = 640;
inline constexpr int kMinTrackHeight = 480;
inline constexpr int kInitialTreeWidth = 257;
inline constexpr int kFrameStep = 20;

// The size states of the main window.
inline constexpr int kSizeMinimised = 555;
inline constexpr int kSizeFullScreen = 556;
inline constexpr int kSizeNormal = 557;

// Where a mouse press on the window's own surface lands.
enum class DragZone { kNone, kLeft, kTop, kRight, kBottom, kGrip, kSplitter };

// The frame zone under (x, y) of a client area of `width` x `height`: the
// left strip (0, 0, 5, h), the top strip (5, 0, w - 5, 5), the right strip
// (w - 5, 0, w, h - 20), the bottom strip (5, h - 5, w - 20, h) and the
// size grip (w - 20, h - 20, w, h); kNone elsewhere.
DragZone FrameZoneAt(int x, int y, int width, int height);

// The window rectangle while a frame zone is dragged by (dx, dy) from the
// rectangle `start`: the movement counts in whole steps of 20 pixels
// (towards zero); the left and top edges move with it, the right and bottom
// edges follow the start size plus it; the window never gets narrower than
// 800 or lower than 600 (the opposite edge stays put).
Rect FrameDragRect(const Rect& start, DragZone zone, int dx, int dy);

// The tree width while the splitter is dragged: the pointer's x is held to
// 257..450, the width is `start_width` plus the movement from `start_x`;
// below 295 it becomes 296, above 450 it becomes 449, and exactly 295 or 450
// leaves `current_width` unchanged.
int SplitterDragWidth(int start_width, int start_x, int x, int current_width);

// WndPosRestore: four signed 32-bit little-endian integers (left, top, right,
// bottom). Decoding takes the first 16 bytes; nullopt for fewer.
std::array<uint8_t, 16> EncodeRestoreRect(const Rect& rect);
std::optional<Rect> DecodeRestoreRect(std::span<const uint8_t> bytes);

// WndPos: the 44-byte window placement record (length 44, flags 0, show
// command 1, minimised and maximised positions -1, -1, the normal
// rectangle), little-endian.
std::array<uint8_t, 44> EncodeWindowPlacement(const Rect& normal);

// The window's size states and its restore rectangle, with the settings they
// read and write. The widget applies the rectangles it returns.
class WindowSizing {
 public:
  explicit WindowSizing(SettingsStore& settings) : settings_(settings) {}

  // Creation: a window smaller than 800 x 600 becomes 800 x 600 at its
  // position; FullScreen set (and a work area known) puts it over the work
  // area; WndPosRestore gives the restore rectangle, where a normal window
  // goes. Without it, on a work area larger than 800 x 600, the restore
  // rectangle is 800 x 600 centred in it and a normal window goes there;
  // otherwise it is (0, 0, 800, 600) and the window stays. Returns the
  // window's rectangle.
  Rect Create(const Rect& window, const std::optional<Rect>& work_area);

  // Full screen on or off. On: the window rectangle becomes the restore
  // rectangle (when a store is pending and the window is not minimised)
  // and is written to WndPosRestore, FullScreen = 1, the window goes over
  // the work area. Off: FullScreen = 0, the window goes to the restore
  // rectangle. Returns the window's new rectangle.
  Rect ToggleFullScreen(const Rect& window, const Rect& work_area);

  // Minimise: outside full screen the window rectangle becomes the restore
  // rectangle (not when it is the minimised position, left or top -32000).
  void Minimise(const Rect& window);
  // Restore after a minimise: the rectangle to apply; the work area again
  // for a window that was full screen, nullopt (stay) otherwise.
  std::optional<Rect> RestoreFromMinimised(const Rect& work_area);

  // While full screen, where a moved window goes back to.
  bool FullScreen() const { return full_screen_; }
  int SizeState() const { return size_state_; }
  const Rect& RestoreRect() const { return restore_; }
  void SetRestoreRect(const Rect& rect) { restore_ = rect; }

 private:
  void StoreRestore(const Rect& window);

  SettingsStore& settings_;
  bool full_screen_ = false;
  bool restore_pending_ = true;
  int size_state_ = kSizeNormal;
  Rect restore_{0, 0, kMinWindowWidth, kMinWindowHeight};
};

}  // namespace zef
