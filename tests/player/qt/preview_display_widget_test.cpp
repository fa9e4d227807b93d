// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/qt/preview_display_widget.h"

#include <QLineEdit>
#include <QPainter>
#include <QtTest>
#include <filesystem>
#include <vector>

#include "lyrics/line_record.h"
#include "lyrics/model_catalogue.h"
#include "marking/text_marking.h"
#include "platform/message_sink.h"
#include "platform/qt/bitmap_button.h"
#include "platform/qt/private_event.h"
#include "player/chime.h"
#include "player/mpv/mpv_player_control.h"
#include "player/preview.h"
#include "player/qt/media_panel_widget.h"
#include "player/qt/sync_move_controls.h"
#include "player/qt/unifont_text.h"
#include "support/temp_dir.h"
#include "support/test_blocks.h"
#include "zef/block_encoder.h"
#include "zef/file_block.h"

namespace zef {
namespace {

// The display with every row it draws recorded.
class RecordingDisplayWidget : public PreviewDisplayWidget {
 public:
  // One PaintRow call: which row, the origin its text was drawn from, and the text.
  struct Drawn {
    int row;
    QPoint origin;
    QString text;
  };
  std::vector<Drawn> drawn;

 protected:
  // Records the call and then draws as the base class does, so the picture is unchanged while the
  // tests read what was painted and where.
  void PaintRow(QPainter& painter, int row, QPoint origin, const QString& text) override {
    drawn.push_back({row, origin, text});
    PreviewDisplayWidget::PaintRow(painter, row, origin, text);
  }
};

// A plain block for `model` of one line at 1 s in `count` pieces, "row 1"
// ..., in the model's record format.
std::vector<uint8_t> Block(const PlayerModel& model, int lines, int count) {
  // Picks the record format the model's version pair calls for: fixed-row records or variable
  // ones.
  const bool fixed = CurrentModel::IsFixedRowVersion(model.version_hi, model.version_lo);
  std::vector<LineRecord> records;
  for (int i = 0; i < count; ++i) {
    const std::string text = "row " + std::to_string(i + 1);
    const std::u16string units(text.begin(), text.end());
    // The first piece starts the line and the rest continue it; 100 centiseconds is the line's 1
    // s.
    const uint8_t kind = i == 0 ? kLineStart : kContinuation;
    records.push_back(fixed ? MakeFixedRecord(kind, 100, units) : MakeVariableRecord(kind, 100, units));
  }
  BlockParams params;
  params.model_name = model.name;
  params.version_hi = model.version_hi;
  params.version_lo = model.version_lo;
  params.display_width = model.display_width;
  // The number of lines comes from the caller, not from the model, so rowsAtTheirPlaces sets it to
  // the number of rows it expects.
  params.display_lines = lines;
  // A fixed key gives the same encoded block on each run.
  return EncodePlainBlock(records, test::RecordBytes(records), params, BlockKey{0x41, 0x9C, 0x77});
}

struct SelectionHost : MediaPanelHost {
  std::string selected;
  std::string SelectedMusicFile() override { return selected; }
};

struct CountingChime : Chime {
  int played = 0;
  void Play() override { ++played; }
};

}  // namespace

class PreviewDisplayWidgetTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    qputenv("ZEF_AUDIO_OUTPUT", "null");
    // Exactly three models, because the data rows below use models 0, 1 and 2.
    QVERIFY(LoadCatalogue(ZEF_BIN_DIR "/PlayerInfos.ini") == 3);
    // The glyphs the width tables were made from.
    QVERIFY(UnifontText::Available());
    // A half-width character is 8 dots wide and a full-width one 16; the position and fit tests
    // rest on these widths.
    QCOMPARE(UnifontText::Width(QStringLiteral("A")), 8);
    QCOMPARE(UnifontText::Width(QStringLiteral("\uAC00")), 16);
  }

  // Each model's rows at base + step × r and x by its width, drawn with
  // the texts the block holds.
  void rowsAtTheirPlaces_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("x");
    QTest::addColumn<QList<int>>("ys");
    // The rows are 17 dots apart (36, 53, 70); the two-line display starts lower, at 49, and the
    // 160-dot display starts further left, at x 12 instead of 25.
    QTest::newRow("3 lines, 128 dots") << 0 << 25 << QList<int>{36, 53, 70};
    QTest::newRow("2 lines, 128 dots") << 1 << 25 << QList<int>{49, 66};
    QTest::newRow("7 lines, 160 dots") << 2 << 12 << QList<int>{36, 53, 70, 87, 104, 121, 138};
  }
  void rowsAtTheirPlaces() {
    QFETCH(int, model);
    QFETCH(int, x);
    QFETCH(QList<int>, ys);
    QVERIFY(SelectModel(model));
    RecordingDisplayWidget display;
    RecordingMessageSink sink;
    Preview preview(display, sink);
    // As many lines and pieces as expected rows, so each row holds one piece, "row 1" to "row N".
    QVERIFY(preview.LoadBlock(Block(*ModelAt(model), ys.size(), ys.size()), BlockForm::kPlain));
    preview.Start(1000);
    display.show();
    QVERIFY(QTest::qWaitForWindowExposed(&display));
    // Clearing after the window is exposed drops the first paint, so only the repaint below is
    // counted.
    display.drawn.clear();
    // Ticking at 1.0 s reaches the line's time of 100 cs, so its rows become the shown ones.
    preview.Tick(1.0, 1000, false);
    // repaint paints at once instead of queuing a paint, so the rows are recorded before the
    // checks run.
    display.repaint();
    QCOMPARE(int(display.drawn.size()), ys.size());
    for (int r = 0; r < ys.size(); ++r) {
      QCOMPARE(display.drawn[size_t(r)].row, r);
      QCOMPARE(display.drawn[size_t(r)].origin, QPoint(x, ys[r]));
      QCOMPARE(display.drawn[size_t(r)].text, QStringLiteral("row %1").arg(r + 1));
    }
  }

  // Six lines below 128 dots: base 18, step 15, x 27.
  void sixLinesOfANarrowDisplay() {
    RecordingDisplayWidget display;
    display.SetShape(DisplayShape{100, 6, 100, 8});
    display.ShowRows(DisplayRows{{"a", "b", "c", "d", "e", "f"}, -1});
    display.show();
    QVERIFY(QTest::qWaitForWindowExposed(&display));
    display.drawn.clear();
    display.repaint();
    QCOMPARE(int(display.drawn.size()), 6);
    // For example, row 2 sits at y 18 + 15 × 2 = 48, and every row at x 27.
    for (int r = 0; r < 6; ++r) QCOMPARE(display.drawn[size_t(r)].origin, QPoint(27, 18 + 15 * r));
  }

  // What is on the screen is each row's text drawn alone with Unifont at
  // its origin over the empty display.
  void thePixelsAreTheRowsTexts() {
    QVERIFY(SelectModel(0));
    PreviewDisplayWidget display;
    display.SetShape(DisplayShape{128, 3, 128, 6});
    const QStringList texts = {QStringLiteral("Hello, player"), QString(),
                               QStringLiteral("\uAC00\uB098 lyrics")};
    DisplayRows rows;
    for (const QString& t : texts) rows.texts.push_back(AnsiCodePage().FromUtf8(t.toStdString()));
    display.ShowRows(rows);
    // Converted to ARGB32 so its pixels compare one to one with the image drawn by hand below.
    const QImage shown = display.grab().toImage().convertToFormat(QImage::Format_ARGB32);

    QImage alone(display.size(), QImage::Format_ARGB32);
    alone.fill(Qt::transparent);
    QPainter p(&alone);
    p.drawPixmap(0, 0, display.Background());
    p.setPen(QColor(0xea, 0xf2, 0xfb));
    for (int r = 0; r < texts.size(); ++r) {
      // Each row is clipped to its own rectangle, as the widget's row is, so text running past a
      // row's edge does not count.
      p.setClipRect(display.RowRect(r));
      UnifontText::Draw(p, display.RowOrigin(r), texts[r]);
    }
    p.end();
    int ink = 0;
    for (int r = 0; r < texts.size(); ++r) {
      const QRect area = display.RowRect(r);
      for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
          // Only the pixels inside the row rectangles are compared.
          QCOMPARE(shown.pixel(x, y), alone.pixel(x, y));
          // The pen's green is 0xf2, so pixels with green above 0xc0 count as text ink.
          if (qGreen(alone.pixel(x, y)) > 0xc0) ++ink;
        }
      }
    }
    QVERIFY(ink > 100);  // the texts are there, not two empty screens
  }

  // A row is as wide as the player's display: 21 half-width characters of
  // 6 dots fit 128 dots and 22 do not; 20 of 8 dots fit 160.
  void whatFitsThePlayerFitsTheRow_data() {
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("fitting");
    QTest::newRow("128 dots of 6") << 0 << 21;
    // 128 dots at 8 per character fit 16, where model 0's 6-dot characters fit 21 (21 × 6 = 126).
    QTest::newRow("128 dots of 8") << 1 << 16;
    QTest::newRow("160 dots of 8") << 2 << 20;
  }
  void whatFitsThePlayerFitsTheRow() {
    QFETCH(int, model);
    QFETCH(int, fitting);
    QVERIFY(SelectModel(model));
    PreviewDisplayWidget display;
    const PlayerModel& m = *ModelAt(model);
    display.SetShape(DisplayShape{m.display_width, m.display_lines, m.display_width, m.one_byte_dot});
    // The row width is in screen pixels: for model 0 it is at least 168 (21 characters of 8) and
    // below 176 (22), the screen's share of 128 dots at 6 per character.
    const int width = display.RowRect(0).width();
    QVERIFY(UnifontText::Width(QString(fitting, QLatin1Char('m'))) <= width);
    QVERIFY(UnifontText::Width(QString(fitting + 1, QLatin1Char('m'))) > width);
    // A full-width character takes the place of two half-width ones, so half the count must fit as
    // well.
    QVERIFY(UnifontText::Width(QString(fitting / 2, QChar(0xAC00))) <= width);
  }

  // A change of one row repaints that row only.
  void onlyTheChangedRowIsDrawnAgain() {
    RecordingDisplayWidget display;
    display.SetShape(DisplayShape{128, 3, 128, 6});
    display.ShowRows(DisplayRows{{"one", "two", "three"}, -1});
    display.show();
    QVERIFY(QTest::qWaitForWindowExposed(&display));
    // Waits for the first paint and then clears it, so only the paint the change causes is
    // counted.
    QTRY_VERIFY(!display.drawn.empty());
    display.drawn.clear();
    // Only the middle row's text differs, so row 1 alone is drawn again.
    display.ShowRows(DisplayRows{{"one", "TWO", "three"}, -1});
    QTRY_VERIFY(!display.drawn.empty());
    QCOMPARE(int(display.drawn.size()), 1);
    QCOMPARE(display.drawn[0].row, 1);
    QCOMPARE(display.drawn[0].text, QStringLiteral("TWO"));
  }

  // In the panel: a marked file plays and its first line shows at its time;
  // the sync move buttons move its lyrics, or only chime with nothing
  // selected.
  void theMediaPanelShowsAndMovesTheLyrics() {
    QVERIFY(SelectModel(0));
    test::TempDir dir;
    const std::string path = dir.Path("song.ogg");
    std::filesystem::copy_file(std::string(ZEF_TEST_DATA) + "/ogg/long.ogg", path);
    RecordingMessageSink marking, sink;
    // The lines are marked at 50 cs and 500 cs.
    QVERIFY(MarkFromText(path, "[00:00:50]the first line\r\n[00:05:00]the second line\r\n", "", marking));
    MpvPlayerControl control;
    SelectionHost host;
    CountingChime chime;
    Chime* previous = SetChime(&chime);
    {
      MediaPanelWidget panel(control, sink, &host);
      panel.show();
      SyncMoveControls* sync = panel.SyncMove();
      QCOMPARE(sync->ValueEdit()->text(), QStringLiteral("0.0"));
      // With nothing selected the Later button has no file to move and only chimes.
      PostMessage(&panel, WindowMessage::kButtonClicked, SyncMoveControls::kLaterButton);
      QTRY_COMPARE(chime.played, 1);

      host.selected = path;
      panel.Play();
      QTRY_VERIFY_WITH_TIMEOUT(panel.PreviewPicture()->RowText(0) == QStringLiteral("the first line"), 15000);
      // The first line's time is 0.50 s, so playback is past it when the line shows.
      QVERIFY(control.CurrentPosition() >= 0.5);

      sync->ValueEdit()->setText(QStringLiteral("1.5"));
      QTest::mouseClick(sync->Button(SyncMoveControls::kLaterButton), Qt::LeftButton);
      QTRY_COMPARE(sink.messages.size(), size_t{1});
      QCOMPARE(sink.messages[0].text, std::string(Preview::kMoveDone));
      QCOMPARE(control.PlayState(), kControlClosed);  // closed before it was written
      QVERIFY(panel.PreviewPicture()->RowText(0).isEmpty());
    }
    // The panel's scope has ended, so the panel is gone before the chime is put back and the file
    // is read.
    SetChime(previous);
    const FileBlock found = ReadFileBlock(path);
    QCOMPARE(found.state, 0);
    const auto block = DecodeBlock(found.block, found.form, Catalogue(), AnsiCodePage());
    QVERIFY(block.has_value());
    // Later by 1.5 s added 150 cs to each line: 50 became 200 and 500 became 650.
    QCOMPARE(block->records.front().time_cs, 200);
    QCOMPARE(block->records.back().time_cs, 650);
  }
};

}  // namespace zef

QTEST_MAIN(zef::PreviewDisplayWidgetTest)
#include "preview_display_widget_test.moc"
