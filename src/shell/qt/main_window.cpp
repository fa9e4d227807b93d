// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's parts, their places and its painting.
#include "shell/qt/main_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QUrl>

#include "platform/qt/bitmap_button.h"
#include "platform/qt/shell_panel.h"
#include "platform/qt/skin.h"
#include "platform/qt/toggle_button.h"
#include "shell/qt/desktop_style.h"
#include "shell/qt/disabled_reason.h"
#include "shell/qt/empty_pane.h"
#include "shell/qt/frame_mouse.h"
#include "shell/qt/info_panel.h"
#include "shell/qt/main_menus.h"
#include "shell/qt/status_bar.h"
#include "shell/skin_metrics.h"

namespace zef {

namespace {

// Both conversions go through width and height, so the two rectangle types agree on position and
// size.
QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
Rect ToRect(const QRect& r) { return Rect::FromSize(r.x(), r.y(), r.width(), r.height()); }

// One toolbar or caption button: its id, the skin bitmap holding its faces, whether it toggles,
// and its tooltip text.
struct ButtonSpec {
  int id;
  int bitmap;
  bool toggle;
  const char* tip;
};

// The fourteen buttons and their faces, by id from 3000.
const ButtonSpec kButtons[] = {
    {3000, skin::kMarkFace, false, "ZEF Marking: put lyrics from the lyrics service into the selected files"},
    {3001, skin::kSearchFace, false, "Search the lyrics service for the selected files"},
    {3002, skin::kDeleteFace, false, "Delete the lyrics of the selected files"},
    {3003, skin::kEditorFace, true, "Type, import and time lyrics by hand"},
    {3004, skin::kPreviewFace, true, "Show or hide the media panel"},
    {3005, skin::kRefreshFace, false, "List the folder again"},
    {3006, skin::kSetupFace, false, "Marking options and the lyrics service"},
    {3007, skin::kAboutFace, false, "About ZEF Manager"},
    {3008, skin::kEnterEditorFace, false, "Edit the lyrics of the selected file"},
    {3009, skin::kLeaveEditorFace, false, "Close the sync editor"},
    {3010, skin::kMinimiseFace, false, "Minimise"},
    {3011, skin::kMaximiseFace, false, "Full screen"},
    {3012, skin::kCloseFace, false, "Close"},
    {3013, skin::kRestoreFace, false, "Restore"},
};

// A face strip holds three faces side by side, or four for a toggle. A 240-pixel strip gives
// 80-pixel faces, or 60-pixel faces for a toggle.
int FaceWidth(const QPixmap& faces, bool toggle) {
  return static_cast<int>(faces.deviceIndependentSize().width()) / (toggle ? 4 : 3);
}

}  // namespace

MainWindow::MainWindow(SettingsStore& settings, ModelCatalogue& catalogue, MessageSink& messages,
                       const ShellValues& values, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      settings_(settings),
      catalogue_(catalogue),
      messages_(messages),
      values_(values),
      sizing_(settings) {
  setObjectName(QStringLiteral("orlo ZEF Manager"));
  setWindowTitle(QStringLiteral("Cantabrix"));
  setWindowIcon(QIcon(Skin::Get().Bitmap(skin::kAppIcon)));
  // paintEvent covers the whole window with the content tile first, so Qt does not erase the
  // background beforehand.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Mouse move events arrive even without a button held.
  setMouseTracking(true);
  setMinimumSize(kMinTrackWidth, kMinTrackHeight);
  // The work path comes from settings, or from DefaultWorkPath when none is stored. It is shown in
  // the read-only address box.
  work_path_ = QString::fromStdString(settings_.ReadString(setting::kWorkPath, DefaultWorkPath()));

  // The panels of this window; the others plug in.
  info_ = new InfoPanel(this);
  // panels_ lists the window's ShellPanels: the info panel first, then each panel PlugPanel adds.
  panels_.push_back(info_);

  status_ = new StatusBar(this);
  tree_ = new EmptyPane(Tr("Folders and drives appear here."), this);
  list_ = new EmptyPane(Tr("The music files of the chosen folder appear here."), this);
  auto* address = new QLineEdit(work_path_, this);
  address->setReadOnly(true);
  address->setToolTip(Tr("The folder the music list shows"));
  address_ = address;

  folder_label_ = new QLabel(Tr("   Folder"), this);
  folder_label_->setFont(SkinFont(12, true));
  // Mouse events pass through the label to the window beneath it.
  folder_label_->setAttribute(Qt::WA_TransparentForMouseEvents);

  // The buttons, menus and model chooser must all exist before UpdateCommands and LayOut below,
  // which touch each of them.
  CreateButtons();
  // Every menu item calls RunCommand with its command id.
  menus_ = std::make_unique<MainMenus>(this, [this](int command) { RunCommand(command); });
  menus_->Bar()->setObjectName(QStringLiteral("captionMenu"));
  menus_->Bar()->setStyleSheet(QStringLiteral(
      "QMenuBar#captionMenu { background: transparent; color: #DDE5F0; }"
      "QMenuBar#captionMenu::item { background: transparent; padding: 2px 8px; border-radius: 4px; }"
      "QMenuBar#captionMenu::item:selected { background: rgba(255, 255, 255, 40); color: white; }"
      "QMenuBar#captionMenu::item:pressed { background: rgba(255, 255, 255, 70); color: white; }"));
  CreateModelChooser();

  // FrameMouse gets callbacks instead of the window's fields. It reads the full-screen state, the
  // splitter and logo rectangles of the current layout, and the tree width, and it sets the tree
  // width through SetTreeWidth.
  mouse_ = std::make_unique<FrameMouse>(
      this,
      FrameMouse::Hooks{[this] { return sizing_.FullScreen(); }, [this] { return ToQRect(layout_.splitter); },
                        [this] { return ToQRect(layout_.logo); }, [this] { return tree_width_; },
                        [this](int width) { SetTreeWidth(width); },
                        [] {
                          // The logo opens string 2041 unless it is "about:blank".
                          const QString url = Skin::Get().Text(2041);
                          if (url != QStringLiteral("about:blank")) QDesktopServices::openUrl(QUrl(url));
                        }});

  // Where the window goes: its first place, then full screen or the restore
  // rectangle.
  QScreen* primary = QGuiApplication::primaryScreen();
  // Without a primary screen, sizing_.Create gets no work area.
  const std::optional<Rect> work =
      primary ? std::optional<Rect>(ToRect(primary->availableGeometry())) : std::nullopt;
  // 800x600 at 100,50 is the offered first place. sizing_ returns the rectangle actually used,
  // which may be full screen or a restore rectangle.
  setGeometry(ToQRect(sizing_.Create(Rect::FromSize(100, 50, 800, 600), work)));

  UpdateCommands();
  LayOut();
  // The filter is installed last, when every part exists. The destructor removes it first.
  qApp->installEventFilter(this);
}

MainWindow::~MainWindow() {
  qApp->removeEventFilter(this);
  // The worker is finished before the override cursor is restored and settings are saved.
  worker_.Finish();
  if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  SaveSettings();
}

void MainWindow::CreateButtons() {
  for (const ButtonSpec& spec : kButtons) {
    BitmapButton* button = spec.toggle ? new ToggleButton(spec.id, this) : new BitmapButton(spec.id, this);
    button->SetFaceBitmap(spec.bitmap);
    button->setToolTip(Tr(spec.tip));
    buttons_[spec.id] = button;
  }
  // The editor's enter and leave buttons start hidden. LayOut gives hidden buttons no room in the
  // row.
  buttons_[3008]->hide();
  buttons_[3009]->hide();
}

void MainWindow::CreateModelChooser() {
  models_ = new QComboBox(this);
  models_->setObjectName(QStringLiteral("modelChooser"));
  models_->setFont(SkinFont(13));
  models_->setToolTip(Tr("The player model the lyrics are made for"));
  for (int i = 0; i < catalogue_.Count(); ++i)
    models_->addItem(QString::fromStdString(catalogue_.At(i)->name));
  models_->setCurrentIndex(catalogue_.CurrentIndex());
  // activated fires on every choice by the user, even when the same item is chosen again.
  connect(models_, &QComboBox::activated, this, [this](int index) {
    // The chooser's command, 24578: only a change selects.
    if (index == catalogue_.CurrentIndex()) return;
    catalogue_.Select(index);
    emit ModelChanged();
  });
}

BitmapButton* MainWindow::Button(int id) const {
  auto it = buttons_.find(id);
  return it == buttons_.end() ? nullptr : it->second;
}

void MainWindow::SetBrowserPanes(QWidget* tree, QWidget* list, QWidget* address_box) {
  for (auto [slot, widget] : {std::pair{&tree_, tree}, {&list_, list}, {&address_, address_box}}) {
    if (!widget) continue;
    delete *slot;
    *slot = widget;
    // setParent hides a widget, so show is needed after it.
    widget->setParent(this);
    widget->show();
  }
  LayOut();
}

void MainWindow::PlugPanel(PanelSlot slot, ShellPanel* panel) {
  panel->setParent(this);
  panels_.push_back(panel);
  switch (slot) {
    case PanelSlot::kMediaPanel:
      media_panel_ = panel;
      // A panel plugged later takes the window's current shown state for its slot.
      panel->setVisible(media_shown_);
      break;
    case PanelSlot::kEditorPanel:
      editor_panel_ = panel;
      panel->setVisible(editor_shown_);
      break;
    case PanelSlot::kEditorBar:
      editor_bar_ = panel;
      panel->setVisible(editor_shown_);
      break;
  }
  LayOut();
}

// A later SetCommand for the same id replaces the earlier handler.
void MainWindow::SetCommand(int command, std::function<void()> run) { commands_[command] = std::move(run); }

void MainWindow::ShowEditor(bool shown) {
  editor_shown_ = shown;
  // The Sync Editor toggle button follows the state, even when the editor is shown by other code.
  static_cast<ToggleButton*>(buttons_[3003])->SetState(shown);
  if (editor_panel_) editor_panel_->setVisible(shown);
  if (editor_bar_) {
    editor_bar_->setVisible(shown);
    // The bar shares the address band with the address box in LayOut, so raise keeps the bar on
    // top.
    editor_bar_->raise();
  }
  if (shown) {
    // Times are set while the song plays: the media panel shows with the
    // editor, whatever the Preview button says.
    media_shown_ = media_panel_ != nullptr;
    if (media_panel_) media_panel_->setVisible(true);
  } else {
    // On hiding the editor, the media panel goes back to what the Preview button (3004) says.
    ShowMediaPanel(static_cast<ToggleButton*>(buttons_[3004])->IsOn());
  }
  LayOut();
  update();
  // Focus is given after LayOut, once the panel is visible and placed.
  if (shown && editor_panel_) editor_panel_->setFocus();
}

void MainWindow::ProvideFeature(Feature feature) {
  // Enablement depends on the provided features, so buttons and menus are refreshed at once.
  availability_.Provide(feature);
  UpdateCommands();
}

void MainWindow::UpdateCommands() {
  for (auto& [id, button] : buttons_) {
    const bool enabled = availability_.Enabled(id);
    button->setEnabled(enabled);
    // kButtons is in id order from 3000, so id - 3000 indexes its spec; 3004 gives the fifth
    // entry. The reason is added on a new line only when the button is disabled.
    QString tip = Tr(kButtons[id - 3000].tip);
    if (!enabled) tip += "\n" + DisabledReasonText(availability_, id);
    button->setToolTip(tip);
  }
  menus_->Update(availability_);
}

void MainWindow::SetTreeWidth(int width) {
  tree_width_ = width;
  LayOut();
  update();
}

void MainWindow::LayOut() {
  // The media panel is as high as it asks to be (its display may grow).
  const int media_height = media_panel_ ? media_panel_->sizeHint().height() : skin::kMediaPanelHeight;
  // media_shown_ alone reserves no space: a media panel must also be plugged.
  layout_ = LayOutMainWindow(width(), height(), tree_width_, media_shown_ && media_panel_, media_height);
  const MainWindowLayout& l = layout_;

  // Caption buttons: maximise in the normal state, restore in full screen.
  buttons_[3010]->Place(ToQRect(l.minimise));
  buttons_[3011]->Place(ToQRect(l.maximise));
  buttons_[3012]->Place(ToQRect(l.close));
  // Restore takes maximise's place. The two lines after this show exactly one of them.
  buttons_[3013]->Place(ToQRect(l.maximise));
  buttons_[3011]->setVisible(!sizing_.FullScreen());
  buttons_[3013]->setVisible(sizing_.FullScreen());

  buttons_[3006]->Place(ToQRect(l.setup));
  buttons_[3007]->Place(ToQRect(l.about));

  // The command buttons in a row, each as wide as its faces; groups apart.
  int x = l.toolbar.left + 6;
  // The buttons are centred vertically in the toolbar: a toolbar 10 pixels taller than the button
  // puts the button 5 pixels below its top.
  const int y = l.toolbar.top + (skin::kToolbarHeight - skin::kToolButtonHeight) / 2;
  // Each -1 inserts a 14-pixel gap between groups. The editor's enter and leave buttons come last.
  for (int id : {3000, 3001, 3002, -1, 3003, 3004, -1, 3005, -1, 3008, 3009}) {
    if (id < 0) {
      x += 14;
      continue;
    }
    // 3003 and 3004 are the two buttons built as ToggleButton, so they are placed through that
    // type.
    const bool toggle = id == 3003 || id == 3004;
    BitmapButton* button = buttons_[id];
    const int w = FaceWidth(Skin::Get().Bitmap(kButtons[id - 3000].bitmap), toggle);
    const QRect place(x, y, w, skin::kToolButtonHeight);
    if (toggle) {
      static_cast<ToggleButton*>(button)->Place(place);
    } else {
      button->Place(place);
    }
    // Hidden buttons are still placed but take no room. While 3008 and 3009 are hidden, the row
    // ends after 3005. isVisibleTo(this) works even before the window itself is shown.
    if (button->isVisibleTo(this)) x += w + 4;
  }

  const QSize menu = menus_->Bar()->sizeHint();
  // The menu bar sits at x 168 in the caption, centred vertically, at its own preferred size.
  menus_->Bar()->setGeometry(168, (skin::kCaptionHeight - menu.height()) / 2, menu.width(), menu.height());
  models_->setGeometry(ToQRect(l.model_chooser));

  folder_label_->setGeometry(ToQRect(l.tree_header));
  tree_->setGeometry(ToQRect(l.tree));
  info_->setGeometry(ToQRect(l.info_panel));
  const QRect band = ToQRect(l.address_band);
  // The address box is inset 6 pixels at each side and 4 pixels at top and bottom. The editor bar
  // covers the whole band.
  address_->setGeometry(band.adjusted(6, 4, -6, -4));
  list_->setGeometry(ToQRect(l.list));
  // While the editor shows, the list is hidden and the editor panel takes the list's rectangle.
  list_->setVisible(!editor_shown_);
  if (editor_panel_) editor_panel_->setGeometry(ToQRect(l.list));
  if (editor_bar_) editor_bar_->setGeometry(band);
  if (media_panel_) media_panel_->setGeometry(ToQRect(l.media_panel));

  status_->setGeometry(ToQRect(l.status_bar));
  status_->SetPartEdges(l.status_part_edges);
}

void MainWindow::resizeEvent(QResizeEvent*) { LayOut(); }

void MainWindow::paintEvent(QPaintEvent*) {
  // With paint_background_ off, this method draws nothing.
  if (!paint_background_) return;
  QPainter p(this);
  const Skin& skin = Skin::Get();
  const MainWindowLayout& l = layout_;
  const int w = width();
  const int h = height();
  p.drawPixmap(rect(), skin.Bitmap(skin::kContentTile));

  p.drawPixmap(0, 0, skin.Bitmap(skin::kCaptionLeft));
  const int cap = skin::kCaptionHeight;
  // The caption is built from the left piece at x 0, a tile stretched from x cap up to 80 pixels
  // before the right edge, and the right piece over the last 80 pixels. With w 800 and cap 24, the
  // tile spans x 24 to 720.
  p.drawPixmap(QRect(cap, 0, w - cap - 80, cap), skin.Bitmap(skin::kCaptionTile));
  p.drawPixmap(w - 80, 0, skin.Bitmap(skin::kCaptionRight));
  p.setFont(SkinFont(13, true));
  p.setPen(Qt::white);
  p.drawText(QRect(25, 5, 140, 16), Qt::AlignLeft | Qt::AlignVCenter, Tr("Halvorn Cantabrix"));

  p.drawPixmap(ToQRect(l.header), skin.Bitmap(skin::kHeaderTile));
  p.drawPixmap(ToQRect(l.logo).topLeft(), skin.Bitmap(skin::kLogo));
  p.drawPixmap(ToQRect(l.model_label).topLeft(), skin.Bitmap(skin::kModelLabel));
  p.drawPixmap(ToQRect(l.toolbar), skin.Bitmap(skin::kToolbarTile));

  const int frame = skin::kFrameWidth;
  // In full screen no frame is drawn.
  if (!sizing_.FullScreen()) {
    p.drawPixmap(QRect(0, cap, frame, h - cap - frame), skin.Bitmap(skin::kFrameLeft));
    // The size grip's zone (w - 20, h - 20, w, h) lies under the status
    // bar, which draws the grip; the frame runs on around the corner.
    p.drawPixmap(QRect(w - frame, cap, frame, h - cap), skin.Bitmap(skin::kFrameRight));
    // The bottom frame runs from x frame to the right edge, and the corner piece fills the
    // bottom-left.
    p.drawPixmap(QRect(frame, h - frame, w - frame, frame), skin.Bitmap(skin::kFrameBottom));
    p.drawPixmap(0, h - frame, skin.Bitmap(skin::kFrameCorner));
  }

  p.drawPixmap(ToQRect(l.tree_header), skin.Bitmap(skin::kPaneHeader));
  p.drawPixmap(ToQRect(l.address_band), skin.Bitmap(skin::kAddressBand));
  p.setPen(QColor(skin::kPaneBorderColour));
  // Each of the two bands gets one-pixel left and right borders. r.right - 1 and r.bottom - 1 are
  // the bands' last pixel column and row.
  for (const Rect& r : {l.tree_header, l.address_band}) {
    p.drawLine(r.left, r.top, r.left, r.bottom - 1);
    p.drawLine(r.right - 1, r.top, r.right - 1, r.bottom - 1);
  }
  const QRect splitter = ToQRect(l.splitter);
  const QPixmap grip_dots = skin.Bitmap(skin::kSplitter);
  const int dots_height = static_cast<int>(grip_dots.deviceIndependentSize().height());
  // The grip dots are centred vertically in the splitter and stretched to its width. With the
  // centre at y 300 and dots 40 pixels high, drawing starts at y 280.
  p.drawPixmap(QRect(splitter.left(), splitter.center().y() - dots_height / 2, splitter.width(), dots_height),
               grip_dots);
}

}  // namespace zef
