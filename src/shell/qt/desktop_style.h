// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QApplication;
class QFont;

namespace zef {

// The look every window of the manager shares: the Fusion style with the
// skin's palette and the system sans font.
void ApplyDesktopStyle(QApplication& app);

// The sans font at a pixel size (the skin's texts and the model chooser).
QFont SkinFont(int pixel_size, bool bold = false);

}  // namespace zef
