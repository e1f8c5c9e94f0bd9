// The window showing a 12-megapixel JPEG photograph, on Qt's offscreen
// platform: from an option control's change to the preview control painted,
// and from the selection of a file in the list to its preview painted. The
// argument is "Fast load": 0 off (every pixel decoded), 1 on (the photo
// decoded at a reduced scale for the 400 x 300 box).
//
// Each measurement changes the control the way the user's click does (the
// check box's toggle, the list's current row), then lets the event loop run
// until the preview control has handled a paint event: the time is the
// session, the picture handed to the control and the control painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QListWidget>
#include <QTimer>
#include <QWindow>

#include <filesystem>
#include <memory>
#include <string>

#include "app/large_blocks.h"
#include "app/window/form_torvel.h"
#include "app/window/preview_image.h"
#include "bench/support/bench_photo.h"

namespace {

namespace fs = std::filesystem;

// Lets the event loop run until Widget has been painted; false when it was
// not within ten seconds.
class TPaintWait : public QObject {
public:
    explicit TPaintWait(QWidget* Widget) : FWidget(Widget) { Widget->installEventFilter(this); }

    bool Wait()
    {
        QElapsedTimer Clock;
        Clock.start();
        // The filter sees the event before the control paints; processEvents
        // returns once the event has been handled, painting included.
        while (!FPainted && Clock.elapsed() < 10000)
            QCoreApplication::processEvents();
        const bool Painted = FPainted;
        FPainted = false;
        return Painted;
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Watched == FWidget && Event->type() == QEvent::Paint)
            FPainted = true;
        return false;
    }

private:
    QWidget* FWidget;
    bool FPainted = false;
};

// The main window started in a folder holding the photograph as a.jpg and
// b.jpg, without stored settings (a 400 x 300 box, every option at its
// default but "Fast load", on when FastLoad is), shown with a.jpg selected and
// its first render painted.
struct TShownWindow {
    explicit TShownWindow(bool FastLoad) : FFolder(fs::temp_directory_path() / "kelvane_window_bench")
    {
        fs::remove_all(FFolder);
        fs::create_directories(FFolder);
        const std::string Photo = BenchPhoto(FFolder, "a.jpg");
        fs::copy_file(Photo, FFolder / "b.jpg", fs::copy_options::overwrite_existing);
        if (Photo != (FFolder / "a.jpg").string())
            fs::copy_file(Photo, FFolder / "a.jpg");
        Form = std::make_unique<TFormTorvel>(std::nullopt, TStartPlace{FFolder.string(), "a.jpg", {}});
        Form->ShowError = [this](const QString& Message) { Errors += Message + "\n"; };
        Preview = Form->findChild<TPreviewImage*>("Image1");
        Paint = std::make_unique<TPaintWait>(Preview);
        Form->show();
        // The first render comes when the start-up delay has passed.
        QMetaObject::invokeMethod(Form->findChild<QTimer*>("Timer1"), "timeout");
        Paint->Wait();
        if (FastLoad) {
            Form->findChild<QCheckBox*>("cbFastLoad")->setChecked(true);
            Paint->Wait();
        }
    }
    ~TShownWindow()
    {
        Paint.reset();
        Form.reset();
        fs::remove_all(FFolder);
    }

    // The measured step ended with the preview painted, without an error,
    // having decoded the file or not as Decoded says.
    bool Done(bool Decoded)
    {
        return Paint->Wait() && Errors.isEmpty() && Form->LastSessionDecoded() == Decoded;
    }

    fs::path FFolder;
    std::unique_ptr<TFormTorvel> Form;
    TPreviewImage* Preview = nullptr;
    std::unique_ptr<TPaintWait> Paint;
    QString Errors;
};

void BM_WindowOptionChangeOn12MpJpeg(benchmark::State& State)
{
    TShownWindow Window(State.range(0) != 0);
    auto* Gray = Window.Form->findChild<QCheckBox*>("cbGray");
    for (auto _ : State) {
        Gray->setChecked(!Gray->isChecked());
        if (!Window.Done(false)) {
            State.SkipWithError(("no preview painted from the kept picture " + Window.Errors).toStdString().c_str());
            break;
        }
    }
}

// Every selection is of the other file: one that is not kept, so it is read
// and decoded as on its first selection.
void BM_WindowFirstShowOf12MpJpeg(benchmark::State& State)
{
    TShownWindow Window(State.range(0) != 0);
    auto* List = Window.Form->findChild<QListWidget*>("FileBox");
    for (auto _ : State) {
        List->setCurrentRow(1 - List->currentRow());
        if (!Window.Done(true)) {
            State.SkipWithError(("no preview painted from the file " + Window.Errors).toStdString().c_str());
            break;
        }
    }
}

BENCHMARK(BM_WindowOptionChangeOn12MpJpeg)->ArgName("fast_load")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WindowFirstShowOf12MpJpeg)->ArgName("fast_load")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the window's own program starts.
    KeepLargeBlocksBetweenPictures();
    QApplication Application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
