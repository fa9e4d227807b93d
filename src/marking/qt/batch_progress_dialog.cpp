// SPDX-License-Identifier: GPL-3.0-or-later
#include "marking/qt/batch_progress_dialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "marking/marking_engine.h"
#include "marking/result_text.h"
#include "marking/text_marking.h"
#include "platform/code_page.h"
#include "platform/qt/skin.h"
#include "service/lyrics_client.h"

namespace zef {

BatchProgressDialog::BatchProgressDialog(BatchRunner::Mode mode, std::vector<std::string> paths, Setup setup,
                                         QWidget* parent)
    : QDialog(parent),
      paths_(std::move(paths)),
      setup_(std::move(setup)),
      messages_(this, setup_.messages),
      mode_(mode) {
  const bool marking = mode == BatchRunner::Mode::kMark;
  setWindowTitle(Tr(marking ? kMarkingTitle : kDeletingTitle));
  setModal(true);
  // The title bar and the close button stay, and the context-help button is removed.
  setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) &
                 ~Qt::WindowContextHelpButtonHint);

  auto* heading = heading_ = new QLabel(
      Tr(marking ? "Finding lyrics and writing them into each file." : "Removing the lyrics from each file."),
      this);
  heading->setObjectName("heading");
  path_ = new QLabel(this);
  path_->setObjectName("path");
  path_->setTextFormat(Qt::PlainText);
  path_->setMinimumWidth(420);
  // The Ignored horizontal policy stops a long path from widening the dialog; ShowPath elides the
  // path to fit instead.
  path_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  QPalette muted = path_->palette();
  muted.setColor(QPalette::WindowText, muted.color(QPalette::PlaceholderText));
  path_->setPalette(muted);
  bar_ = new QProgressBar(this);
  bar_->setObjectName("progress");
  // The maximum is at least 1, so an empty list still has a normal 0..1 range instead of Qt's busy
  // indicator for a 0..0 range.
  bar_->setRange(0, std::max(1, Total()));
  bar_->setValue(0);
  // With these placeholders the bar shows, for example, "3 / 10".
  bar_->setFormat("%v / %m");
  done_text_ = new QLabel(this);
  done_text_->setObjectName("done");
  failed_text_ = new QLabel(this);
  failed_text_->setObjectName("failed");
  details_ = new QListWidget(this);
  details_->setObjectName("details");
  details_->setSelectionMode(QAbstractItemView::NoSelection);
  details_->setFocusPolicy(Qt::NoFocus);
  details_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  details_->setWordWrap(true);
  // The list is five text lines high plus 12 pixels. It stays hidden until the first detail
  // arrives.
  details_->setFixedHeight(details_->fontMetrics().height() * 5 + 12);
  details_->hide();
  ok_ = new QPushButton(Tr("OK"), this);
  ok_->setObjectName("ok");
  cancel_button_ = new QPushButton(Tr("Cancel"), this);
  cancel_button_->setObjectName("cancel");
  // Enter must reach keyPressEvent as a cancel request, not press a button.
  ok_->setAutoDefault(false);
  cancel_button_->setAutoDefault(false);
  ok_->hide();

  auto* counts = new QHBoxLayout;
  counts->addWidget(done_text_);
  counts->addStretch();
  counts->addWidget(failed_text_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_button_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(18, 16, 18, 14);
  layout->setSpacing(8);
  layout->addWidget(heading);
  layout->addWidget(path_);
  layout->addWidget(bar_);
  layout->addLayout(counts);
  layout->addWidget(details_);
  layout->addSpacing(6);
  layout->addLayout(buttons);
  connect(cancel_button_, &QPushButton::clicked, this, &BatchProgressDialog::RequestCancel);
  connect(ok_, &QPushButton::clicked, this, [this] {
    // The worker has ended already; the short wait keeps the pressed
    // button visible.
    ok_->setEnabled(false);
    QTimer::singleShot(100, this, &QDialog::accept);
  });

  BatchRunner::Callbacks callbacks;
  // This runs on the worker. engine_ is created in Start before the thread begins, and the lyrics
  // text is thrown away.
  callbacks.mark = [this](const std::string& path) {
    std::string lyrics;
    return engine_->MarkFromService(path, lyrics, true, "");
  };
  // Deletion messages go to worker_details_, which passes them on to the GUI thread.
  callbacks.remove = [this](const std::string& path) { return DeleteLyrics(path, worker_details_); };
  callbacks.starting = [this](size_t, const std::string& path) {
    // The path is copied into a QString before it is queued, so the GUI lambda does not depend on
    // the worker's string.
    QMetaObject::invokeMethod(
        this, [this, p = QString::fromStdString(path)] { ShowPath(p); }, Qt::QueuedConnection);
  };
  callbacks.finished = [this](const BatchRunner::FileResult& result) {
    // Read on the worker, which alone changes the counts.
    const QString done = QString::fromStdString(runner_->DoneText());
    const QString failed = QString::fromStdString(runner_->FailedText());
    // The position is counted from 1: after the file at index 0, the bar shows 1.
    const int position = static_cast<int>(result.index) + 1;
    const int done_count = runner_->done();
    const int failed_count = runner_->failed();
    const QString path = QString::fromStdString(result.path);
    // Only code 0 counts as changed. A failed marking shows its result text, converted from ANSI
    // to UTF-8; a failed deletion always shows "No ZEF files".
    const bool changed = result.code == 0;
    const QString why = changed ? QString()
                        : mode_ == BatchRunner::Mode::kMark
                            ? QString::fromStdString(AnsiCodePage().ToUtf8(MarkingResultText(result.code)))
                            : Tr("No ZEF files");
    QMetaObject::invokeMethod(
        this,
        [=, this] {
          ShowProgress(done, failed, position, done_count, failed_count);
          if (changed) {
            emit fileChanged(path);
          } else {
            // The line shows only the file name ("/music/a.mp3" gives "a.mp3: ..."); the tool tip
            // keeps the full path.
            AddDetail(path.mid(path.lastIndexOf('/') + 1) + ": " + why, path);
          }
        },
        Qt::QueuedConnection);
  };
  callbacks.confirm_quit = [this](const std::string& question) {
    // The question is posted to the GUI thread. There, AskQuit shows it and hands the user's
    // answer back through cancel_.Answer.
    return cancel_.Confirm(question, [this](const std::string& q) {
      QMetaObject::invokeMethod(
          this, [this, q = QString::fromStdString(q)] { AskQuit(q); }, Qt::QueuedConnection);
    });
  };
  runner_ = std::make_unique<BatchRunner>(mode, paths_, std::move(callbacks),
                                          setup_.pacing ? *setup_.pacing : BatchRunner::Pacing::For(mode));
  // Empty texts make ShowProgress fall back to the runner's own texts for the zero counts.
  ShowProgress(QString(), QString(), 0, 0, 0);
  ShowPath(QString());
  adjustSize();
}

// The worker's callbacks use `this`, so the destructor stops and joins the worker before any
// member is destroyed.
BatchProgressDialog::~BatchProgressDialog() { FinishNow(); }

void BatchProgressDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Start is posted with no delay, so it runs after the dialog has appeared. started_ keeps a
  // later show from posting it again.
  if (!started_) QTimer::singleShot(0, this, &BatchProgressDialog::Start);
  started_ = true;
}

void BatchProgressDialog::Start() {
  if (running_ || ended_) return;
  if (mode_ == BatchRunner::Mode::kMark) {
    // Only a marking run needs the client and the engine. They are built here on the GUI thread
    // before the worker starts, so callbacks.mark finds engine_ set.
    client_ = std::make_unique<LyricsClient>(SessionOf(setup_));
    engine_ = std::make_unique<MarkingEngine>(*client_, worker_details_);
  }
  running_ = true;
  worker_ = std::thread([this] { Work(); });
}

void BatchProgressDialog::Work() {
  runner_->Run();
  // The worker's last step is to post OnWorkerEnded, which joins the thread on the GUI thread.
  QMetaObject::invokeMethod(this, &BatchProgressDialog::OnWorkerEnded, Qt::QueuedConnection);
}

void BatchProgressDialog::ShowPath(const QString& path) {
  full_path_ = path;
  path_->setToolTip(path);
  // Before the layout has sized the label, its width can be smaller than the minimum, so at least
  // 420 is used.
  const int width = std::max(path_->width(), path_->minimumWidth());
  // A single space keeps the label at its height while there is no path to show.
  path_->setText(path.isEmpty() ? QStringLiteral(" ")
                                : path_->fontMetrics().elidedText(path, Qt::ElideMiddle, width));
}

void BatchProgressDialog::ShowProgress(const QString& done, const QString& failed, int position,
                                       int done_count, int failed_count) {
  done_ = done_count;
  failed_ = failed_count;
  bar_->setValue(position);
  // Before the first file the runner's own texts give the zero counts.
  done_text_->setText(done.isEmpty() ? QString::fromStdString(runner_->DoneText()) : done);
  failed_text_->setText(failed.isEmpty() ? QString::fromStdString(runner_->FailedText()) : failed);
}

MessageAnswer BatchProgressDialog::DetailSink::Show(std::string_view text, MessageKind kind) {
  dialog_->AddDetail(QString::fromStdString(AnsiCodePage().ToUtf8(text)));
  // A question from the engine gets No without waiting for the user; every other kind of message
  // gets Ok.
  return kind == MessageKind::Question ? MessageAnswer::No : MessageAnswer::Ok;
}

void BatchProgressDialog::AddDetail(const QString& line, const QString& path) {
  auto* item = new QListWidgetItem(line, details_);
  item->setToolTip(path.isEmpty() ? line : path);
  details_->scrollToItem(item);
  if (details_->isHidden()) {
    details_->show();
    // When the list first appears, the dialog grows to make room for it.
    adjustSize();
  }
}

QStringList BatchProgressDialog::Details() const {
  QStringList lines;
  for (int i = 0; i < details_->count(); ++i) lines << details_->item(i)->text();
  return lines;
}

void BatchProgressDialog::RequestCancel() {
  // The request is ignored when no run is going on, or when a quit question is already under way.
  if (!running_ || cancel_.state() != BatchCancel::State::kIdle) return;
  runner_->RequestCancel();
}

void BatchProgressDialog::AskQuit(const QString& question) {
  // A question that arrives after the state has left kAsking, for example after Force, is dropped.
  if (cancel_.state() != BatchCancel::State::kAsking) return;
  const bool quit = messages_.Ui().Show(question.toStdString(), MessageKind::Question) == MessageAnswer::Yes;
  cancel_.Answer(quit);
}

void BatchProgressDialog::FinishNow() {
  // finishing_ is set first, so OnWorkerEnded closes the dialog instead of waiting for OK.
  finishing_ = true;
  if (worker_.joinable()) {
    // Force comes before RequestCancel, so the runner stops without asking the quit question.
    cancel_.Force();
    runner_->RequestCancel();
    worker_.join();
  }
  // The OnWorkerEnded the worker posted may not have run yet. Calling it here finishes now, and
  // ended_ makes the queued call return early.
  if (running_) OnWorkerEnded();
}

void BatchProgressDialog::OnWorkerEnded() {
  if (worker_.joinable()) worker_.join();
  if (ended_) return;
  ended_ = true;
  running_ = false;
  cancelled_ = runner_->cancelled();
  ShowPath(QString());
  emit runFinished();
  // A marking run, cancelled or not, waits here for OK unless FinishNow ended it.
  if (runner_->mode() == BatchRunner::Mode::kMark && !finishing_) {
    heading_->setText(Tr("Marking is finished."));
    cancel_button_->hide();
    ok_->show();
    ok_->setDefault(true);
    ok_->setFocus();
    if (setup_.chime) setup_.chime();
    return;
  }
  // A deletion run, or a run ended by FinishNow, closes the dialog: rejected when it was cancelled
  // or finished early, accepted otherwise.
  if (cancelled_ || finishing_) {
    QDialog::reject();
  } else {
    QDialog::accept();
  }
}

void BatchProgressDialog::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // While the run goes on, these keys ask to cancel. After the end they press OK. Before the start
  // they are swallowed and do nothing.
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
    if (running_) {
      RequestCancel();
    } else if (ended_) {
      ok_->click();
    }
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void BatchProgressDialog::closeEvent(QCloseEvent* event) {
  if (running_) {
    RequestCancel();
    // The window stays open while the worker runs; closing only asks the run to stop.
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void BatchProgressDialog::reject() {
  if (running_) {
    RequestCancel();
    return;
  }
  // Once the run has ended, the dialog is accepted even here. Before the run starts, reject does
  // nothing.
  if (ended_) QDialog::accept();
}

}  // namespace zef
