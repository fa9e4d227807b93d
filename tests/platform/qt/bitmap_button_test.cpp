// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/bitmap_button.h"

#include <QPainter>
#include <QtTest>
#include <vector>

#include "platform/qt/private_event.h"
#include "platform/qt/toggle_button.h"

namespace zef {
namespace {

// A parent that records the button ids posted to it.
class Parent : public QWidget {
 public:
  // The ids in the order their events arrived.
  std::vector<int> clicks;

 protected:
  bool event(QEvent* e) override {
    // Only the private button-clicked event is recorded, with its param as the id, and returning
    // true marks it handled. Every other event goes to QWidget.
    if (e->type() == PrivateEvent::TypeOf(WindowMessage::kButtonClicked)) {
      clicks.push_back(static_cast<PrivateEvent*>(e)->param());
      return true;
    }
    return QWidget::event(e);
  }
};

// Face i is drawn in colour i. Each test checks which face a state shows, so a plain button and a
// ToggleButton can use the same index for different states.
const QColor kFaceColours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};

// Faces of 20 x 10 side by side, each a solid colour.
QPixmap Faces(int count) {
  // Faces sit side by side, so face i covers x from 20 * i to 20 * i + 19.
  QPixmap faces(20 * count, 10);
  QPainter p(&faces);
  for (int i = 0; i < count; ++i) p.fillRect(20 * i, 0, 20, 10, kFaceColours[i]);
  return faces;
}

// The button is 20 by 10, so (10, 5) is its centre and lies inside exactly one face.
QColor Shown(QWidget& button) { return button.grab().toImage().pixelColor(10, 5); }

}  // namespace

class BitmapButtonTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    // A fresh parent for each test, big enough to hold every placement used below.
    parent_ = std::make_unique<Parent>();
    parent_->resize(200, 100);
  }
  void cleanup() { parent_.reset(); }

  void aClickPostsTheIdToTheParentAfterTheRelease() {
    BitmapButton button(3012, parent_.get());
    button.SetFacePixmap(Faces(3));
    button.Place(QRect(10, 10, 20, 10));
    parent_->show();
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    // During the press the second face (green) is shown and nothing is posted yet.
    QCOMPARE(Shown(button), QColor(Qt::green));  // pressed face
    QCoreApplication::processEvents();
    QVERIFY(parent_->clicks.empty());
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(5, 5));
    // The release posts the id to the parent and does not send it, so it arrives only once the
    // event loop runs.
    QVERIFY(parent_->clicks.empty());  // posted, not sent
    QCoreApplication::processEvents();
    QCOMPARE(parent_->clicks, std::vector<int>{3012});
    QCOMPARE(Shown(button), QColor(Qt::blue));  // released over it: hover face
  }

  void releasingOutsidePostsNothingUnlessThePointerCameBack() {
    BitmapButton button(3000, parent_.get());
    button.SetFacePixmap(Faces(3));
    button.Place(QRect(10, 10, 20, 10));
    parent_->show();
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    // x = 60 lies outside the 20-pixel-wide button, so it falls back to its normal face, and a
    // release there posts nothing.
    QTest::mouseMove(&button, QPoint(60, 5));
    QCOMPARE(Shown(button), QColor(Qt::red));  // outside: normal face
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(60, 5));
    QCoreApplication::processEvents();
    QVERIFY(parent_->clicks.empty());

    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(&button, QPoint(60, 5));
    // Moving back inside while the button is still held brings back the pressed face, and the
    // release then counts as a click.
    QTest::mouseMove(&button, QPoint(6, 6));
    QCOMPARE(Shown(button), QColor(Qt::green));  // back inside: pressed again
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(6, 6));
    QCoreApplication::processEvents();
    QCOMPARE(parent_->clicks, std::vector<int>{3000});
  }

  void aButtonWithoutFacesStaysBlankAndStillReportsClicks() {
    BitmapButton button(3005, parent_.get());
    // Loading a face bitmap with id 99999 reports false. The button then has no face pixmap yet
    // still posts its id.
    QVERIFY(!button.SetFaceBitmap(99999));
    button.Place(QRect(0, 0, 20, 10));
    parent_->show();
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    QCOMPARE(parent_->clicks, std::vector<int>{3005});
  }

  void aDisabledButtonIgnoresTheMouse() {
    BitmapButton button(3001, parent_.get());
    button.SetFacePixmap(Faces(3));
    button.Place(QRect(0, 0, 20, 10));
    // A disabled button posts no id and keeps its normal state through a whole click.
    button.setEnabled(false);
    parent_->show();
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    QVERIFY(parent_->clicks.empty());
    QCOMPARE(button.VisualState(), BitmapButton::State::kNormal);
  }

  void aPlacementLowerThanTwoPixelsKeepsTheGeometry() {
    BitmapButton button(3002, parent_.get());
    button.Place(QRect(5, 6, 20, 10));
    // A rectangle only 1 pixel high is ignored, so the earlier placement stays.
    button.Place(QRect(50, 60, 20, 1));
    QCOMPARE(button.geometry(), QRect(5, 6, 20, 10));
  }

  void aToggleButtonSwitchesOnEachClickAndShowsItsState() {
    // A ToggleButton flips on each click and posts its id like a BitmapButton. Its four faces show
    // off and on, with and without the pointer over it.
    ToggleButton button(3004, parent_.get());
    button.SetFacePixmap(Faces(4));
    button.Place(QRect(0, 0, 20, 10));
    parent_->show();
    QVERIFY(!button.IsOn());
    QCOMPARE(Shown(button), QColor(Qt::red));
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    QVERIFY(button.IsOn());
    QCOMPARE(parent_->clicks, std::vector<int>{3004});
    QCOMPARE(Shown(button), QColor(Qt::yellow));  // on, pointer over it

    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!button.IsOn());
    // The button is off here, and the forced release turns it on instead of flipping it. The click
    // after that flips it off again, because forcing lasts one release.
    button.ForceOnAtNextRelease();
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(button.IsOn());
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!button.IsOn());  // forcing holds for one release only

    button.SetOn();
    QEvent leave(QEvent::Leave);
    // A Leave event takes the pointer state away, so an on button shows its plain on face (green)
    // instead of the hover-on face (yellow).
    QCoreApplication::sendEvent(&button, &leave);
    QCOMPARE(Shown(button), QColor(Qt::green));  // on face
    // SetState(0) turns the button off.
    button.SetState(0);
    QVERIFY(!button.IsOn());
  }

 private:
  std::unique_ptr<Parent> parent_;
};

}  // namespace zef

// QTEST_MAIN creates the application and runs each private slot as a test, with init before it and
// cleanup after it.
QTEST_MAIN(zef::BitmapButtonTest)
#include "bitmap_button_test.moc"
