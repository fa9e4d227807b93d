// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/private_event.h"

#include <QCoreApplication>
#include <QtTest>
#include <vector>

namespace zef {
namespace {

// Records the private messages it receives, in order.
class Recorder : public QObject {
 public:
  // Each private event received, kept as its message and parameter in the order of arrival. The
  // test reads the list after processEvents.
  std::vector<std::pair<WindowMessage, int>> got;

 protected:
  bool event(QEvent* e) override {
    // Any event type at or above QEvent::User is treated as a PrivateEvent and consumed by
    // returning true. Lower types go on to QObject, so ordinary handling is left intact.
    if (e->type() >= QEvent::User) {
      auto* pe = static_cast<PrivateEvent*>(e);
      got.emplace_back(pe->message(), pe->param());
      return true;
    }
    return QObject::event(e);
  }
};

}  // namespace

class PrivateEventTest : public QObject {
  Q_OBJECT
 private slots:
  void postedMessagesArriveLaterInOrderWithTheirParameter() {
    Recorder r;
    PostMessage(&r, WindowMessage::kButtonClicked, 3012);
    PostMessage(&r, WindowMessage::kShutdownReply);
    QVERIFY(r.got.empty());  // queued, not sent
    // This delivers both posted events. Qt hands posted events for one receiver over in posting
    // order, which the index checks below rely on.
    QCoreApplication::processEvents();
    QCOMPARE(r.got.size(), size_t{2});
    // The messages are compared as integers, so their numeric codes stay fixed. A message posted
    // without a parameter arrives with 0.
    QCOMPARE(int(r.got[0].first), 0x4CC);
    QCOMPARE(r.got[0].second, 3012);
    QCOMPARE(int(r.got[1].first), 0x4CF);
    QCOMPARE(r.got[1].second, 0);
  }
};

}  // namespace zef

QTEST_GUILESS_MAIN(zef::PrivateEventTest)
#include "private_event_test.moc"
