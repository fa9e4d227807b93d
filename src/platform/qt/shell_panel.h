// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

namespace zef {

// A panel of the main window (the media panel, the sync editor and its
// button bar, the information panel). When the main window closes, it
// posts the shutdown request (kShutdownRequest, 0x4CE) to each panel it
// holds; each panel finishes its work and answers with kShutdownReply
// (0x4CF) posted to the window that asked, and the window ends after the
// last answer.
//
// By default a panel answers at once. A panel that must first finish
// something (stop playback, ask the user about unsaved lyrics) overrides
// OnShutdownRequest and calls ReplyShutdown when it is done.
class ShellPanel : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  bool event(QEvent* event) override;
  virtual void OnShutdownRequest() { ReplyShutdown(); }
  void ReplyShutdown();

 private:
  QPointer<QWidget> requester_;
};

}  // namespace zef
