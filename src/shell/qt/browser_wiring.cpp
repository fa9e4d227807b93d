// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/qt/browser_wiring.h"

#include <QHeaderView>
#include <QLineEdit>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "browser/qt/browser.h"
#include "browser/qt/folder_tree.h"
#include "browser/qt/folder_tree_model.h"
#include "browser/qt/music_list.h"
#include "shell/qt/info_panel.h"
#include "shell/qt/main_window.h"
#include "shell/qt/status_bar.h"

namespace zef {
namespace {

// Writes the sort column, the direction and each row's name in model order as one line on standard
// error, flushed at once so a process reading the stream sees it without delay.
void ProbeOrder(MusicList* list) {
  std::fprintf(stderr, "zef-manager: list sorted %d %s:", list->SortState().SortColumn(),
               list->SortState().Ascending() ? "ascending" : "descending");
  for (const MusicListRow& row : list->Model()->Rows()) std::fprintf(stderr, " [%s]", row.Name().c_str());
  std::fprintf(stderr, "\n");
  std::fflush(stderr);
}

// Where the rows are and in what order, for the journeys.
void Probe(MusicList* list) {
  // After each finished listing it reports the viewport's top-left on screen, its width, the
  // height of the first row (0 when the list is empty) and the header's screen position, then the
  // row order.
  QObject::connect(list, &MusicList::listingFinished, list, [list](bool) {
    const QPoint top = list->viewport()->mapToGlobal(QPoint(0, 0));
    const int row_height =
        list->Model()->rowCount() ? list->visualRect(list->Model()->index(0, 0)).height() : 0;
    const QPoint header = list->header()->mapToGlobal(QPoint(0, 0));
    std::fprintf(stderr, "zef-manager: list rows %d %d %d %d header %d %d\n", top.x(), top.y(),
                 list->viewport()->width(), row_height, header.x(), header.y());
    ProbeOrder(list);
  });
  // A re-sort changes the model's layout, so each sort reports the new order too.
  QObject::connect(list->Model(), &QAbstractItemModel::layoutChanged, list, [list] { ProbeOrder(list); });
}

}  // namespace

// Folder-list mode gives the folder greying; every other mode gives the drive or shell-list
// greying. `single` is filled only when the facts say exactly one music file is chosen.
ListMenuContext ListMenuContextOf(const MusicList::MenuFacts& facts) {
  ListMenuContext context;
  // The desktop item lists the drives here: the drive list's greying.
  context.place = facts.mode == MusicList::Mode::kFolderList ? ListMenuContext::Place::kFolder
                                                             : ListMenuContext::Place::kDriveOrShellList;
  context.row_count = facts.rows;
  context.selected = facts.selected;
  if (facts.single_music_file) {
    FileFacts file;
    file.music_file = true;
    file.marking_state = facts.single_marking_state;
    context.single = file;
  }
  return context;
}

// The panes are made and handed to the window before the Browser is built over them; the tree
// itself is built only on BrowserReady, from the work path at that time.
Browser* PlugBrowser(MainWindow& window) {
  auto* tree = new FolderTree(&window);
  auto* list = new MusicList(&window);
  auto* address = new QLineEdit(&window);
  address->setReadOnly(true);
  address->setToolTip(QObject::tr("The folder the music list shows"));
  address->setText(window.WorkPath());
  window.SetBrowserPanes(tree, list, address);

  auto* browser = new Browser(tree, list, &window);
  browser->SetMessageTarget(&window);
  // These window messages reach the list and the browser through the window's command table.
  window.SetCommand(static_cast<int>(WindowMessage::kSelectionChanged),
                    [list] { list->OnSelectionChanged(); });
  window.SetCommand(static_cast<int>(WindowMessage::kRelistTreeItem),
                    [browser] { browser->RelistCurrent(); });
  window.SetCommand(static_cast<int>(WindowMessage::kRebuildTree), [browser] { browser->RebuildTree(); });

  // The tree's menu: only while the list shows a folder, only on a folder
  // item (not on drives and the like); its commands act on the item under
  // the pointer, or on the selected one when they come from elsewhere.
  auto context_item = std::make_shared<QPersistentModelIndex>();
  // The persistent index keeps following the clicked item if the tree model changes while the menu
  // is open. It is cleared once ShowTreeMenu returns, so later commands fall back to the
  // selection.
  QObject::connect(tree, &FolderTree::contextMenuWanted, &window,
                   [&window, tree, list, context_item](const QPoint& at, const QModelIndex& index) {
                     if (list->ListMode() != MusicList::Mode::kFolderList || !index.isValid() ||
                         tree->Model()->KindOf(index) != FolderTreeModel::Kind::kFolder)
                       return;
                     *context_item = index;
                     window.ShowTreeMenu(at);
                     *context_item = QPersistentModelIndex();
                   });
  // Gives the menu's item while one is set, else the tree's selected item.
  auto tree_item = [tree, context_item]() -> QModelIndex {
    return context_item->isValid() ? QModelIndex(*context_item) : tree->SelectedItem();
  };
  window.SetCommand(32784, [browser, tree_item] { browser->NewFolderInTree(tree_item()); });
  window.SetCommand(32785, [browser, tree_item] { browser->RenameInTree(tree_item()); });
  window.SetCommand(32786, [browser, tree_item] { browser->DeleteFolder(tree_item()); });
  window.SetCommand(32788, [browser, tree_item] { browser->ShowProperties(browser->Tree()->ItemPath(tree_item())); });
  // The list's menu greys its items by what the list holds and selects.
  window.SetListMenuContext([list] { return ListMenuContextOf(list->Facts()); });
  window.SetCommand(32852, [browser] { browser->NewFolderInList(); });
  window.SetCommand(32831, [list] { list->SelectAll(); });
  window.SetCommand(32806, [browser] { browser->RelistCurrent(); });
  // Both 32806 and 3005 relist the current folder.
  window.SetCommand(3005, [browser] { browser->RelistCurrent(); });
  window.SetCommand(32799, [browser] { browser->DeleteSelection(); });
  window.SetCommand(32805, [browser] { browser->RenameInList(); });
  // This command uses the tree's current item rather than tree_item, so the menu's item never
  // reaches it.
  window.SetCommand(2005, [browser] { browser->NewFolderInTree(browser->Tree()->CurrentItem()); });
  window.SetCommand(2006, [browser] { browser->GoUp(); });
  window.SetCommand(2007, [browser] { browser->DeleteInFocus(); });
  window.SetCommand(112, [browser] { browser->RenameInFocus(); });

  QObject::connect(browser, &Browser::addressChanged, address, &QLineEdit::setText);
  QObject::connect(browser, &Browser::workPathChanged, &window, &MainWindow::SetWorkPath);
  // The three texts go to the status bar's parts 0, 1 and 2 in that order.
  QObject::connect(browser, &Browser::statusTexts, &window,
                   [&window](const QString& a, const QString& b, const QString& c) {
                     window.Status()->SetText(0, a);
                     window.Status()->SetText(1, b);
                     window.Status()->SetText(2, c);
                   });
  // The information panel shows the selected file's singer and song, unless
  // it is busy with something else.
  QObject::connect(list, &MusicList::selectionSummary, &window,
                   [&window](const QString& singer, const QString& title, int) {
                     // While the panel is busy, selection changes are dropped, not queued; the
                     // third value is unused.
                     if (!window.Info()->IsBusy()) window.Info()->SetSong(singer, title);
                   });
  // Start reads the work path only once start-up is done, rather than taking the value shown in
  // the address box at plug time.
  QObject::connect(&window, &MainWindow::BrowserReady, browser, [&window, browser] {
    browser->Start(window.WorkPath().toStdString());
    browser->StartDriveWatch();
  });
  // Only the variable's presence counts; its value is never read.
  if (std::getenv("ZEF_BROWSER_PROBE")) Probe(list);
  // Marks these features as present for the window's command availability checks.
  window.ProvideFeature(Feature::kMusicList);
  window.ProvideFeature(Feature::kFileOperations);
  return browser;
}

}  // namespace zef
