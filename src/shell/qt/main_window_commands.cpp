// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands, messages, keys and closing.
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QWindow>
#include <cstdio>

#include "platform/code_page.h"
#include "platform/qt/bitmap_button.h"
#include "platform/qt/private_event.h"
#include "platform/qt/shell_panel.h"
#include "platform/qt/skin.h"
#include "platform/qt/toggle_button.h"
#include "shell/exit_settings.h"
#include "shell/qt/about_dialog.h"
#include "shell/qt/frame_mouse.h"
#include "shell/qt/info_panel.h"
#include "shell/qt/main_menus.h"
#include "shell/qt/main_window.h"
#include "shell/qt/setup_dialog.h"
#include "shell/qt/status_bar.h"
#include "shell/skin_metrics.h"

namespace zef {

namespace {

// Rect holds left and top with derived width and height, while QRect holds an origin and a size;
// these two helpers convert between them so WindowSizing works on Rect while Qt gets QRect.
QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
Rect ToRect(const QRect& r) { return Rect::FromSize(r.x(), r.y(), r.width(), r.height()); }

// What would open or change the model chooser.
bool LocksModelChooser(QEvent* event) {
  // Clicks, double clicks and wheel turns always count. Every key press counts except Tab and
  // Shift+Tab, so keyboard focus can still leave the chooser while it is locked.
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
      return true;
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      return key != Qt::Key_Tab && key != Qt::Key_Backtab;
    }
    default:
      return false;
  }
}

// The sync key table's entry for a key press, with Qt's key codes.
std::optional<SyncKey> SyncKeyOf(const QKeyEvent* key) {
  // Keys outside the switch leave vk at 0, and the loop below never matches a 0, so such keys
  // return nullopt whatever the table holds.
  int vk = 0;
  switch (key->key()) {
    case Qt::Key_X:
      vk = 0x58;
      break;
    case Qt::Key_C:
      vk = 0x43;
      break;
    case Qt::Key_V:
      vk = 0x56;
      break;
    case Qt::Key_Space:
      vk = 0x20;
      break;
    // The numeric pad's plus and minus, and the main keyboard's minus and
    // equals (plus with Shift): the handler tells them apart by the keypad
    // modifier.
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      vk = 0x6B;
      break;
    case Qt::Key_Minus:
      vk = 0x6D;
      break;
    case Qt::Key_Left:
      vk = 0x25;
      break;
    case Qt::Key_Right:
      vk = 0x27;
      break;
    default:
      break;
  }
  // The SyncKey returned is the index of the first table entry equal to vk, so the order of
  // kSyncEditorKeys fixes which key gives which SyncKey. Plus and Equal share one code and so give
  // the same SyncKey.
  for (size_t i = 0; i < kSyncEditorKeys.size(); ++i) {
    if (vk != 0 && kSyncEditorKeys[i] == vk) return static_cast<SyncKey>(i);
  }
  return std::nullopt;
}

}  // namespace

QRect MainWindow::WorkArea() const {
  // Before the widget has a screen, the primary screen is used. With no screen at all, a fixed
  // 1024 by 768 area at the origin is returned, so callers always get a rectangle.
  QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

void MainWindow::Start() {
  show();
  // repaint paints at once, so the window is drawn before it is disabled and the worker starts.
  // The wait cursor set here is removed in OnBrowserReady.
  repaint();
  // The start-up worker runs while the window is disabled.
  setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  status_->SetText(0, Tr("Starting..."));
  ServiceSettings service;
  // The worker gets the service link, the configured host and the ANSI code page's name. Its
  // result is collected by worker_.Finish in OnBrowserReady.
  service.code_page = AnsiCodePage().Name();
  worker_.Start(this, service_, values_.service_host, service);
}

void MainWindow::OnBrowserReady() {
  // Status field 0 gets the ready text and field 2 describes the lyrics service. On a failed
  // connection it shows the error, which also goes to standard error; otherwise it names the
  // built-in library or the server.
  const StartupWorker::Result& result = worker_.Finish();
  setEnabled(true);
  if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  browser_ready_ = true;
  status_->SetText(0, Tr("Ready"));
  if (!result.connected) {
    const QString why =
        Tr("The built-in lyrics service cannot start: ") + QString::fromStdString(result.error);
    status_->SetText(2, why);
    std::fprintf(stderr, "%s\n", qPrintable(why));
  } else if (service_.BuiltIn()) {
    status_->SetText(2, Tr("Lyrics from the built-in library"));
  } else {
    status_->SetText(2, Tr("Lyrics service: ") + QString::fromStdString(service_.ServerName()));
  }
  emit BrowserReady();
}

bool MainWindow::event(QEvent* event) {
  // A panel's size hint changed (the media panel's display, for one).
  if (event->type() == QEvent::LayoutRequest) LayOut();
  // LayoutRequest still reaches QWidget::event after the relayout. Event types below QEvent::User
  // are Qt's own; only those at or above it are read as PrivateEvent messages.
  if (event->type() < QEvent::User) return QWidget::event(event);
  auto* message = static_cast<PrivateEvent*>(event);
  // A message not listed here is passed on to QWidget::event like any other unhandled event.
  switch (message->message()) {
    case WindowMessage::kButtonClicked:
      OnButton(message->param());
      return true;
    case WindowMessage::kShutdownReply:
      OnShutdownReply();
      return true;
    case WindowMessage::kSaveAndDestroy:
      BeginClose();
      return true;
    case WindowMessage::kBrowserReady:
      OnBrowserReady();
      return true;
    case WindowMessage::kHideMediaPanel:
      ShowMediaPanel(false);
      return true;
    case WindowMessage::kShowMediaPanel:
      ShowMediaPanel(true);
      return true;
    case WindowMessage::kTreeSelection:
      status_->Clear();
      return true;
    // These three are looked up in commands_ under the message's own numeric value, so a handler
    // for them is registered with SetCommand under that value. Without one, the message is
    // swallowed.
    case WindowMessage::kSelectionChanged:
    case WindowMessage::kRelistTreeItem:
    case WindowMessage::kRebuildTree:
      // Handled by the browser's own handlers when it is plugged in.
      if (auto it = commands_.find(static_cast<int>(message->message())); it != commands_.end()) it->second();
      return true;
  }
  return QWidget::event(event);
}

void MainWindow::OnButton(int id) {
  switch (id) {
    // 3010 minimises, 3011 and 3013 both toggle full screen, and 3012 starts the close protocol.
    // Any other id is run as the command of the same number, so it passes the availability check.
    case 3010:
      Minimise();
      return;
    case 3011:
    case 3013:
      ToggleFullScreen();
      return;
    case 3012:
      BeginClose();
      return;
    // The Preview toggle's current state decides whether the media panel shows. RunCommand's 32778
    // flips that state first and then comes here.
    case 3004:
      // While the editor is shown the toggle only keeps its state.
      if (!editor_shown_) ShowMediaPanel(static_cast<ToggleButton*>(buttons_[3004])->IsOn());
      return;
    default:
      RunCommand(id);
  }
}

void MainWindow::RunCommand(int command) {
  // A command that availability_ disables does nothing, built-in ones included. The built-ins
  // below are handled here; everything else goes to the handler registered with SetCommand, if
  // there is one.
  if (!availability_.Enabled(command)) return;
  switch (command) {
    case 3006:
    case 32774:
      OpenSetup();
      return;
    case 3007:
    case 57664:
    case 2003:
      OpenAbout();
      return;
    case 57665:
      BeginClose();
      return;
    case 3011:
    case 3013:
      ToggleFullScreen();
      return;
    // Flipping the state before calling OnButton(3004) makes the menu command act like a click.
    // For example, with the panel hidden the state becomes on and ShowMediaPanel(true) runs,
    // unless the editor is shown.
    case 32778: {
      auto* preview = static_cast<ToggleButton*>(buttons_[3004]);
      preview->SetState(!preview->IsOn());
      OnButton(3004);
      return;
    }
    default:
      break;
  }
  if (auto it = commands_.find(command); it != commands_.end()) it->second();
}

void MainWindow::ShowMediaPanel(bool shown) {
  // The button's state is set here as well, so showing or hiding through kShowMediaPanel or
  // kHideMediaPanel keeps the Preview button in step.
  media_shown_ = shown;
  static_cast<ToggleButton*>(buttons_[3004])->SetState(shown);
  if (media_panel_) media_panel_->setVisible(shown);
  LayOut();
  update();
}

void MainWindow::OpenSetup() {
  SetupDialog dialog(settings_, this);
  // The ID3v1 mode is taken from any accepted dialog. The service is reconnected only when the
  // host differs from the current one.
  if (dialog.exec() != QDialog::Accepted) return;
  const std::string host = dialog.ServiceHost();
  values_.id3v1_mode = dialog.Id3v1Mode();
  if (host == values_.service_host) return;
  values_.service_host = host;
  // The new host holds from now on.
  std::string error;
  // On failure the error goes to the message sink. The status line is rewritten either way from
  // what service_ now reports.
  if (!service_.Connect(host, error, {})) {
    messages_.Show("The built-in lyrics service cannot start: " + error, MessageKind::Error);
  }
  status_->SetText(2, service_.BuiltIn()
                          ? Tr("Lyrics from the built-in library")
                          : Tr("Lyrics service: ") + QString::fromStdString(service_.ServerName()));
}

void MainWindow::OpenAbout() {
  AboutDialog dialog(catalogue_, service_, this);
  dialog.exec();
}

void MainWindow::ToggleFullScreen() {
  // WindowSizing picks the target from the current geometry and the screen's work area, switching
  // its own full-screen state. The layout is then redone for the new size.
  const QRect target = ToQRect(sizing_.ToggleFullScreen(ToRect(geometry()), ToRect(WorkArea())));
  setGeometry(target);
  LayOut();
  update();
}

void MainWindow::Minimise() {
  // The current geometry is recorded in sizing_ before Qt minimises the window.
  sizing_.Minimise(ToRect(geometry()));
  showMinimized();
}

void MainWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange) {
    auto* change = static_cast<QWindowStateChangeEvent*>(event);
    // There are three cases. A maximise is turned into this window's own full screen. Leaving the
    // minimised state restores the geometry sizing_ gives back, if any. A minimise done by the
    // system rather than by Minimise is recorded so sizing_ also counts as minimised.
    if (windowState() & Qt::WindowMaximized) {
      // The system's maximise is full screen here.
      setWindowState(windowState() & ~Qt::WindowMaximized);
      if (!sizing_.FullScreen()) ToggleFullScreen();
    } else if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized)) {
      if (std::optional<Rect> back = sizing_.RestoreFromMinimised(ToRect(WorkArea())))
        setGeometry(ToQRect(*back));
    } else if ((windowState() & Qt::WindowMinimized) && sizing_.SizeState() != kSizeMinimised) {
      sizing_.Minimise(ToRect(geometry()));
    }
  }
  QWidget::changeEvent(event);
}

void MainWindow::moveEvent(QMoveEvent* event) {
  // In full screen the window stays over the work area.
  if (sizing_.FullScreen() && !isMinimized() && pos() != WorkArea().topLeft()) move(WorkArea().topLeft());
  QWidget::moveEvent(event);
}

void MainWindow::BeginClose() {
  // Once the protocol has finished it never runs again. Each call resets the reply count and drops
  // destroyed panels, so the count checked in OnShutdownReply covers only the panels that were
  // sent the request.
  if (close_finished_) return;
  shutdown_replies_ = 0;
  std::vector<QPointer<ShellPanel>> live;
  for (const QPointer<ShellPanel>& panel : panels_) {
    if (panel) live.push_back(panel);
  }
  panels_ = live;
  for (const QPointer<ShellPanel>& panel : panels_) PostMessage(panel, WindowMessage::kShutdownRequest);
  // With no live panel nobody would answer, so a reply is given at once and closing ends
  // immediately.
  if (panels_.empty()) OnShutdownReply();
}

void MainWindow::OnShutdownReply() {
  if (close_finished_) return;
  // With N panels, the first N-1 replies only count up. For example, with 3 panels the replies
  // bring the count to 1 and 2 and return; the third reaches 3 and finishes. With no panels the
  // count is skipped.
  if (!panels_.empty() && ++shutdown_replies_ < static_cast<int>(panels_.size())) return;
  close_finished_ = true;
  // The event loop is told to end with code 0; the window itself is not destroyed here.
  paint_background_ = false;
  emit Closed();
  QCoreApplication::exit(0);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The window manager's close goes through the panels too, so that none
  // loses unsaved work.
  if (close_finished_) {
    event->accept();
    return;
  }
  // Ignoring the event keeps the window open while the panels finish. Any close after
  // close_finished_ is set is accepted.
  event->ignore();
  BeginClose();
}

void MainWindow::SaveSettings() {
  // This runs at most once. The window counts as minimised when Qt says so or when sizing_ is
  // still in its minimised state.
  if (settings_saved_) return;
  settings_saved_ = true;
  const bool minimised = isMinimized() || sizing_.SizeState() == kSizeMinimised;
  SaveExitSettings(settings_, catalogue_, sizing_,
                   {work_path_.toStdString(), tree_width_, minimised, ToRect(geometry())});
}

void MainWindow::Raise() {
  // Clearing the minimised flag and adding the active one brings a minimised window back before it
  // is raised and given focus.
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  show();
  raise();
  activateWindow();
}

void MainWindow::mousePressEvent(QMouseEvent* event) { mouse_->Press(event); }
void MainWindow::mouseMoveEvent(QMouseEvent* event) { mouse_->Move(event); }
void MainWindow::mouseReleaseEvent(QMouseEvent* event) { mouse_->Release(event); }

void MainWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  // Only a left double click within the caption's height toggles full screen.
  if (event->button() == Qt::LeftButton && event->position().y() < skin::kCaptionHeight) ToggleFullScreen();
}

QMenu* MainWindow::PrepareListMenu() {
  // Every item is first set from availability_. If the browser gave a context, the items that
  // context rules out are then greyed on top.
  menus_->Update(availability_);
  if (list_menu_context_) menus_->GreyListItems(GreyedListMenuItems(list_menu_context_()), availability_);
  return menus_->ListMenu();
}

void MainWindow::ShowListMenu(const QPoint& global) { PrepareListMenu()->exec(global); }

void MainWindow::ShowTreeMenu(const QPoint& global) {
  // The tree menu gets only the greying based on availability.
  menus_->Update(availability_);
  menus_->TreeMenu()->exec(global);
}

bool MainWindow::FilterKey(QObject* watched, QKeyEvent* key) {
  auto* widget = qobject_cast<QWidget*>(watched);
  // Only key presses for widgets inside this window are looked at.
  if (!widget || widget->window() != this) return false;
  // A plain Tab switches focus from the tree, or anything inside it, to the list, and from
  // anywhere else to the tree. Tab with any modifier falls through.
  if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
    // Tab moves between the tree and the list.
    if (tree_->isAncestorOf(widget) || widget == tree_) {
      list_->setFocus(Qt::TabFocusReason);
    } else {
      tree_->setFocus(Qt::TabFocusReason);
    }
    return true;
  }
  // Sync keys apply only while the editor is shown with its panel alive and a handler set, and not
  // while a cell is being edited, so typing into a cell keeps its keys.
  if (!editor_shown_ || !editor_panel_ || !editor_keys_ || editor_keys_->EditingCell()) return false;
  std::optional<SyncKey> sync = SyncKeyOf(key);
  if (!sync) return false;
  // A jump key without Ctrl is passed on to the focused widget.
  if ((*sync == SyncKey::kJumpBack || *sync == SyncKey::kJumpForward) &&
      !(key->modifiers() & Qt::ControlModifier)) {
    return false;
  }
  // The handler's return value decides whether the key is consumed.
  return editor_keys_->HandleSyncKey(*sync, key->modifiers());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  // The key filter runs first, so a Tab in the model chooser still moves focus while the chooser
  // is locked.
  if (event->type() == QEvent::KeyPress && FilterKey(watched, static_cast<QKeyEvent*>(event))) return true;
  if (watched == models_ && editor_shown_ && LocksModelChooser(event)) {
    messages_.Show("Cannot change model. Escape the Editor Mode", MessageKind::Information);
    return true;
  }
  // A context-menu request on the list opens the list menu, greyed for the current list, at the
  // event's global position instead of the list's own handling.
  if (event->type() == QEvent::ContextMenu && watched == list_) {
    ShowListMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace zef
