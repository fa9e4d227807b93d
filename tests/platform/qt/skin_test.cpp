// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/skin.h"

#include <QtTest>

namespace zef {

class SkinTest : public QObject {
  Q_OBJECT

 private slots:
  // This runs after every test, so a bundle loaded by one test never changes what the next test
  // sees.
  void cleanup() { Skin::Get().UnloadBundle(); }

  void theBuiltInSkinHasTheButtonFacesAndTheSplash() {
    // A push button's three faces of 34 pixels high side by side; the splash.
    const QSize faces = Skin::Get().Bitmap(157).deviceIndependentSize().toSize();
    // deviceIndependentSize divides out the device pixel ratio, so the sizes hold on high-density
    // screens too.
    QCOMPARE(faces.height(), 34);
    QCOMPARE(faces.width() % 3, 0);
    QVERIFY(faces.width() / 3 >= 96);
    QCOMPARE(Skin::Get().Bitmap(197).deviceIndependentSize().toSize(), QSize(520, 320));
    // An unknown bitmap number yields a null bitmap rather than an error.
    QVERIFY(Skin::Get().Bitmap(12345).isNull());
  }

  void numberedStringsComeFromTheBuiltInTableAndOtherTextsAreTheirOwnKey() {
    QCOMPARE(Skin::Get().Text(2041), QString("about:blank"));
    // Without a bundle, Tr returns its argument unchanged.
    QCOMPARE(Tr("Search"), QString("Search"));
  }

  void theKoreanBundleReplacesTextsAndBitmaps() {
    // ZEF_BIN_DIR comes from the build. The bundle file must sit in that folder, or the load fails
    // and so does the test.
    const QString bundle = QStringLiteral(ZEF_BIN_DIR) + "/ZODAZeriza_KOREAN.dll";
    QVERIFY(Skin::Get().LoadBundle(bundle));
    QVERIFY(Skin::Get().BundleLoaded());
    QCOMPARE(Tr("Search"), QString::fromUtf8("가사 검색"));
    // Text 2041 stays the same while the bundle is loaded.
    QCOMPARE(Skin::Get().Text(2041), QString("about:blank"));
    // Same button, other labels.
    const QImage korean = Skin::Get().Bitmap(158).toImage();
    // BuiltInBitmap bypasses the bundle and gives the built-in face for comparison. The same
    // height with different pixels shows the bundle replaced the image.
    const QImage english = Skin::Get().BuiltInBitmap(158).toImage();
    QCOMPARE(korean.height(), english.height());
    QVERIFY(korean != english);

    // Unloading restores both the texts and the bitmaps within the running process.
    Skin::Get().UnloadBundle();
    QCOMPARE(Tr("Search"), QString("Search"));
    QCOMPARE(Skin::Get().Bitmap(158).toImage(), english);
  }

  void aMissingOrBrokenBundleChangesNothing() {
    QVERIFY(!Skin::Get().LoadBundle(QStringLiteral(ZEF_BIN_DIR) + "/ZODAZeriza_NOWHERE.dll"));
    QTemporaryFile junk;
    QVERIFY(junk.open());
    junk.write("not a resource file");
    junk.close();
    // A file that exists but is not a resource file fails just as a missing one does, and leaves
    // no bundle loaded.
    QVERIFY(!Skin::Get().LoadBundle(junk.fileName()));
    QVERIFY(!Skin::Get().BundleLoaded());
    QCOMPARE(Tr("Search"), QString("Search"));
  }
};

}  // namespace zef

QTEST_MAIN(zef::SkinTest)
#include "skin_test.moc"
