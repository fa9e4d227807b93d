// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt/main_menus.h"

#include <algorithm>

#include "platform/qt/skin.h"
#include "shell/qt/disabled_reason.h"

namespace zef {

// The bar and both context menus are children of the window, which deletes them. run_ receives
// each chosen item's command id.
MainMenus::MainMenus(QWidget* window, std::function<void(int)> run)
    : run_(std::move(run)),
      bar_(new QMenuBar(window)),
      list_menu_(new QMenu(window)),
      tree_menu_(new QMenu(window)) {
  // Every command of the window is in a menu (Alt and the underlined
  // letter opens one) and the frequent ones have a shortcut as well.
  QMenu* file = bar_->addMenu(Tr("&File"));
  // Add returns the new action, so a shortcut can be set on it in the same statement.
  Add(file, "E&xit", 57665)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

  QMenu* lyrics = bar_->addMenu(Tr("&Lyrics"));
  Add(lyrics, "ZEF Marking", 32775)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
  Add(lyrics, "Search...", 32776)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
  Add(lyrics, "Delete Lyrics", 32777)->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
  lyrics->addSeparator();
  Add(lyrics, "Sync &Editor", 3003)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  Add(lyrics, "Preview...", 32778)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));

  QMenu* tools = bar_->addMenu(Tr("&Tools"));
  Add(tools, "Option...", 32774);
  Add(tools, "&Full Screen", 3011)->setShortcut(QKeySequence(Qt::Key_F11));

  QMenu* help = bar_->addMenu(Tr("&Help"));
  Add(help, "&About ZEF Manager...", 57664);

  Add(list_menu_, "&Play", 32779);
  Add(list_menu_, "&Edit", 32780);
  Add(list_menu_, "&Search", 32804);
  list_menu_->addSeparator();
  Add(list_menu_, "&New Folder", 32852);
  Add(list_menu_, "Select &All", 32831);
  Add(list_menu_, "Re&fresh", 32806);
  list_menu_->addSeparator();
  Add(list_menu_, "&Delete", 32799);
  Add(list_menu_, "Rena&me", 32805);
  Add(list_menu_, "Delete &Lyrics", 32771);

  Add(tree_menu_, "&New Folder", 32784);
  Add(tree_menu_, "&Delete", 32786);
  Add(tree_menu_, "Rena&me", 32785);
  tree_menu_->addSeparator();
  Add(tree_menu_, "&Property", 32788);

  // Qt menus hide tooltips unless asked. Update puts each item's reason into its tooltip, so they
  // must be shown.
  for (QMenu* menu : {file, lyrics, tools, help, list_menu_, tree_menu_}) menu->setToolTipsVisible(true);
}

QAction* MainMenus::Add(QMenu* menu, const char* text, int command) {
  QAction* action = menu->addAction(Tr(text));
  // The command id is kept in the action's data. Action, Update and GreyListItems read it back
  // from there.
  action->setData(command);
  // The menu is the connection's context, so the lambda is no longer called once the menu is gone.
  QObject::connect(action, &QAction::triggered, menu, [this, command] { run_(command); });
  actions_.push_back(action);
  return action;
}

// This is a linear search. Each id appears on one action only, so the match is unique, and an id
// that no item has gives nullptr.
QAction* MainMenus::Action(int command) const {
  for (QAction* a : actions_) {
    if (a->data().toInt() == command) return a;
  }
  return nullptr;
}

void MainMenus::Update(const CommandAvailability& availability) {
  for (QAction* a : actions_) {
    const int command = a->data().toInt();
    // Every action gets both its enabled state and its tooltip on each call.
    a->setEnabled(availability.Enabled(command));
    a->setToolTip(DisabledReasonText(availability, command));
  }
}

// Only the list menu's enabled states change, not its tooltips. The next Update enables greyed
// items again if they can run.
void MainMenus::GreyListItems(const std::vector<int>& greyed, const CommandAvailability& availability) {
  for (QAction* a : list_menu_->actions()) {
    // Separators are actions with empty data, so they are skipped.
    if (a->isSeparator()) continue;
    const int command = a->data().toInt();
    const bool grey = std::find(greyed.begin(), greyed.end(), command) != greyed.end();
    // An item stays enabled only if it is not in greyed and its command can run. For example,
    // greyed {32799} greys Delete even when deletion is available.
    a->setEnabled(!grey && availability.Enabled(command));
  }
}

}  // namespace zef
