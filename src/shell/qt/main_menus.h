// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMenu>
#include <QMenuBar>
#include <functional>
#include <vector>

#include "shell/command_availability.h"

namespace zef {

// The main window's menu bar and its two context menus ("PC_LIST" for the
// music list, "PC_TREE" for the tree). Each item carries its command id;
// choosing one calls `run` with it.
class MainMenus {
 public:
  MainMenus(QWidget* window, std::function<void(int)> run);

  QMenuBar* Bar() const { return bar_; }
  QMenu* ListMenu() const { return list_menu_; }
  QMenu* TreeMenu() const { return tree_menu_; }

  // Enables every item whose command can run and gives the others the
  // reason as their tooltip.
  void Update(const CommandAvailability& availability);
  // Greys the list menu's items `greyed` (on top of what cannot run).
  void GreyListItems(const std::vector<int>& greyed, const CommandAvailability& availability);

  QAction* Action(int command) const;

 private:
  QAction* Add(QMenu* menu, const char* text, int command);

  std::function<void(int)> run_;
  QMenuBar* bar_;
  QMenu* list_menu_;
  QMenu* tree_menu_;
  std::vector<QAction*> actions_;
};

}  // namespace zef
