// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/qt/sync_editor_panel.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "editor/qt/advanced_dialog.h"
#include "editor/qt/input_lyrics_dialog.h"
#include "editor/qt/lyrics_grid.h"
#include "editor/qt/sync_editor_bar.h"
#include "platform/message_sink.h"
#include "platform/qt/skin.h"

namespace zef {

namespace {

// Hosts the sync editor: a header with the file name and a key hint sits above the LyricsGrid. The
// SyncEditor holds the rules and calls back into this panel through the private SyncEditorView
// methods for the selected rows, the dialogs, the import file and the busy cursor. Bar commands,
// keys and open and close requests are passed on to editor_. Open and close first move focus to
// the grid, so that an in-place cell edit ends before the rows change. Dialogs run through Exec
// and the import file comes from choose_import_, so hooks can replace both; the message below is
// shown when the grid reports characters lost to the code page.
constexpr char kLostCharacters[] =
    "Some characters are not in the character set the lyrics are kept in; they were stored as \"?\".";

}  // namespace

SyncEditorPanel::SyncEditorPanel(EditorPlayback& player, MessageSink& messages, SettingsStore& settings,
                                 QWidget* parent)
    : ShellPanel(parent), editor_(rows_, player, *this, messages, settings), messages_(messages) {
  setObjectName(QStringLiteral("syncEditor"));
  grid_ = new LyricsGrid(
      rows_, [this] { return editor_.Settings().time_step; }, this);

  file_line_ = new QLabel(this);
  file_line_->setObjectName(QStringLiteral("fileLine"));
  QFont bold = file_line_->font();
  bold.setPixelSize(13);
  bold.setBold(true);
  file_line_->setFont(bold);
  // Plain text, so a file name is never read as rich-text markup.
  file_line_->setTextFormat(Qt::PlainText);
  key_line_ =
      new QLabel(Tr("X play \u00B7 C pause \u00B7 V stop \u00B7 Space set time \u00B7 + \u2212 nudge"), this);
  key_line_->setToolTip(Tr("Ctrl+Left and Ctrl+Right jump back and forward by the play offset"));
  key_line_->setStyleSheet(QStringLiteral("QLabel { color: #5b6677; }"));
  QFont small = key_line_->font();
  small.setPixelSize(12);
  key_line_->setFont(small);

  auto* head = new QHBoxLayout;
  head->setContentsMargins(8, 4, 8, 4);
  head->setSpacing(12);
  head->addWidget(file_line_, 1);
  head->addWidget(key_line_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(head);
  layout->addWidget(grid_, 1);
  setAutoFillBackground(true);
  QPalette back = palette();
  back.setColor(QPalette::Window, QColor(0xEE, 0xF2, 0xF7));
  setPalette(back);

  connect(grid_, &LyricsGrid::playFromRow, this, [this](int row) { editor_.PlayFrom(row); });
  connect(grid_, &LyricsGrid::increaseTime, this, [this] { editor_.IncreaseTime(); });
  connect(grid_, &LyricsGrid::decreaseTime, this, [this] { editor_.DecreaseTime(); });
  connect(grid_, &LyricsGrid::charactersLost, this,
          [this] { messages_.Show(kLostCharacters, MessageKind::Warning); });
  // Focus given to the panel passes on to the grid, where the keys are handled.
  setFocusProxy(grid_);
}

SyncEditorPanel::~SyncEditorPanel() = default;

bool SyncEditorPanel::Open(const std::string& path) {
  // This has to come before editor_.Open, so that the pending edit is committed before the editor
  // loads another file.
  if (grid_->EditingCell()) grid_->setFocus();  // ends the edit
  if (!editor_.Open(path)) return false;
  grid_->EnsureMinimumRows();
  grid_->scrollToTop();
  // The cursor starts at the first row's lyric cell, column 2.
  grid_->setCurrentIndex(grid_->model()->index(0, 2));
  ShowFileLine();
  return true;
}

void SyncEditorPanel::Close() {
  if (grid_->EditingCell()) grid_->setFocus();  // the edit goes into the cell first
  editor_.Close();
}

void SyncEditorPanel::resizeEvent(QResizeEvent* event) {
  ShellPanel::resizeEvent(event);
  // The keys' line goes when it would squeeze the file's name.
  key_line_->setVisible(width() >= key_line_->sizeHint().width() + 180);
}

void SyncEditorPanel::ShowFileLine() {
  const QString name = QFileInfo(QFile::decodeName(QByteArray::fromStdString(editor_.Path()))).fileName();
  file_line_->setText(name);
  // The label shows only the file name; the full path goes in its tool tip.
  file_line_->setToolTip(QFile::decodeName(QByteArray::fromStdString(editor_.Path())));
}

QString SyncEditorPanel::FileLine() const { return file_line_->text(); }

void SyncEditorPanel::RunBarCommand(int id) {
  switch (id) {
    case SyncEditorBar::kSetTime:
      editor_.SetTime();
      break;
    case SyncEditorBar::kInputLyrics:
      editor_.InputLyrics();
      break;
    case SyncEditorBar::kImport:
      editor_.Import();
      break;
    case SyncEditorBar::kAdvanced:
      editor_.Advanced();
      break;
    case SyncEditorBar::kMark:
      editor_.Mark();
      break;
    case SyncEditorBar::kSend:
      editor_.Send();
      break;
    default:
      break;
  }
  // Whatever the command, focus returns to the grid so the editor's keys keep arriving there; 2005
  // and unknown ids do nothing else.
  grid_->setFocus();
}

bool SyncEditorPanel::OnKey(SyncKeyCode key, bool shift, bool ctrl) {
  return editor_.OnKey(key, shift, ctrl);
}

bool SyncEditorPanel::EditingCell() const { return grid_->EditingCell(); }

void SyncEditorPanel::OnShutdownRequest() {
  // Only an open file on a visible panel goes through Close; ReplyShutdown follows in every case,
  // so the request is always answered.
  if (!editor_.Path().empty() && isVisible()) Close();
  ReplyShutdown();
}

std::vector<int> SyncEditorPanel::SelectedTimeRows() { return grid_->SelectedTimeRows(); }

void SyncEditorPanel::ShowRow(int row) { grid_->ShowRow(row); }

int SyncEditorPanel::Exec(QDialog& dialog) { return run_dialog_ ? run_dialog_(dialog) : dialog.exec(); }

bool SyncEditorPanel::AskTypedLines(std::vector<std::string>& lines) {
  InputLyricsDialog dialog(this);
  if (Exec(dialog) != QDialog::Accepted) return false;
  // If the dialog is cancelled, `lines` is left unchanged.
  lines = dialog.Lines();
  return true;
}

std::optional<std::string> SyncEditorPanel::ChooseImportFile() {
  if (choose_import_) return choose_import_();
  const QString folder =
      QFileInfo(QFile::decodeName(QByteArray::fromStdString(editor_.Path()))).absolutePath();
  const QString file = QFileDialog::getOpenFileName(
      this, Tr("Import"), folder,
      Tr("Lyrics File") + QStringLiteral(" (*.lrc *.snc);;") + Tr("All files") + QStringLiteral(" (*)"));
  // A cancelled dialog returns an empty name, which becomes nullopt.
  if (file.isEmpty()) return std::nullopt;
  return QFile::encodeName(file).toStdString();
}

bool SyncEditorPanel::EditSettings(SyncEditorSettings& values) {
  AdvancedDialog dialog(values, this);
  if (Exec(dialog) != QDialog::Accepted) return false;
  // If the dialog is cancelled, `values` keeps what the caller passed in.
  values = dialog.Values();
  return true;
}

void SyncEditorPanel::SetBusy(bool busy) {
  if (busy) {
    // Override cursors stack in Qt, so each SetBusy(true) needs its own SetBusy(false) to bring
    // the cursor back.
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

}  // namespace zef
