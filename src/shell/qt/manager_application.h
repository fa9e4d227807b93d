// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QApplication;

namespace zef {

// The desktop manager's application object: start-up in its order (the
// updater hand-over, the language bundle, one instance per user, the
// catalogue, the settings), the splash, the main window and its event
// loop, and the shutdown: the main window goes (writing its settings),
// then the catalogue, the lyrics transport and the language bundle.
// Returns the process's exit code.
int RunManager(QApplication& app, int argc, char** argv);

}  // namespace zef
