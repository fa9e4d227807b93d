// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/window_geometry.h"

#include <algorithm>

#include "shell/shell_settings.h"
#include "shell/skin_metrics.h"

namespace zef {

DragZone FrameZoneAt(int x, int y, int width, int height) {
  const int frame = skin::kFrameWidth;
  const int grip = skin::kGripSize;
  // The tests run in order. The left strip owns both left corners, and the top strip starts after
  // it. The right strip stops short of the grip, so the grip takes the bottom-right corner.
  if (Rect{0, 0, frame, height}.Contains(x, y)) return DragZone::kLeft;
  if (Rect{frame, 0, width - frame, frame}.Contains(x, y)) return DragZone::kTop;
  if (Rect{width - frame, 0, width, height - grip}.Contains(x, y)) return DragZone::kRight;
  if (Rect{frame, height - frame, width - grip, height}.Contains(x, y)) return DragZone::kBottom;
  if (Rect{width - grip, height - grip, width, height}.Contains(x, y)) return DragZone::kGrip;
  return DragZone::kNone;
}

Rect FrameDragRect(const Rect& start, DragZone zone, int dx, int dy) {
  // Integer division truncates towards zero, so dx 59 gives 40 and dx -37 gives -20. The frame
  // moves only in whole 20-pixel steps.
  const int sx = dx / kFrameStep * kFrameStep;
  const int sy = dy / kFrameStep * kFrameStep;
  Rect r = start;
  switch (zone) {
    case DragZone::kLeft:
      // The left edge may not pass right - 800. With left 100, right 1000 and sx 200, min(300,
      // 200) gives 200, a width of exactly 800.
      r.left = std::min(start.left + sx, start.right - kMinWindowWidth);
      break;
    case DragZone::kTop:
      r.top = std::min(start.top + sy, start.bottom - kMinWindowHeight);
      break;
    case DragZone::kRight:
      // The right edge is measured from the unmoved left edge. Width 900 with sx -200 gives
      // max(700, 800), so right becomes left + 800.
      r.right = start.left + std::max(start.Width() + sx, kMinWindowWidth);
      break;
    case DragZone::kBottom:
      r.bottom = start.top + std::max(start.Height() + sy, kMinWindowHeight);
      break;
    // The grip moves both edges at once, each held to its minimum as for kRight and kBottom.
    case DragZone::kGrip:
      r.right = start.left + std::max(start.Width() + sx, kMinWindowWidth);
      r.bottom = start.top + std::max(start.Height() + sy, kMinWindowHeight);
      break;
    case DragZone::kNone:
    // These zones leave the rectangle as it started.
    case DragZone::kSplitter:
      break;
  }
  return r;
}

int SplitterDragWidth(int start_width, int start_x, int x, int current_width) {
  // The pointer is clamped before the movement is taken. Start width 300 at x 300 with the pointer
  // at 100 gives x 257 and width 257, which becomes 296.
  x = std::clamp(x, kInitialTreeWidth, 450);
  const int width = start_width + (x - start_x);
  // A width landing exactly on either boundary keeps the width the caller already has.
  if (width == 295 || width == 450) return current_width;
  if (width < 295) return 296;
  if (width > 450) return 449;
  return width;
}

namespace {

void PutInt(uint8_t* out, int32_t value) {
  // Going through uint32_t keeps the shifts defined for negative values. -1 is stored as four 0xFF
  // bytes, lowest byte first.
  const auto u = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t GetInt(const uint8_t* in) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(in[i]) << (8 * i);
  // Casting back restores the sign, so FF FF FF FF reads as -1.
  return static_cast<int32_t>(u);
}

}  // namespace

std::array<uint8_t, 16> EncodeRestoreRect(const Rect& rect) {
  std::array<uint8_t, 16> out{};
  PutInt(&out[0], rect.left);
  PutInt(&out[4], rect.top);
  PutInt(&out[8], rect.right);
  PutInt(&out[12], rect.bottom);
  return out;
}

std::optional<Rect> DecodeRestoreRect(std::span<const uint8_t> bytes) {
  // Only the first 16 bytes are read; longer data is accepted and the rest ignored.
  if (bytes.size() < 16) return std::nullopt;
  return Rect{GetInt(&bytes[0]), GetInt(&bytes[4]), GetInt(&bytes[8]), GetInt(&bytes[12])};
}

std::array<uint8_t, 44> EncodeWindowPlacement(const Rect& normal) {
  std::array<uint8_t, 44> out{};
  PutInt(&out[0], 44);  // length
  PutInt(&out[4], 0);   // flags
  PutInt(&out[8], 1);   // show command: normal
  // Each -1 pair is the x and y of the minimised, then the maximised, position.
  PutInt(&out[12], -1);
  PutInt(&out[16], -1);  // minimised position
  PutInt(&out[20], -1);
  PutInt(&out[24], -1);  // maximised position
  PutInt(&out[28], normal.left);
  PutInt(&out[32], normal.top);
  PutInt(&out[36], normal.right);
  PutInt(&out[40], normal.bottom);
  return out;
}

Rect WindowSizing::Create(const Rect& window, const std::optional<Rect>& work_area) {
  Rect r = window;
  // The minimum size is applied before anything else and keeps the window's left and top.
  if (r.Width() < kMinWindowWidth || r.Height() < kMinWindowHeight) {
    r = Rect::FromSize(r.left, r.top, kMinWindowWidth, kMinWindowHeight);
  }
  // The full-screen setting takes effect only when a work area is known; without one it is
  // ignored.
  full_screen_ = settings_.ReadInt(setting::kFullScreen, 0) != 0 && work_area.has_value();
  if (full_screen_) {
    size_state_ = kSizeFullScreen;
    r = *work_area;
  }
  std::optional<Rect> stored;
  if (auto bytes = settings_.ReadBinary(setting::kWndPosRestore)) stored = DecodeRestoreRect(*bytes);
  // An empty rectangle would leave no window to see.
  if (stored && !stored->Empty()) {
    restore_ = *stored;
    // In full screen the stored rectangle only becomes the restore rectangle; the window itself
    // still covers the work area.
    if (!full_screen_) r = restore_;
  } else if (work_area && work_area->Width() > kMinWindowWidth && work_area->Height() > kMinWindowHeight) {
    // For a work area of 1920 x 1080 at (0, 0), x is 560 and y is 240, so the restore rectangle is
    // 800 x 600 at (560, 240).
    const int x = work_area->left + std::max(0, (work_area->Width() - kMinWindowWidth) / 2);
    const int y = work_area->top + std::max(0, (work_area->Height() - kMinWindowHeight) / 2);
    restore_ = Rect::FromSize(x, y, kMinWindowWidth, kMinWindowHeight);
    if (!full_screen_) r = restore_;
  } else {
    // Here the returned rectangle is the given window, possibly enlarged, not restore_.
    restore_ = Rect{0, 0, kMinWindowWidth, kMinWindowHeight};
  }
  // A window that opens full screen already has its restore rectangle, so no store is pending. A
  // normal one stores its rectangle on the first switch to full screen.
  restore_pending_ = !full_screen_;
  return r;
}

void WindowSizing::StoreRestore(const Rect& window) {
  restore_ = window;
  const std::array<uint8_t, 16> bytes = EncodeRestoreRect(window);
  settings_.WriteBinary(setting::kWndPosRestore, bytes);
}

Rect WindowSizing::ToggleFullScreen(const Rect& window, const Rect& work_area) {
  full_screen_ = !full_screen_;
  if (full_screen_) {
    if (restore_pending_) {
      // Left or top -32000 is the minimised position, which must not become the restore rectangle.
      // A minimised window is skipped for the same reason.
      if (size_state_ != kSizeMinimised && window.left != -32000 && window.top != -32000)
        StoreRestore(window);
      // The flag is cleared even when the store was skipped. It is set again only when full screen
      // is left.
      restore_pending_ = false;
    }
    settings_.WriteInt(setting::kFullScreen, 1);
    size_state_ = kSizeFullScreen;
    return work_area;
  }
  settings_.WriteInt(setting::kFullScreen, 0);
  size_state_ = kSizeNormal;
  restore_pending_ = true;
  // Leaving full screen returns whatever restore_ last held, which Minimise or SetRestoreRect may
  // have changed since.
  return restore_;
}

void WindowSizing::Minimise(const Rect& window) {
  // This updates the rectangle only in memory. WndPosRestore is written only through StoreRestore.
  if (!full_screen_ && window.left != -32000 && window.top != -32000) restore_ = window;
  size_state_ = kSizeMinimised;
}

std::optional<Rect> WindowSizing::RestoreFromMinimised(const Rect& work_area) {
  // When full screen is off, nullopt tells the widget to leave its rectangle as it is.
  if (full_screen_) {
    size_state_ = kSizeFullScreen;
    return work_area;
  }
  size_state_ = kSizeNormal;
  return std::nullopt;
}

}  // namespace zef
