// SPDX-License-Identifier: GPL-3.0-or-later
// The preview's tick in the media panel: one tick that brings a new page of
// lyric rows, with the repaint of the rows that changed, for each player
// model's display (goal: at most 2 ms a tick). A tick where nothing is due
// is measured too. Runs on the offscreen platform unless told otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <string>
#include <vector>

#include "lyrics/line_record.h"
#include "lyrics/model_catalogue.h"
#include "platform/message_sink.h"
#include "player/preview.h"
#include "player/qt/media_panel_widget.h"
#include "player/qt/preview_display_widget.h"
#include "zef/block_encoder.h"

namespace {

// A song of 400 lines a second apart for `model`: each line as many
// pieces as the display has rows, each piece a full row of text.
std::vector<uint8_t> Song(const zef::PlayerModel& model) {
  const bool fixed = zef::CurrentModel::IsFixedRowVersion(model.version_hi, model.version_lo);
  std::vector<zef::LineRecord> records;
  int32_t bytes = 0;
  for (int line = 0; line < 400; ++line) {
    for (int piece = 0; piece < model.display_lines; ++piece) {
      std::u16string text = u"line " + std::u16string(1, u'A' + line % 26) + u" piece " +
                            std::u16string(1, u'0' + piece) + u" \uAC00\uB098";
      const uint8_t kind = piece == 0 ? zef::kLineStart : zef::kContinuation;
      records.push_back(fixed ? zef::MakeFixedRecord(kind, 100 + 100 * line, text)
                              : zef::MakeVariableRecord(kind, 100 + 100 * line, text));
      bytes += static_cast<int32_t>(records.back().size());
    }
  }
  zef::BlockParams params;
  params.model_name = model.name;
  params.version_hi = model.version_hi;
  params.version_lo = model.version_lo;
  params.display_width = model.display_width;
  params.display_lines = model.display_lines;
  return zef::EncodePlainBlock(records, bytes, params, zef::BlockKey{0x41, 0x9C, 0x77});
}

// Counts the paint events of a widget.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
};

// A player that never plays: the preview is driven directly.
class IdleControl : public zef::MediaPlayerControl {
 public:
  double CurrentPosition() const override { return 0; }
  void SetCurrentPosition(double) override {}
  double Duration() const override { return 0; }
  std::string FileName() const override { return {}; }
  void SetFileName(const std::string&) override {}
  int PlayState() const override { return zef::kControlClosed; }
  void SetVolume(int) override {}
  bool Play() override { return false; }
  void Pause() override {}
  void Stop() override {}
  bool IsSoundCardEnabled() const override { return true; }
  void SetEventHandler(zef::MediaPlayerEvents*, std::function<void()>) override {}
  void DeliverEvents() override {}
};

void TickInPanel(benchmark::State& state, bool new_page) {
  const int model_index = static_cast<int>(state.range(0));
  zef::SelectModel(model_index);
  const zef::PlayerModel& model = *zef::ModelAt(model_index);
  IdleControl control;
  zef::RecordingMessageSink sink;
  zef::MediaPanelWidget panel(control, sink);
  panel.resize(800, panel.sizeHint().height());
  panel.show();
  zef::Preview& preview = panel.PanelPreviewRules();
  PaintCounter counter;
  panel.PreviewPicture()->installEventFilter(&counter);
  const std::vector<uint8_t> song = Song(model);
  auto restart = [&] {
    preview.LoadBlock(song, zef::BlockForm::kPlain);
    preview.Start(40100);
    QApplication::processEvents();
  };
  restart();
  counter.paints = 0;
  double position = 1.0;
  for (auto _ : state) {
    if (position > 400.5) {
      state.PauseTiming();
      restart();
      position = 1.0;
      state.ResumeTiming();
    }
    preview.Tick(position, 40100, false);
    // The rows that changed are painted now.
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    if (new_page) position += 1.0;
  }
  state.SetLabel(model.name + ", " + std::to_string(model.display_lines) + " lines");
  // Paints of the display picture per tick (1 when the rows were drawn).
  state.counters["paints"] = benchmark::Counter(counter.paints, benchmark::Counter::kAvgIterations);
}

void NewPage(benchmark::State& state) { TickInPanel(state, true); }
void NothingDue(benchmark::State& state) { TickInPanel(state, false); }

BENCHMARK(NewPage)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(NothingDue)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (zef::LoadCatalogue(ZEF_BIN_DIR "/PlayerInfos.ini") < 3) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  zef::FreeCatalogue();
  return 0;
}
