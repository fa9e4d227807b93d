// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The geometry of the main window's skin, shared by the program that paints
// the skin bitmaps and by the window that places them. All values are
// logical pixels of the window's client area.
namespace zef::skin {

// Bitmap ids of the main window's skin.
inline constexpr int kAppIcon = 128;
inline constexpr int kLogo = 129;             // logo area at the left of the header
inline constexpr int kCaptionLeft = 133;      // caption's left end, with the program's mark
inline constexpr int kCaptionTile = 135;      // caption, stretched between the ends
inline constexpr int kCaptionRight = 137;     // caption's right end, behind the caption buttons
inline constexpr int kFrameLeft = 138;        // left frame strip, stretched vertically
inline constexpr int kFrameRight = 140;       // right frame strip
inline constexpr int kFrameBottom = 141;      // bottom frame strip, stretched horizontally
inline constexpr int kHeaderTile = 155;       // header band behind logo, model chooser and header buttons
inline constexpr int kToolbarTile = 156;      // band of the command buttons
inline constexpr int kFrameCorner = 152;      // bottom-left corner
inline constexpr int kSizeGrip = 153;         // bottom-right corner
inline constexpr int kPaneHeader = 162;       // band heading the tree ("   Folder")
inline constexpr int kSplitter = 163;         // splitter between tree and list, stretched vertically
inline constexpr int kStatusTile = 172;       // status bar
inline constexpr int kModelLabel = 173;       // label above the model chooser
inline constexpr int kInfoPanel = 174;        // information panel's background
inline constexpr int kAddressBand = 184;      // band behind the address box
inline constexpr int kContentTile = 189;      // background of the content area
inline constexpr int kStatusSeparator = 196;  // separator between the status bar's parts
inline constexpr int kSplash = 197;

// Button face bitmaps: three faces side by side (normal, pressed, hover); the
// two-state buttons have four (normal, on, hover, on and hover).
inline constexpr int kMarkFace = 157;
inline constexpr int kSearchFace = 158;
inline constexpr int kDeleteFace = 159;
inline constexpr int kPreviewFace = 160;
inline constexpr int kRefreshFace = 161;
inline constexpr int kMinimiseFace = 175;
inline constexpr int kMaximiseFace = 176;
inline constexpr int kCloseFace = 177;
inline constexpr int kRestoreFace = 178;
inline constexpr int kAboutFace = 185;
inline constexpr int kSetupFace = 204;
inline constexpr int kEditorFace = 211;
inline constexpr int kEnterEditorFace = 216;
inline constexpr int kLeaveEditorFace = 217;
// The sync editor's button bar, buttons 2000 .. 2006 in this order.
inline constexpr int kSetTimeFace = 240;
inline constexpr int kInputLyricsFace = 241;
inline constexpr int kImportFace = 242;
inline constexpr int kAdvancedFace = 243;
inline constexpr int kMarkLyricsFace = 244;
inline constexpr int kCloseEditorFace = 245;
inline constexpr int kSendFace = 246;
// The same without their labels, for a narrow bar.
inline constexpr int kCompactBarFaceOffset = 10;

// Bands from the top of the client area.
inline constexpr int kCaptionHeight = 26;
inline constexpr int kHeaderTop = kCaptionHeight;
inline constexpr int kHeaderHeight = 72;
inline constexpr int kToolbarTop = kHeaderTop + kHeaderHeight;
inline constexpr int kToolbarHeight = 44;
inline constexpr int kContentTop = kToolbarTop + kToolbarHeight;

inline constexpr int kFrameWidth = 5;
inline constexpr int kGripSize = 20;
inline constexpr int kSplitterWidth = 5;

// Sizes of one face of each kind of button.
inline constexpr int kCaptionButtonSize = 18;
inline constexpr int kCaptionButtonTop = 4;
inline constexpr int kToolButtonWidth = 96;  // at least; wider for a long label
inline constexpr int kToolButtonHeight = 34;
inline constexpr int kBarButtonHeight = 26;  // the sync editor's bar, in the address band
inline constexpr int kBarIconButtonWidth = 30;
inline constexpr int kHeaderButtonWidth = 64;
inline constexpr int kHeaderButtonHeight = 58;

inline constexpr int kLogoWidth = 160;
inline constexpr int kLogoHeight = kHeaderHeight;
inline constexpr int kModelLabelWidth = 270;
inline constexpr int kModelLabelHeight = 18;
inline constexpr int kPaneHeaderHeight = 26;
inline constexpr int kAddressBandHeight = 32;
inline constexpr int kStatusHeight = 20;
inline constexpr int kInfoPanelHeight = 92;
inline constexpr int kMediaPanelHeight = 92;
inline constexpr int kSplashWidth = 520;
inline constexpr int kSplashHeight = 320;

// Colours the widgets share with the bitmaps (0xRRGGBB).
inline constexpr unsigned kInkColour = 0x1F2937;
inline constexpr unsigned kMutedInkColour = 0x5B6677;
inline constexpr unsigned kAccentColour = 0x2563EB;
inline constexpr unsigned kContentColour = 0xE7ECF2;
inline constexpr unsigned kPaneBorderColour = 0xC6C6C6;

}  // namespace zef::skin
