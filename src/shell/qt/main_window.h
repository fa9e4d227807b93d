// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "lyrics/model_catalogue.h"
#include "platform/message_sink.h"
#include "platform/settings_store.h"
#include "service/lyrics_service_link.h"
#include "shell/command_availability.h"
#include "shell/command_rules.h"
#include "shell/main_window_layout.h"
#include "shell/qt/editor_key_handler.h"
#include "shell/qt/startup_worker.h"
#include "shell/shell_settings.h"
#include "shell/window_geometry.h"

class QComboBox;
class QLabel;
class QMenu;

namespace zef {

class BitmapButton;
class FrameMouse;
class InfoPanel;
class MainMenus;
class ShellPanel;
class StatusBar;
class ToggleButton;

// Where another area's panel goes in the main window.
enum class PanelSlot {
  kMediaPanel,   // below the list, shown by the Preview button
  kEditorPanel,  // in the list's place while the sync editor is shown
  kEditorBar,    // the sync editor's button bar, over the address band
};

// The main window: a frameless window that draws its caption, frame and
// bands from the skin and holds the tree, the music list, the model
// chooser, the information panel, the media panel, the sync editor panel,
// the status bar and the fourteen skinned buttons (3000 .. 3013).
//
// The areas of other parts plug in before Start: the browser's panes, the
// panels (which answer the close protocol, see ShellPanel), the handlers of
// their commands, and the features that make those commands available;
// until then the areas stay clean and empty and their commands are
// disabled with a tooltip that says why.
//
// Start shows the window and runs the start-up worker while the window is
// disabled; kBrowserReady (0x601) enables it. The close button asks every
// plugged panel to finish (0x4CE) and ends the event loop with code 0 after
// the last answer (0x4CF). The settings are written when the window goes
// away (or by SaveSettings, once).
class MainWindow : public QWidget {
  Q_OBJECT

 public:
  MainWindow(SettingsStore& settings, ModelCatalogue& catalogue, MessageSink& messages,
             const ShellValues& values, QWidget* parent = nullptr);
  ~MainWindow() override;

  void SetBrowserPanes(QWidget* tree, QWidget* list, QWidget* address_box);
  void PlugPanel(PanelSlot slot, ShellPanel* panel);
  void SetCommand(int command, std::function<void()> run);
  void ProvideFeature(Feature feature);
  void SetEditorKeyHandler(EditorKeyHandler* handler) { editor_keys_ = handler; }
  // Editor mode on or off: the sync editor panel and its bar take the
  // list's and the address box's places (the media panel shows with them),
  // the Sync Editor button shows the state, and the player model cannot be
  // changed meanwhile. Leaving shows the media panel as the Preview button
  // says.
  void ShowEditor(bool shown);

  // Where the list's context menu opens (the browser tells), for greying
  // its items; without it only what cannot run is greyed.
  void SetListMenuContext(std::function<ListMenuContext()> context) { list_menu_context_ = std::move(context); }
  // The list's context menu with its items greyed for the list as it is now.
  QMenu* PrepareListMenu();
  // Opens the tree's context menu at `global` (its commands act on the
  // item the browser chose).
  void ShowTreeMenu(const QPoint& global);

  // Shows the window and starts the start-up worker.
  void Start();

  void RunCommand(int command);
  // The close protocol (what the close button does).
  void BeginClose();
  void SaveSettings();
  // Brings the window to the front (another start asked for it).
  void Raise();

  StatusBar* Status() const { return status_; }
  InfoPanel* Info() const { return info_; }
  BitmapButton* Button(int id) const;
  const CommandAvailability& Availability() const { return availability_; }
  const MainWindowLayout& Layout() const { return layout_; }
  WindowSizing& Sizing() { return sizing_; }
  const LyricsServiceLink& ServiceLink() const { return service_; }
  int TreeWidth() const { return tree_width_; }
  void SetTreeWidth(int width);
  QString WorkPath() const { return work_path_; }
  void SetWorkPath(const QString& path) { work_path_ = path; }
  bool EditorShown() const { return editor_shown_; }
  bool MediaPanelShown() const { return media_shown_; }
  int PanelCount() const { return static_cast<int>(panels_.size()); }
  bool CloseFinished() const { return close_finished_; }

 signals:
  // kBrowserReady was handled: the window works.
  void BrowserReady();
  // Every panel answered the close request.
  void Closed();
  // The model chooser selected another player model.
  void ModelChanged();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void CreateButtons();
  void CreateModelChooser();
  void LayOut();
  void UpdateCommands();
  void OnButton(int id);
  void OnBrowserReady();
  void OnShutdownReply();
  void ToggleFullScreen();
  void Minimise();
  void ShowMediaPanel(bool shown);
  void OpenSetup();
  void OpenAbout();
  void ShowListMenu(const QPoint& global);
  bool FilterKey(QObject* watched, QKeyEvent* key);
  QRect WorkArea() const;

  SettingsStore& settings_;
  ModelCatalogue& catalogue_;
  MessageSink& messages_;
  ShellValues values_;
  WindowSizing sizing_;
  CommandAvailability availability_;
  LyricsServiceLink service_;
  StartupWorker worker_;
  MainWindowLayout layout_;

  int tree_width_ = kInitialTreeWidth;
  QString work_path_;
  bool editor_shown_ = false;
  bool media_shown_ = false;
  bool browser_ready_ = false;
  bool settings_saved_ = false;
  bool close_finished_ = false;
  bool paint_background_ = true;
  int shutdown_replies_ = 0;

  std::map<int, BitmapButton*> buttons_;
  std::map<int, std::function<void()>> commands_;
  std::vector<QPointer<ShellPanel>> panels_;
  QPointer<ShellPanel> media_panel_;
  QPointer<ShellPanel> editor_panel_;
  QPointer<ShellPanel> editor_bar_;
  EditorKeyHandler* editor_keys_ = nullptr;
  std::function<ListMenuContext()> list_menu_context_;

  QWidget* tree_ = nullptr;
  QWidget* list_ = nullptr;
  QWidget* address_ = nullptr;
  QLabel* folder_label_ = nullptr;
  QComboBox* models_ = nullptr;
  StatusBar* status_ = nullptr;
  InfoPanel* info_ = nullptr;
  std::unique_ptr<MainMenus> menus_;
  std::unique_ptr<FrameMouse> mouse_;
};

}  // namespace zef
