// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/window_geometry.h"

#include <gtest/gtest.h>

#include "lyrics/model_catalogue.h"
#include "platform/memory_settings_store.h"
#include "shell/exit_settings.h"
#include "shell/main_window_layout.h"

namespace zef {
namespace {

// Reads the rectangle the sizing code keeps under "WndPosRestore", which must be 16 bytes; nullopt
// when the key was never written.
std::optional<Rect> StoredRestore(const SettingsStore& s) {
  auto bytes = s.ReadBinary("WndPosRestore");
  if (!bytes) return std::nullopt;
  EXPECT_EQ(bytes->size(), 16u);
  return DecodeRestoreRect(*bytes);
}

// On an 800 x 600 window the left band is x 0 to 4 and wins the top-left corner, the top band is y
// 0 to 4, and the right band is x 795 and up. The bottom band is y 595 and up. The 20 x 20 corner
// from (780, 580) is the grip and wins over both right and bottom, as (779, 599) and (799, 579)
// show.
TEST(WindowGeometryTest, FrameZones) {
  struct Case {
    int x, y;
    DragZone zone;
  } cases[] = {{0, 300, DragZone::kLeft},   {4, 0, DragZone::kLeft},       {5, 0, DragZone::kTop},
               {794, 4, DragZone::kTop},    {795, 0, DragZone::kRight},    {799, 579, DragZone::kRight},
               {5, 595, DragZone::kBottom}, {779, 599, DragZone::kBottom}, {780, 580, DragZone::kGrip},
               {799, 599, DragZone::kGrip}, {400, 300, DragZone::kNone},   {5, 5, DragZone::kNone},
               {790, 580, DragZone::kGrip}};
  for (const Case& c : cases) EXPECT_EQ(FrameZoneAt(c.x, c.y, 800, 600), c.zone) << c.x << "," << c.y;
}

// Movement is cut toward zero to a multiple of 20: 37 gives 20, 19 gives 0, -39 gives -20. The
// size never drops below 800 x 600, so a shrinking drag stops the moving edge where that minimum
// is reached. For example, the top edge dragged by 500 stops at 750 - 600 = 150.
TEST(WindowGeometryTest, FrameDragsMoveInStepsOfTwentyAndKeepTheMinimum) {
  const Rect start{100, 50, 1000, 750};  // 900 x 700
  struct Case {
    DragZone zone;
    int dx, dy;
    Rect expected;
  } cases[] = {
      {DragZone::kRight, 37, 0, {100, 50, 1020, 750}},  // 37 pixels widen by 20
      {DragZone::kRight, 19, 0, {100, 50, 1000, 750}},   {DragZone::kRight, -39, 0, {100, 50, 980, 750}},
      {DragZone::kRight, -500, 0, {100, 50, 900, 750}},  // never narrower than 800
      {DragZone::kLeft, -45, 0, {60, 50, 1000, 750}},    // the left edge moves
      {DragZone::kLeft, 300, 0, {200, 50, 1000, 750}},   // and stops at 800 wide
      {DragZone::kTop, 0, 41, {100, 90, 1000, 750}},     {DragZone::kTop, 0, 500, {100, 150, 1000, 750}},
      {DragZone::kBottom, 5, 61, {100, 50, 1000, 810}},  // only the vertical movement counts
      {DragZone::kGrip, 25, -400, {100, 50, 1020, 650}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FrameDragRect(start, c.zone, c.dx, c.dy), c.expected)
        << static_cast<int>(c.zone) << " " << c.dx;
  }
}

// The new width is start width + mouse x - grab x. For example, 300 + 340 - 302 = 338. Below 295
// it becomes 296 and above 450 it becomes 449; exactly 295 or 450 returns the current width
// unchanged.
TEST(WindowGeometryTest, SplitterLimits) {
  // Far left and far right from the start width of 257, grabbed at the
  // splitter's left edge (x 258).
  EXPECT_EQ(SplitterDragWidth(257, 258, 0, 257), 296);
  EXPECT_EQ(SplitterDragWidth(257, 258, 2000, 257), 449);
  EXPECT_EQ(SplitterDragWidth(300, 302, 340, 300), 338);
  // Exactly 295 or 450 leave the width as it is.
  EXPECT_EQ(SplitterDragWidth(257, 259, 297, 310), 310);
  EXPECT_EQ(SplitterDragWidth(300, 300, 450, 320), 320);
  // 311 + 440 - 300 = 451, which is above 450.
  EXPECT_EQ(SplitterDragWidth(311, 300, 440, 320), 449);  // 451
  EXPECT_EQ(SplitterDragWidth(300, 300, 440, 320), 440);
}

// The 16-byte form is four little-endian 32-bit values, so -10 becomes F6 FF FF FF. Fifteen bytes
// are rejected.
TEST(WindowGeometryTest, RestoreRectangleCodings) {
  const Rect r{-10, 20, 790, 620};
  auto bytes = EncodeRestoreRect(r);
  EXPECT_EQ(bytes[0], 0xF6);  // -10, little-endian
  EXPECT_EQ(bytes[3], 0xFF);
  EXPECT_EQ(DecodeRestoreRect(bytes), r);
  EXPECT_FALSE(DecodeRestoreRect(std::span<const uint8_t>(bytes.data(), 15)));

  // The 44-byte placement starts with its own length and carries the same 16-byte rectangle at
  // offset 28.
  auto placement = EncodeWindowPlacement(r);
  EXPECT_EQ(placement[0], 44);
  EXPECT_EQ(placement[8], 1);  // shown normally
  EXPECT_EQ(DecodeRestoreRect(std::span<const uint8_t>(placement).subspan(28)), r);
}

TEST(WindowSizingTest, WithoutAStoredRectangleTheWindowIsCentred) {
  MemorySettingsStore s;
  WindowSizing sizing(s);
  const Rect work{0, 0, 1024, 740};
  // Centred in 1024 x 740: (1024 - 800) / 2 = 112 and (740 - 600) / 2 = 70.
  EXPECT_EQ(sizing.Create(Rect::FromSize(100, 50, 800, 600), work), (Rect{112, 70, 912, 670}));
  EXPECT_EQ(sizing.RestoreRect(), (Rect{112, 70, 912, 670}));
  EXPECT_FALSE(sizing.FullScreen());
  EXPECT_EQ(sizing.SizeState(), kSizeNormal);

  // A work area of exactly 800 x 600 keeps the window where it is.
  WindowSizing small(s);
  // A 640 x 480 request is grown to the 800 x 600 minimum and keeps its position, while the
  // restore rectangle is the centred one, which here fills the work area.
  EXPECT_EQ(small.Create(Rect::FromSize(100, 50, 640, 480), Rect{0, 0, 800, 600}),
            Rect::FromSize(100, 50, 800, 600));
  EXPECT_EQ(small.RestoreRect(), (Rect{0, 0, 800, 600}));
}

TEST(WindowSizingTest, StartingInFullScreenThenRestoringGoesToTheStoredRectangle) {
  MemorySettingsStore s;
  s.WriteInt("FullScreen", 1);
  const Rect stored{30, 40, 930, 740};
  s.WriteBinary("WndPosRestore", EncodeRestoreRect(stored));
  WindowSizing sizing(s);
  const Rect work{0, 0, 1280, 994};
  // A stored full-screen flag makes Create return the whole work area instead of the requested
  // rectangle.
  EXPECT_EQ(sizing.Create(Rect::FromSize(100, 50, 800, 600), work), work);
  EXPECT_TRUE(sizing.FullScreen());
  EXPECT_EQ(sizing.SizeState(), kSizeFullScreen);

  // The first argument is the current window; leaving full screen ignores it and returns the
  // stored rectangle.
  EXPECT_EQ(sizing.ToggleFullScreen(work, work), stored);
  EXPECT_EQ(s.ReadInt("FullScreen", -1), 0);
  EXPECT_EQ(StoredRestore(s), stored);  // the toggle off writes no rectangle

  // Back to full screen from a moved window: that window is the new restore rectangle.
  const Rect moved{60, 40, 960, 740};
  EXPECT_EQ(sizing.ToggleFullScreen(moved, work), work);
  EXPECT_EQ(StoredRestore(s), moved);
  EXPECT_EQ(s.ReadInt("FullScreen", -1), 1);
}

TEST(WindowSizingTest, MinimiseAndRestore) {
  MemorySettingsStore s;
  WindowSizing sizing(s);
  const Rect work{0, 0, 1280, 994};
  sizing.Create(Rect::FromSize(100, 50, 800, 600), work);
  // The first minimise records the window it was given as the restore rectangle; the later
  // off-screen one leaves it.
  sizing.Minimise(Rect::FromSize(200, 100, 820, 640));
  EXPECT_EQ(sizing.SizeState(), kSizeMinimised);
  EXPECT_EQ(sizing.RestoreRect(), Rect::FromSize(200, 100, 820, 640));
  sizing.Minimise(Rect::FromSize(-32000, -32000, 160, 24));  // the minimised position is no restore rectangle
  EXPECT_EQ(sizing.RestoreRect(), Rect::FromSize(200, 100, 820, 640));
  // Coming back to the normal state returns nullopt, whereas coming back to full screen returns
  // the work area.
  EXPECT_EQ(sizing.RestoreFromMinimised(work), std::nullopt);
  EXPECT_EQ(sizing.SizeState(), kSizeNormal);

  sizing.ToggleFullScreen(sizing.RestoreRect(), work);
  // Minimising while full screen keeps the restore rectangle taken before full screen.
  sizing.Minimise(work);
  EXPECT_EQ(sizing.RestoreRect(), Rect::FromSize(200, 100, 820, 640));
  EXPECT_EQ(sizing.RestoreFromMinimised(work), work);
  EXPECT_EQ(sizing.SizeState(), kSizeFullScreen);
}

TEST(ExitSettingsTest, TheWindowWritesItsValues) {
  MemorySettingsStore s;
  ModelCatalogue catalogue;
  WindowSizing sizing(s);
  sizing.Create(Rect::FromSize(100, 50, 800, 600), Rect{0, 0, 1280, 994});
  const Rect window = Rect::FromSize(150, 60, 900, 640);
  // The fields are work path, tree width, minimised flag and window rectangle. The window is
  // written both as the restore rectangle and inside the 44-byte placement.
  SaveExitSettings(s, catalogue, sizing, {"/music/", 320, false, window});
  EXPECT_EQ(s.ReadString("WorkPath", ""), "/music/");
  EXPECT_EQ(s.ReadInt("TreeWith", 0), 320);
  EXPECT_EQ(s.ReadInt("FullScreen", -1), 0);
  EXPECT_EQ(StoredRestore(s), window);
  auto placement = s.ReadBinary("WndPos");
  ASSERT_TRUE(placement);
  EXPECT_EQ(placement->size(), 44u);
  EXPECT_EQ(DecodeRestoreRect(std::span<const uint8_t>(*placement).subspan(28)), window);

  // Minimised: neither placement nor full-screen state.
  MemorySettingsStore m;
  // With the minimised flag set, only the placement and the full-screen flag are skipped; the tree
  // width is still written.
  SaveExitSettings(m, catalogue, sizing, {"/music/", 257, true, window});
  EXPECT_FALSE(m.Contains("WndPos"));
  EXPECT_FALSE(m.Contains("FullScreen"));
  EXPECT_TRUE(m.Contains("TreeWith"));
}

TEST(MainWindowLayoutTest, CaptionButtonsStatusBarAndColumns) {
  const MainWindowLayout l = LayOutMainWindow(800, 600, 257, false);
  // Caption buttons are 18 x 18 at y 4, 21 pixels apart, with the close button ending 9 pixels
  // from the right edge.
  EXPECT_EQ(l.minimise, (Rect{731, 4, 749, 22}));
  EXPECT_EQ(l.maximise, (Rect{752, 4, 770, 22}));
  EXPECT_EQ(l.close, (Rect{773, 4, 791, 22}));
  // The status bar sits 24 pixels above the bottom, 2 pixels in from the left, and is 792 wide.
  // Its last part edge is the bar's right end.
  EXPECT_EQ(l.status_bar, Rect::FromSize(2, 576, 792, 20));
  EXPECT_EQ(l.status_part_edges, (std::array<int, 3>{128, 258, 792}));
  EXPECT_EQ(l.model_chooser.left, 172);
  EXPECT_EQ(l.model_chooser.top, 67);
  EXPECT_EQ(l.model_chooser.Width(), 270);
  // The tree ends where the splitter begins, one pixel right of the 257 tree width, and the list
  // starts at the splitter's right edge.
  EXPECT_EQ(l.splitter.left, 258);
  EXPECT_EQ(l.list.left, l.splitter.right);
  EXPECT_EQ(l.tree.right, 258);
  EXPECT_TRUE(l.media_panel.Empty());

  const MainWindowLayout shown = LayOutMainWindow(1000, 700, 300, true);
  EXPECT_FALSE(shown.media_panel.Empty());
  EXPECT_LT(shown.list.bottom, shown.media_panel.top);
  EXPECT_EQ(shown.media_panel.bottom, shown.info_panel.bottom);
}

TEST(MainWindowLayoutTest, TheMediaPanelTakesTheHeightItAsksForWhileTheListKeepsRoom) {
  const MainWindowLayout usual = LayOutMainWindow(1000, 700, 300, true);
  EXPECT_EQ(usual.media_panel.Height(), skin::kMediaPanelHeight);

  const MainWindowLayout tall = LayOutMainWindow(1000, 700, 300, true, 180);
  EXPECT_EQ(tall.media_panel.Height(), 180);
  // The list stops 4 pixels above the panel. Because the panel's bottom does not move, the extra
  // height is taken from above.
  EXPECT_EQ(tall.list.bottom, tall.media_panel.top - 4);
  EXPECT_EQ(tall.media_panel.bottom, usual.media_panel.bottom);

  // A wish taller than the column leaves the list its least height.
  const MainWindowLayout too_tall = LayOutMainWindow(800, 600, 257, true, 5000);
  // The panel is allowed no more than the column can give while the list keeps kMinListHeight.
  EXPECT_EQ(too_tall.list.Height(), kMinListHeight);
  EXPECT_EQ(too_tall.list.bottom, too_tall.media_panel.top - 4);
}

}  // namespace
}  // namespace zef
