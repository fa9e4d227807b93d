// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/qt/music_list.h"

#include <sys/stat.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "browser/music_summary.h"
#include "browser/qt/browser_icons.h"
#include "browser/qt/drag_image.h"
#include "browser/qt/drag_payload.h"
#include "browser/qt/folder_listing_job.h"
#include "browser/qt/rename_delegate.h"
#include "browser/qt/wait_window.h"
#include "browser/selection_status.h"
#include "platform/qt/private_event.h"

namespace zef {
namespace {

// Passes the byte count, so the whole string is converted rather than stopping at the first zero
// byte.
QString Utf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The wait window shows only for listings that take noticeably long; the
// wait cursor shows at once.
constexpr int kWaitWindowDelayMs = 250;
// While the wait window is shown, the job's progress is copied into it at this interval.
constexpr int kProgressPollMs = 50;

}  // namespace

// The rename commit is queued, so renameCommitted is emitted after the editor has closed. The
// persistent index may have become invalid by then, and is checked for that.
MusicList::MusicList(QWidget* parent) : QTreeView(parent), model_(new MusicListModel(this)) {
  setObjectName("MusicList");
  setModel(model_);
  delegate_ = new RenameDelegate(this);
  setItemDelegateForColumn(0, delegate_);
  connect(
      delegate_, &RenameDelegate::committed, this,
      [this](const QPersistentModelIndex& index, const QString& text) {
        if (index.isValid()) emit renameCommitted(index.row(), text);
      },
      Qt::QueuedConnection);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setAlternatingRowColors(true);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::SelectedClicked);
  EnableItemDragAndDrop(this);
  setIconSize(QSize(16, 16));
  header()->setSectionsClickable(true);
  header()->setSortIndicatorShown(true);
  // The last column takes what the others leave, so the list has no blank strip.
  header()->setStretchLastSection(true);
  header()->setSectionsMovable(false);
  header()->setHighlightSections(false);
  connect(header(), &QHeaderView::sectionClicked, this, [this](int section) {
    // Clicking a header sorts only in the folder list. The other modes keep the order they were
    // filled in.
    if (ListMode() == Mode::kFolderList) SortList(section, false);
  });

  // Started by ListFolder. When FinishListing runs before the delay ends, it stops the timer and
  // no window ever appears.
  wait_delay_ = new QTimer(this);
  wait_delay_->setSingleShot(true);
  wait_delay_->setInterval(kWaitWindowDelayMs);
  connect(wait_delay_, &QTimer::timeout, this, &MusicList::ShowWaitWindow);
  wait_poll_ = new QTimer(this);
  wait_poll_->setInterval(kProgressPollMs);
  connect(wait_poll_, &QTimer::timeout, this, [this] {
    if (wait_ && job_) wait_->SetProgress(job_->Done(), job_->Total());
  });
}

// The job is destroyed first, so FinishListing cannot run on a half-destroyed list. A listing
// still in progress also leaves its override cursor to undo.
MusicList::~MusicList() {
  job_.reset();
  if (restore_cursor_) QApplication::restoreOverrideCursor();
}

// Column widths come from the model for its current mode. The drive list hides the sort arrow.
void MusicList::ApplyColumns() {
  std::vector<int> widths = model_->ColumnWidths();
  for (size_t i = 0; i < widths.size(); ++i) header()->resizeSection(static_cast<int>(i), widths[i]);
  header()->setSortIndicatorShown(ListMode() != Mode::kDriveList);
  header()->setSortIndicator(sort_.SortColumn(),
                             sort_.Ascending() ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// Keeps the mode and folder but empties the rows.
void MusicList::Clear() {
  job_.reset();
  model_->SetListing(model_->ListMode(), model_->Folder(), {});
}

void MusicList::ListFolder(const std::string& folder) {
  job_.reset();  // a listing still running is abandoned
  // For example, "/music" becomes "/music/", which is the form of ListedFolder that RefreshPath
  // matches against.
  std::string path = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  emit statusTexts({}, {}, {});
  // Override cursors stack, so the wait cursor is pushed only once even when a new listing
  // replaces a running one; FinishListing pops it once.
  if (!restore_cursor_) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    restore_cursor_ = true;
  }
  job_ = std::make_unique<FolderListingJob>(path);
  connect(job_.get(), &FolderListingJob::finished, this, &MusicList::FinishListing);
  job_->Start();
  wait_delay_->start();
  emit listingStarted();
}

void MusicList::ShowWaitWindow() {
  if (!job_) return;
  if (!wait_) wait_ = new WaitWindow(this);
  wait_->SetFolder(Utf8(job_->Folder()));
  wait_->SetProgress(job_->Done(), job_->Total());
  wait_->ShowCentred();
  wait_poll_->start();
}

// Moving the job out clears job_, so the poll lambda and ShowWaitWindow see no job. The local
// keeps the result alive until the end of this function.
void MusicList::FinishListing() {
  std::unique_ptr<FolderListingJob> job = std::move(job_);
  wait_delay_->stop();
  wait_poll_->stop();
  if (wait_) wait_->hide();
  if (restore_cursor_) {
    QApplication::restoreOverrideCursor();
    restore_cursor_ = false;
  }
  FolderContents contents = job->TakeResult();
  last_error_ = contents.error;
  // The folder is recorded on success too.
  last_failed_folder_ = job->Folder();
  // A folder read only in part (a volume that went away, say) is not shown:
  // a list with files missing would mislead.
  if (contents.error != 0) {
    emit listingFinished(false);
    return;
  }
  const bool mode_changes = ListMode() != Mode::kFolderList;
  // On entering the folder list, the sort state is reset to its folder defaults. A relisting in
  // the same mode keeps the user's sort.
  if (mode_changes) sort_ = ListSortState::ForFolderList();
  SortRows(contents.rows, sort_.SortColumn(), sort_.Ascending(), sort_.KindOf(sort_.SortColumn()));
  // Counts are taken before the rows are moved into the model.
  auto counts = CountTexts(contents.rows);
  model_->SetListing(Mode::kFolderList, job->Folder(), std::move(contents.rows));
  ApplyColumns();
  emit pathShown(Utf8(job->Folder()));
  emit countsChanged(Utf8(counts[0]), Utf8(counts[1]));
  if (model_->rowCount() > 0) SelectRow(0);
  emit listingFinished(true);
}

// Rows stay in the order given. The sort state is replaced only on entering this mode.
void MusicList::ShowDriveList(const std::vector<DriveEntry>& drives) {
  job_.reset();
  std::vector<MusicListRow> rows;
  for (const DriveEntry& d : drives) rows.push_back(DriveRow(d));
  if (ListMode() != Mode::kDriveList) sort_ = ListSortState::ForSingleColumn(4);
  model_->SetListing(Mode::kDriveList, {}, std::move(rows));
  ApplyColumns();
  emit statusTexts({}, {}, {});
}

void MusicList::ShowPlaces(const std::vector<NetworkPlace>& places, const QString& title) {
  job_.reset();
  std::vector<MusicListRow> rows;
  for (const NetworkPlace& p : places) rows.push_back(PlaceRow(p.name, p.path));
  if (ListMode() != Mode::kPlaceList) sort_ = ListSortState::ForSingleColumn(1);
  // Places are always ordered by the first column as text, in the current direction.
  SortRows(rows, 0, sort_.Ascending(), SortKind::kText);
  model_->SetListing(Mode::kPlaceList, {}, std::move(rows));
  ApplyColumns();
  emit pathShown(title);
  emit statusTexts({}, {}, {});
}

// Gives one entry per selected row, in ascending row order.
std::vector<int> MusicList::SelectedRows() const {
  std::vector<int> rows;
  if (!selectionModel()) return rows;
  for (const QModelIndex& i : selectionModel()->selectedRows()) rows.push_back(i.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

std::vector<std::string> MusicList::SelectedPaths() const {
  std::vector<std::string> paths;
  for (int row : SelectedRows()) paths.push_back(model_->PathOf(row));
  return paths;
}

// Empty outside the folder list. With several rows selected, it gives the topmost one.
std::string MusicList::SelectedPath() const {
  std::vector<int> rows = SelectedRows();
  if (rows.empty() || ListMode() != Mode::kFolderList) return {};
  return model_->PathOf(rows.front());
}

int MusicList::SelectedCount() const { return static_cast<int>(SelectedRows().size()); }

// For an out-of-range row, this returns false and leaves name untouched.
bool MusicList::RowIsFolder(int row, std::string* name) const {
  if (row < 0 || row >= model_->rowCount()) return false;
  const MusicListRow& r = model_->Row(row);
  if (name) *name = r.Name();
  return r.IsFolder();
}

void MusicList::SelectAll() {
  selectAll();
  setFocus();
}

void MusicList::SelectRow(int row) {
  if (row < 0 || row >= model_->rowCount()) return;
  QModelIndex index = model_->index(row, 0);
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  scrollTo(index);
}

// Names not in the list are skipped. The previous selection is replaced, so if no name is found
// the selection is cleared.
void MusicList::SelectNames(const std::vector<std::string>& names) {
  QItemSelection selection;
  for (const std::string& name : names) {
    int row = model_->FindRow(name);
    if (row >= 0) selection.select(model_->index(row, 0), model_->index(row, model_->columnCount() - 1));
  }
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// When Choose reports no change, nothing is resorted. After sorting, the view scrolls so the first
// selected row stays visible.
void MusicList::SortList(int column, bool keep) {
  if (!sort_.Choose(column, keep)) return;
  model_->Sort(sort_.SortColumn(), sort_.Ascending(), sort_.KindOf(sort_.SortColumn()));
  header()->setSortIndicator(sort_.SortColumn(),
                             sort_.Ascending() ? Qt::AscendingOrder : Qt::DescendingOrder);
  if (!selectionModel()->selectedRows().isEmpty()) scrollTo(selectionModel()->selectedRows().front());
}

// Works only on music-file rows. The row is copied and updated. If stat fails, the old size is
// kept. If the file has vanished, the row is left unchanged. Otherwise the new row and fresh
// counts are published.
void MusicList::RefreshRow(int row) {
  if (row < 0 || row >= model_->rowCount() || !model_->Row(row).IsMusicFile()) return;
  MusicListRow r = model_->Row(row);
  const std::string path = model_->PathOf(row);
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    r.size = static_cast<uint64_t>(st.st_size);
  }
  MusicSummary summary;
  if (ReadMusicSummary(path, summary) == SummaryRead::kVanished) return;
  ApplySummary(r, summary, true);
  model_->SetRow(row, std::move(r));
  auto counts = CountTexts(model_->Rows());
  emit countsChanged(Utf8(counts[0]), Utf8(counts[1]));
}

void MusicList::RefreshPath(const std::string& path) {
  // The path must lie under the listed folder. The rest becomes the row name, so "/music/a.mp3"
  // under "/music/" looks up "a.mp3".
  if (ListMode() != Mode::kFolderList || path.compare(0, ListedFolder().size(), ListedFolder()) != 0) return;
  int row = model_->FindRow(path.substr(ListedFolder().size()));
  if (row >= 0) RefreshRow(row);
}

void MusicList::OnSelectionChanged() {
  std::string path = SelectedPath();
  std::vector<int> rows = SelectedRows();
  // Clears the status for no selection, or for a first row that is not a music file. An empty
  // selection in a non-empty list selects row 0, which posts another selection message.
  if (path.empty() || !model_->Row(rows.front()).IsMusicFile()) {
    emit statusTexts({}, {}, {});
    emit selectionSummary({}, {}, 0);
    if (rows.empty() && model_->rowCount() > 0) SelectRow(0);
    return;
  }
  MusicSummary summary;
  if (ReadMusicSummary(path, summary) == SummaryRead::kVanished) {
    emit statusTexts({}, {}, {});
    return;
  }
  auto parts = SelectionStatus(summary, path);
  emit statusTexts(Utf8(parts[0]), Utf8(parts[1]), Utf8(parts[2]));
  // The play time is in hundredths and is passed as whole seconds: 12345 becomes 123.
  emit selectionSummary(Utf8(summary.artist), Utf8(summary.title),
                        summary.play_time_cs > 0 ? summary.play_time_cs / 100 : 0);
}

void MusicList::EditRow(int row) {
  if (ListMode() != Mode::kFolderList || row < 0 || row >= model_->rowCount()) return;
  // Selected with explicit flags: a key still held (Ctrl of Ctrl+N) must
  // not turn the selection into a toggle.
  SelectRow(row);
  edit(model_->index(row, 0));
}

// The marking state is filled in only when exactly one music file is selected in the folder list.
// Reading its summary costs a file read each time the facts are built.
MusicList::MenuFacts MusicList::Facts() const {
  MenuFacts f;
  f.mode = ListMode();
  f.rows = model_->rowCount();
  std::vector<int> rows = SelectedRows();
  f.selected = static_cast<int>(rows.size());
  if (rows.size() == 1 && ListMode() == Mode::kFolderList && model_->Row(rows.front()).IsMusicFile()) {
    f.single_music_file = true;
    MusicSummary summary;
    ReadMusicSummary(model_->PathOf(rows.front()), summary);
    f.single_marking_state = summary.marking_state;
  }
  return f;
}

// Music files are activated. Folders, drives and places are passed on with the mode, for the
// receiver to open.
void MusicList::Open(int row) {
  if (row < 0 || row >= model_->rowCount()) return;
  const MusicListRow& r = model_->Row(row);
  if (r.IsMusicFile()) {
    emit musicFileActivated(model_->PathOf(row));
  } else {
    emit openRequested(model_->PathOf(row), ListMode());
  }
}

void MusicList::keyPressEvent(QKeyEvent* event) {
  // Only Ctrl, Shift and Alt count, so keypad or other modifier bits do not block a shortcut.
  const auto mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
  const int key = event->key();
  // During an edit, every key goes to the editor.
  if (state() == QAbstractItemView::EditingState) {
    QTreeView::keyPressEvent(event);
    return;
  }
  auto command = [&](Command c) {
    emit commandRequested(c);
    event->accept();
  };
  if (mods == Qt::ControlModifier && key == Qt::Key_A) return SelectAll();
  if ((mods == Qt::ControlModifier && key == Qt::Key_D) ||
      (mods == Qt::NoModifier && key == Qt::Key_Delete)) {
    return command(Command::kDelete);
  }
  if (mods == Qt::ShiftModifier && key == Qt::Key_Delete) return command(Command::kDeletePermanently);
  if (mods == Qt::ControlModifier && key == Qt::Key_N) return command(Command::kNewFolder);
  if ((mods == Qt::ControlModifier && key == Qt::Key_R) || (mods == Qt::NoModifier && key == Qt::Key_F5)) {
    return command(Command::kRelist);
  }
  if (mods == Qt::NoModifier && key == Qt::Key_F2) return command(Command::kRename);
  if (mods == Qt::AltModifier && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
    return command(Command::kProperties);
  }
  if (mods == Qt::NoModifier && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
    // A folder opens; one music file alone opens its lyrics search.
    std::vector<int> rows = SelectedRows();
    // With several rows selected and a music file first, nothing opens.
    if (!rows.empty() && (!model_->Row(rows.front()).IsMusicFile() || rows.size() == 1)) Open(rows.front());
    event->accept();
    return;
  }
  if (key == Qt::Key_Menu) {
    std::vector<int> rows = SelectedRows();
    // Opens the menu near the first selected row. With no selection, the empty rectangle puts it
    // near the viewport's origin.
    QRect r = rows.empty() ? QRect() : visualRect(model_->index(rows.front(), 0));
    RequestContextMenu(QContextMenuEvent::Keyboard, viewport()->mapToGlobal(r.topLeft() + QPoint(10, 10)));
    event->accept();
    return;
  }
  QTreeView::keyPressEvent(event);
}

// Tab is caught here, before the base class's key handling, which would otherwise use it for focus
// moves.
bool MusicList::event(QEvent* e) {
  // Tab leaves the list for the tree instead of moving between cells.
  if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Tab &&
      state() != QAbstractItemView::EditingState) {
    emit commandRequested(Command::kFocusTree);
    return true;
  }
  if (e->type() == PrivateEvent::TypeOf(WindowMessage::kSelectionChanged)) {
    // The flag is cleared first, so a selection change made while handling this message posts a
    // new one.
    selection_message_pending_ = false;
    OnSelectionChanged();
    return true;
  }
  return QTreeView::event(e);
}

void MusicList::mouseDoubleClickEvent(QMouseEvent* event) {
  QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid() && event->button() == Qt::LeftButton) {
    Open(index.row());
    event->accept();
    return;
  }
  QTreeView::mouseDoubleClickEvent(event);
}

void MusicList::contextMenuEvent(QContextMenuEvent* event) {
  if (menu_request_) {
    // Because the request's event is left ignored, it travels on to the parent widgets.
    event->ignore();  // our own request came back: no one took it
    return;
  }
  event->accept();
  RequestContextMenu(event->reason(), event->globalPos());
}

// menu_request_ marks the event sent below, so contextMenuEvent lets it pass instead of recursing.
// If nothing accepts it on its way, the list shows its own menu through contextMenuWanted.
void MusicList::RequestContextMenu(QContextMenuEvent::Reason reason, const QPoint& global_position) {
  menu_request_ = true;
  // Taken when a filter of the window consumes it (the event then stays
  // accepted, as it was made); the list and its parents ignore it.
  QContextMenuEvent request(reason, mapFromGlobal(global_position), global_position);
  QCoreApplication::sendEvent(this, &request);
  const bool taken = request.isAccepted();
  menu_request_ = false;
  if (!taken) emit contextMenuWanted(global_position);
}

void MusicList::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  QTreeView::selectionChanged(selected, deselected);
  PostSelectionMessage();
}

// With a message target, each change is posted to it. Otherwise changes are coalesced into one
// message to this list, pending until event() handles it.
void MusicList::PostSelectionMessage() {
  if (message_target_) {
    PostMessage(message_target_, WindowMessage::kSelectionChanged, kControlId);
    return;
  }
  if (selection_message_pending_) return;
  selection_message_pending_ = true;
  PostMessage(this, WindowMessage::kSelectionChanged, kControlId);
}

void MusicList::startDrag(Qt::DropActions) {
  // Dragging is possible only in the folder list.
  if (ListMode() != Mode::kFolderList) return;
  QModelIndexList rows = selectionModel()->selectedRows();
  if (rows.isEmpty()) return;
  auto* drag = new QDrag(this);
  drag->setMimeData(model_->mimeData(rows));
  std::vector<QString> names;
  for (const QModelIndex& i : rows) names.push_back(model_->data(i, Qt::DisplayRole).toString());
  QIcon icon = model_->data(rows.front(), Qt::DecorationRole).value<QIcon>();
  drag->setPixmap(MakeDragImage(icon, names, font(), devicePixelRatioF()));
  // The negative hot spot places the drag image below and to the right of the cursor.
  drag->setHotSpot(QPoint(-8, -8));
  // Whatever the target reports, nothing is removed here: a drop onto this
  // program runs its own operation, and another program moves or copies
  // the files itself.
  drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

void MusicList::dropEvent(QDropEvent* event) {
  // The target row is found before the base class runs, while the drop indicator still describes
  // this drop. The value -1 means the drop goes into the listed folder itself, as when dropping
  // between rows or onto a file.
  int row = -1;
  QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid() && dropIndicatorPosition() == QAbstractItemView::OnItem &&
      model_->Row(index.row()).IsFolder()) {
    row = index.row();
  }
  // The base class ends the drag's auto-scroll and highlight; the model
  // takes no data.
  QTreeView::dropEvent(event);
  if (ListMode() != Mode::kFolderList) {
    event->ignore();
    return;
  }
  // The copy is shared with the queued lambda, so it outlives the drop event. dropped is emitted
  // on the next event-loop turn, after the drop event has returned.
  std::shared_ptr<QMimeData> copy = TakeDropAsCopy(event);
  QTimer::singleShot(0, this, [this, copy, row] { emit dropped(copy.get(), row); });
}

}  // namespace zef
