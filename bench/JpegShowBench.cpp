// Time to show a 4000x3000 "1.jpg" when a mode starts, on the screen the program runs on
// (run it on a 1920x1080 one), next to a full-size libjpeg decode of the same file.
//
// Usage: jpeg_show_bench [repeats, default 7]   (medians are printed)
//
// "Show" is the mode button's whole handler (windows up, header read, cycles started) and
// the event loop until the picture window has been painted with the new picture, which is
// where it is decoded, scaled to the window and drawn.

#include "bench/BenchServices.h"
#include "menu/MenuWindow.h"
#include "platform/application/Application.h"
#include "platform/media/JpegPicture.h"
#include "program/CreateProgramWindows.h"
#include "program/ProgramWindows.h"
#include "stimulation/FlickerOverlay.h"
#include "stimulation/PictureWindow.h"
#include "testing/JpegFixtures.h"
#include "tests/support/Controls.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include <jpeglib.h>

using testing_support::control;

using namespace platform;
using Steady = std::chrono::steady_clock;

namespace {

// Something like a photograph for the entropy coder: soft gradients, texture and edges.
QByteArray makePhoto(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB888);
    quint32 seed = 12345;
    for (int y = 0; y < h; ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 27) - 16;
            const double fx = x / double(w), fy = y / double(h);
            const double wave = 40 * std::sin(fx * 37 + std::sin(fy * 11) * 3) * std::cos(fy * 23);
            const bool edge = ((x / 250) + (y / 190)) % 5 == 0;
            unsigned char *p = line + x * 3;
            p[0] = uchar(std::clamp(int(120 + 100 * fx + wave + noise + (edge ? 50 : 0)), 0, 255));
            p[1] = uchar(std::clamp(int(90 + 120 * fy - wave / 2 + noise), 0, 255));
            p[2] = uchar(std::clamp(int(160 - 80 * fx * fy + wave + noise - (edge ? 60 : 0)), 0, 255));
        }
    }
    return jpeg_fixtures::encode(image, jpeg_fixtures::Coding::Baseline, 90);
}

// Plain libjpeg, full size, into 32-bit pixels: the reference decode.
QImage decodeFull(const QByteArray &data)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(data.constData()), (unsigned long)data.size());
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    QImage image(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB32);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.scanLine(int(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return image;
}

// Median and best of the runs: on a shared machine the best is the cost of the work itself.
struct Timing {
    double median, best;
};

Timing timeMs(int repeats, const std::function<void()> &work)
{
    std::vector<double> ms;
    for (int i = 0; i < repeats; ++i) {
        const auto t0 = Steady::now();
        work();
        ms.push_back(std::chrono::duration<double, std::milli>(Steady::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front()};
}

} // namespace

int main(int argc, char **argv)
{
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    Q_INIT_RESOURCE(resources);
    QApplication qt(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    const QByteArray photo = makePhoto(4000, 3000);
    {
        QFile f(QStringLiteral("1.jpg"));
        f.open(QIODevice::WriteOnly);
        f.write(photo);
    }

    ProgramWindows windows; // declared first: it must outlive the windows

    Application app(bench::benchServices(nullptr));
    createProgramWindows(app, windows);
    const QSize screen = QGuiApplication::primaryScreen()->size();

    const Timing full = timeMs(repeats, [&] { decodeFull(photo); });
    const Timing fullAndScale = timeMs(repeats, [&] {
        const QImage shown = decodeFull(photo).scaled(screen, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        Q_UNUSED(shown);
    });
    std::shared_ptr<JpegPicture> picture;
    const Timing load = timeMs(repeats, [&] { picture = JpegPicture::load(QStringLiteral("1.jpg")); });
    const Timing draw = timeMs(repeats, [&] {
        auto fresh = JpegPicture::load(QStringLiteral("1.jpg"));
        QImage canvas(screen, QImage::Format_RGB32);
        QPainter painter(&canvas);
        fresh->draw(painter, canvas.rect());
        picture = fresh;
    });
    // Until the event loop has painted the new picture (its decode runs inside that paint).
    std::vector<double> handler;
    const Timing show = timeMs(repeats, [&] {
        const auto t0 = Steady::now();
        emit control<platform::PanelButton>(*windows.menu, "tranceButton")->clicked();
        handler.push_back(std::chrono::duration<double, std::milli>(Steady::now() - t0).count());
        auto *shown = dynamic_cast<JpegPicture *>(windows.picture->picture->picture());
        while (shown && shown->decoded().isNull())
            QCoreApplication::processEvents();
    });
    windows.stimulation->leave();

    std::printf("4000x3000 JPEG (%.1f MB) on a %dx%d screen, %d runs     median      best\n", photo.size() / 1e6,
                screen.width(), screen.height(), repeats);
    const auto row = [](const char *what, Timing t) {
        std::printf("  %-48s %7.1f ms %7.1f ms\n", what, t.median, t.best);
    };
    row("full-size libjpeg decode (reference)", full);
    row("full-size decode + smooth scale to the screen", fullAndScale);
    row("picture load (file read + header)", load);
    row(qPrintable(QStringLiteral("load + first drawing (decode at %1/8 + scale)").arg(picture->decodedEighths())),
        draw);
    row("mode start until the picture is painted", show);
    std::sort(handler.begin(), handler.end());
    row("  of which the mode button's handler", {handler[handler.size() / 2], handler.front()});
    std::printf("  mode start is %.1fx (median) / %.1fx (best) faster than the full decode (goal at least 3x)\n",
                full.median / show.median, full.best / show.best);
    return 0;
}
