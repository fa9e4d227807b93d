// SPDX-License-Identifier: GPL-3.0-or-later
#include "browser/qt/file_operation_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <future>

#include "browser/qt/collision_dialog.h"
#include "browser/qt/user_messages.h"
#include "browser/size_text.h"

namespace zef {
namespace {

// These function-local statics are shared by every dialog and created on first use.
FileOperationDialog::CollisionHandler& Handler() {
  static FileOperationDialog::CollisionHandler handler;
  return handler;
}

int& ShowDelay() {
  static int ms = 400;
  return ms;
}

QString Utf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QString Amount(uint64_t bytes) { return Utf8(DiskSizeText(bytes, false)); }

}  // namespace

void FileOperationDialog::SetCollisionHandler(CollisionHandler handler) { Handler() = std::move(handler); }

void FileOperationDialog::SetShowDelay(int ms) { ShowDelay() = ms; }

FileOperationDialog::FileOperationDialog(FileOpKind op, std::vector<std::string> sources, std::string target,
                                         QWidget* parent)
    : QDialog(parent), op_(op), sources_(std::move(sources)), target_(std::move(target)) {
  setWindowTitle(op == FileOpKind::kMove ? tr("Moving") : tr("Copying"));
  setModal(true);
  setMinimumWidth(420);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(6);
  const QString count = sources_.size() == 1 ? tr("1 item") : tr("%1 items").arg(sources_.size());
  QString folder = Utf8(target_);
  title_ = new QLabel(this);
  title_->setText((op == FileOpKind::kMove ? tr("Moving %1 to %2") : tr("Copying %1 to %2"))
                      .arg(count, QFontMetrics(font()).elidedText(folder, Qt::ElideMiddle, 300)));
  title_->setStyleSheet("font-weight: bold;");
  current_ = new QLabel(this);
  current_->setStyleSheet("color: #5b6672;");
  bar_ = new QProgressBar(this);
  // A range of 0 to 1000 gives steps of a tenth of a percent, and UpdateProgress scales done/total
  // onto it.
  bar_->setRange(0, 1000);
  bar_->setTextVisible(false);
  amount_ = new QLabel(this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &FileOperationDialog::reject);
  layout->addWidget(title_);
  layout->addWidget(current_);
  layout->addWidget(bar_);
  layout->addWidget(amount_);
  layout->addWidget(buttons);
  // The timer reads the progress the worker publishes every 50 ms; the worker itself never touches
  // widgets.
  poll_ = new QTimer(this);
  poll_->setInterval(50);
  connect(poll_, &QTimer::timeout, this, &FileOperationDialog::UpdateProgress);
}

// Cancelling and then joining keeps the worker from outliving the members its hooks use.
FileOperationDialog::~FileOperationDialog() {
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
}

// Cancel, Escape and closing do not hide the window here. Run hides it once the worker has ended.
void FileOperationDialog::reject() {
  // Closing is cancelling: the window goes when the worker has stopped.
  cancel_ = true;
  current_->setText(tr("Cancelling..."));
}

void FileOperationDialog::UpdateProgress() {
  FileOpProgress p;
  {
    std::lock_guard<std::mutex> lock(progress_mutex_);
    // Progress is copied under the lock and the widgets are updated after it is released, so the
    // worker never waits on painting.
    p = progress_;
  }
  // A total of 0 leaves the bar as it is and avoids dividing by zero. For example, 3 MB done of 12
  // MB gives 3 × 1000 / 12 = 250, a quarter of the bar.
  if (p.total > 0) bar_->setValue(static_cast<int>(p.done * 1000 / p.total));
  // After a cancel, the "Cancelling..." text is not overwritten.
  if (!cancel_ && !p.current.empty()) {
    // A path with no '/' makes rfind return npos, and npos + 1 wraps to 0, so the whole string is
    // used.
    std::string name = p.current.substr(p.current.rfind('/') + 1);
    current_->setText(QFontMetrics(current_->font()).elidedText(Utf8(name), Qt::ElideMiddle, width() - 40));
  }
  amount_->setText(tr("%1 of %2").arg(Amount(p.done), Amount(p.total)));
}

CollisionAnswer FileOperationDialog::AskOnUiThread(const Collision& collision) {
  // The worker waits here while the question is asked on the user
  // interface thread.
  std::promise<CollisionAnswer> answer;
  // The lambda captures the promise and the collision by reference. They stay alive because the
  // worker blocks in get() until set_value has run.
  QMetaObject::invokeMethod(
      this,
      [&] {
        CollisionAnswer a = Handler() ? Handler()(collision)
                                      : CollisionDialog::Ask(collision, isVisible() ? this : parentWidget());
        answer.set_value(a);
      },
      Qt::QueuedConnection);
  return answer.get_future().get();
}

FileOpResult FileOperationDialog::Run() {
  QEventLoop loop;
  worker_ = std::thread([this, &loop] {
    FileOperation operation(op_, sources_, target_);
    FileOperation::Hooks hooks;
    hooks.cancelled = [this] { return cancel_.load(); };
    hooks.progress = [this](const FileOpProgress& p) {
      std::lock_guard<std::mutex> lock(progress_mutex_);
      progress_ = p;
    };
    hooks.ask = [this](const Collision& c) { return AskOnUiThread(c); };
    result_ = operation.Run(hooks);
    finished_ = true;
    // The quit is queued to the loop's thread, the user interface thread, because this line runs
    // on the worker.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  QApplication::setOverrideCursor(Qt::BusyCursor);
  // Until the window shows, the program takes no input; a question from
  // the worker still gets through.
  QTimer::singleShot(ShowDelay(), &loop, &QEventLoop::quit);
  // The first wait ends either at the show delay or when the worker has finished, whichever comes
  // first.
  if (!finished_) loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (!finished_) {
    UpdateProgress();
    show();
    poll_->start();
    while (!finished_) loop.exec();
  }
  // Joining before returning makes sure the worker has completed its writes to result_.
  worker_.join();
  poll_->stop();
  hide();
  QApplication::restoreOverrideCursor();
  return result_;
}

FileOpResult RunFileOperation(FileOpKind op, std::vector<std::string> sources, std::string target,
                              QWidget* parent) {
  FileOperationDialog dialog(op, std::move(sources), std::move(target), parent);
  FileOpResult result = dialog.Run();
  if (!result.errors.empty()) {
    std::string text =
        op == FileOpKind::kMove ? "Some items could not be moved:" : "Some items could not be copied:";
    // At most eight errors are listed. For example, eleven errors give eight lines and "... and 3
    // more."
    const size_t shown = std::min<size_t>(result.errors.size(), 8);
    for (size_t i = 0; i < shown; ++i) text += "\r\n" + result.errors[i];
    if (result.errors.size() > shown)
      text += "\r\n... and " + std::to_string(result.errors.size() - shown) + " more.";
    UserMessages::Show(parent, text, UserMessages::Icon::kWarning);
  }
  return result;
}

}  // namespace zef
