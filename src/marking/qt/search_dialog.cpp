// SPDX-License-Identifier: GPL-3.0-or-later
#include "marking/qt/search_dialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "marking/marking_engine.h"
#include "marking/marking_results.h"
#include "marking/qt/service_wait_window.h"
#include "marking/search_texts.h"
#include "platform/code_page.h"
#include "platform/qt/skin.h"
#include "service/lyrics_client.h"
#include "service/name_helpers.h"
#include "zef/file_info_reader.h"

namespace zef {

namespace {

// Showing lyrics and marking show the wait window only when they take this
// long, so that a click, or the first click of a double click, does not
// make a window flicker.
constexpr int kWaitDelayMs = 300;

QString FromAnsi(std::string_view ansi) { return QString::fromStdString(AnsiCodePage().ToUtf8(ansi)); }
std::string ToAnsi(const QString& text) { return AnsiCodePage().FromUtf8(text.toStdString()); }

// The box shows plain line feeds.
QString BoxText(std::string_view text) {
  QString shown = QString::fromStdString(std::string(text));
  shown.replace("\r\n", "\n");
  return shown;
}

QLabel* ValueLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

SearchDialog::SearchDialog(SearchFileList files, Setup setup, QWidget* parent)
    : QDialog(parent), files_(std::move(files)), setup_(std::move(setup)), messages_(this, setup_.messages) {
  client_ = std::make_unique<LyricsClient>(SessionOf(setup_));
  engine_ = std::make_unique<MarkingEngine>(*client_, messages_.Worker());

  setWindowTitle(Tr(search_text::kTitle));
  setModal(true);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  // The file and its tags.
  auto* file_box = new QGroupBox(Tr("Music file"), this);
  file_name_ = ValueLabel(file_box, "fileName");
  QFont bold = file_name_->font();
  bold.setBold(true);
  file_name_->setFont(bold);
  info_ = ValueLabel(file_box, "tagInfo");
  artist_ = ValueLabel(file_box, "artist");
  title_ = ValueLabel(file_box, "title");
  prev_ = new QPushButton(Tr("PREV"), file_box);
  prev_->setObjectName("prev");
  next_ = new QPushButton(Tr("NEXT"), file_box);
  next_->setObjectName("next");
  position_ = new QLabel(file_box);
  position_->setObjectName("position");
  position_->setAlignment(Qt::AlignCenter);
  position_->setMinimumWidth(position_->fontMetrics().horizontalAdvance("000 / 000") + 12);
  for (QPushButton* b : {prev_, next_}) b->setAutoDefault(false);
  auto* stepping = new QHBoxLayout;
  stepping->addWidget(file_name_, 1);
  stepping->addWidget(prev_);
  stepping->addWidget(position_);
  stepping->addWidget(next_);
  auto* tags = new QFormLayout;
  tags->setLabelAlignment(Qt::AlignLeft);
  tags->setHorizontalSpacing(14);
  tags->addRow(Tr("Audio"), info_);
  tags->addRow(Tr("Artist"), artist_);
  tags->addRow(Tr("Title"), title_);
  auto* file_layout = new QVBoxLayout(file_box);
  file_layout->addLayout(stepping);
  file_layout->addLayout(tags);
  const bool list_mode = files_.ListMode();
  prev_->setVisible(list_mode);
  next_->setVisible(list_mode);
  position_->setVisible(list_mode);

  // The search.
  auto* search_box = new QGroupBox(Tr("Search the lyrics service"), this);
  artist_box_ = new QLineEdit(search_box);
  artist_box_->setObjectName("artistBox");
  artist_box_->setPlaceholderText(Tr("Artist"));
  title_box_ = new QLineEdit(search_box);
  title_box_->setObjectName("titleBox");
  title_box_->setPlaceholderText(Tr("Title"));
  search_ = new QPushButton(Tr("Search"), search_box);
  search_->setObjectName("search");
  search_->setDefault(true);
  auto* words = new QHBoxLayout;
  words->addWidget(artist_box_, 2);
  words->addWidget(title_box_, 3);
  words->addWidget(search_);

  results_view_ = new QTableWidget(0, 3, search_box);
  results_view_->setObjectName("results");
  results_view_->setHorizontalHeaderLabels({Tr("No"), Tr("Name"), Tr("Title")});
  results_view_->setShowGrid(true);
  results_view_->setSelectionBehavior(QAbstractItemView::SelectRows);
  results_view_->setSelectionMode(QAbstractItemView::SingleSelection);
  results_view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  results_view_->verticalHeader()->hide();
  results_view_->verticalHeader()->setDefaultSectionSize(results_view_->fontMetrics().height() + 8);
  results_view_->setColumnWidth(0, 40);
  results_view_->setColumnWidth(1, 90);
  results_view_->setColumnWidth(2, 210);
  results_view_->horizontalHeader()->setStretchLastSection(true);
  results_view_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  results_view_->setMinimumHeight(150);
  auto* search_layout = new QVBoxLayout(search_box);
  search_layout->addLayout(words);
  search_layout->addWidget(results_view_, 1);

  auto* status_box = new QGroupBox(Tr("Lyrics"), this);
  status_ = new QPlainTextEdit(status_box);
  status_->setObjectName("status");
  status_->setReadOnly(true);
  status_->setMinimumHeight(140);
  auto* status_layout = new QVBoxLayout(status_box);
  status_layout->addWidget(status_);
  status_->setPlaceholderText(
      Tr("Click a result to see its lyrics; double-click it, or press Marking, to "
         "write them into the file."));

  marking_ = new QPushButton(Tr("Marking"), this);
  marking_->setObjectName("marking");
  marking_->setAutoDefault(false);
  marking_->setEnabled(false);
  close_ = new QPushButton(Tr("Close"), this);
  close_->setObjectName("close");
  close_->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(marking_);
  buttons->addWidget(close_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 12, 14, 12);
  layout->setSpacing(10);
  layout->addWidget(file_box);
  layout->addWidget(search_box, 3);
  layout->addWidget(status_box, 2);
  layout->addLayout(buttons);
  resize(560, 640);

  connect(search_, &QPushButton::clicked, this, &SearchDialog::Search);
  connect(results_view_, &QTableWidget::cellClicked, this, [this](int row, int) { ChooseRow(row); });
  connect(results_view_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
    // The click before it has chosen the row already.
    if (row != chosen_) ChooseRow(row);
    MarkWithChosen();
  });
  // The keyboard's way: moving in the results shows a result's lyrics, as a
  // click does, and Enter there marks with it, as a double click does.
  connect(results_view_, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
    if (results_view_->hasFocus() && row != chosen_) ChooseRow(row);
  });
  results_view_->installEventFilter(this);
  connect(marking_, &QPushButton::clicked, this, &SearchDialog::MarkWithChosen);
  connect(close_, &QPushButton::clicked, this, &QDialog::accept);
  connect(prev_, &QPushButton::clicked, this, &SearchDialog::ShowPrevious);
  connect(next_, &QPushButton::clicked, this, &SearchDialog::ShowNext);

  ShowFile();
  artist_box_->setFocus();
}

SearchDialog::~SearchDialog() = default;

bool SearchDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == results_view_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && results_view_->currentRow() >= 0) {
      // Taken here, so that the default button (Search) is not pressed too.
      if (results_view_->currentRow() != chosen_) ChooseRow(results_view_->currentRow());
      MarkWithChosen();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

QString SearchDialog::StatusText() const { return status_->toPlainText(); }

void SearchDialog::ShowFile() {
  ShowTagInformation();
  position_->setText(QString::fromStdString(files_.PositionText()));
  prev_->setEnabled(files_.PrevEnabled());
  next_->setEnabled(files_.NextEnabled());
}

void SearchDialog::ShowTagInformation() {
  const std::string& path = files_.Current();
  FileInfo info;
  ReadFileInfo(path, info, messages_.Ui());
  const TagDisplay shown = TagDisplayFor(info, path);
  const size_t slash = path.find_last_of('/');
  file_name_->setText(QString::fromStdString(slash == std::string::npos ? path : path.substr(slash + 1)));
  file_name_->setToolTip(QString::fromStdString(path));
  info_->setText(QString::fromStdString(shown.info));
  artist_->setText(QString::fromStdString(shown.artist));
  title_->setText(QString::fromStdString(shown.title));
}

void SearchDialog::ShowStatus(const std::string& text) { status_->setPlainText(BoxText(text)); }

void SearchDialog::ShowCode(int code) { ShowStatus(SearchStatusText(files_.Current(), code)); }

void SearchDialog::Search() {
  const std::string artist = TrimBlanks(ToAnsi(artist_box_->text()));
  const std::string title = TrimBlanks(ToAnsi(title_box_->text()));
  if (artist.empty() && title.empty()) {
    if (setup_.chime) setup_.chime();
    status_->setPlainText(Tr(search_text::kInsertWords));
    return;
  }
  int code = 0;
  std::vector<SearchEntry> found;
  ServiceWaitWindow::Run(this, Tr("Searching the lyrics..."), [&] {
    std::string answer;
    code = client_->SearchLyrics(artist, title, answer);
    found = ParseSearchList(answer);
  });
  results_ = std::move(found);
  chosen_ = -1;
  results_view_->clearContents();
  results_view_->setRowCount(static_cast<int>(results_.size()));
  for (size_t i = 0; i < results_.size(); ++i) {
    const int row = static_cast<int>(i);
    results_view_->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
    results_view_->setItem(row, 1, new QTableWidgetItem(FromAnsi(results_[i].artist)));
    results_view_->setItem(row, 2, new QTableWidgetItem(FromAnsi(results_[i].title)));
  }
  marking_->setEnabled(true);
  if (setup_.chime) setup_.chime();
  if (!results_.empty()) return;
  if (code != kHttpOk) {
    // The service was not reached: saying that nothing was found would be
    // wrong.
    ShowCode(code);
    return;
  }
  messages_.Ui().Show(search_text::kCannotFind, MessageKind::Information);
}

void SearchDialog::ChooseRow(int row) {
  if (row < 0 || row >= static_cast<int>(results_.size())) return;
  chosen_ = row;
  results_view_->selectRow(row);
  const SearchEntry entry = results_[static_cast<size_t>(row)];
  if (entry.artist.empty() || entry.title.empty()) return;
  int code = 0;
  std::string lyrics;
  ServiceWaitWindow::Run(
      this, Tr("Fetching the lyrics..."),
      [&] { code = engine_->FetchForDisplay(entry.artist, entry.title, lyrics); }, kWaitDelayMs);
  if (code != kMarked) {
    ShowCode(code);
    return;
  }
  ShowTagInformation();
  status_->setPlainText(BoxText(AnsiCodePage().ToUtf8(lyrics)));
}

void SearchDialog::MarkWithChosen() {
  if (chosen_ < 0 || chosen_ >= static_cast<int>(results_.size())) return;
  const SearchEntry entry = results_[static_cast<size_t>(chosen_)];
  const std::string path = files_.Current();
  status_->setPlainText(Tr(search_text::kOnMarking));
  int code = 0;
  std::string lyrics;
  ServiceWaitWindow::Run(
      this, Tr("Marking the file..."),
      [&] { code = engine_->MarkWithChosen(entry.artist, entry.title, lyrics, path); }, kWaitDelayMs);
  if (code == kMarked) {
    ShowTagInformation();
    status_->setPlainText(BoxText(AnsiCodePage().ToUtf8(lyrics)));
    marked_ = true;
    emit fileMarked(QString::fromStdString(path));
    messages_.Ui().Show(MarkingMessage(kMarked), MessageKind::Information);
    return;
  }
  marked_ = false;
  if (code == kMp3Protected) messages_.Ui().Show(MarkingMessage(code), MessageKind::Warning);
  ShowCode(code);
}

void SearchDialog::ShowPrevious() {
  if (!files_.Prev()) return;
  ShowFile();
  artist_box_->clear();
  title_box_->clear();
}

void SearchDialog::ShowNext() {
  if (!files_.Next()) return;
  ShowFile();
  artist_box_->clear();
  title_box_->clear();
}

}  // namespace zef
