// Writes the JPEG picture tests' fixtures into a folder, as the fuzzer's first corpus: the
// valid codings and each kind of damage the loader is known to meet.
//   jpeg_seeds FOLDER

#include "testing/JpegFixtures.h"

#include <QDir>
#include <QFile>
#include <cstdio>

namespace fx = jpeg_fixtures;

int main(int argc, char **argv)
{
    // Exit codes: 2 for a wrong call, 1 for a seed that could not be written, 0 once the whole set
    // is in the folder.
    if (argc != 2) {
        std::fprintf(stderr, "usage: jpeg_seeds FOLDER\n");
        return 2;
    }
    // The folder has to exist already: opening a file for writing creates the file, not the
    // directories above it.
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QImage bands = fx::twoBands(64, 48);
    // Both codings are kept in variables because the damaged seeds below are made from these same
    // bytes, so each differs from a valid seed by its damage.
    const QByteArray baseline = fx::encode(bands);
    const QByteArray progressive = fx::encode(bands, fx::Coding::Progressive);
    const struct {
        const char *name;
        QByteArray bytes;
    } seeds[] = {
        {"baseline.jpg", baseline},
        {"progressive.jpg", progressive},
        {"grey.jpg", fx::encode(bands, fx::Coding::Grey)},
        {"adobe-cmyk.jpg", fx::encode(bands, fx::Coding::AdobeCmyk)},
        {"start-and-end.jpg", QByteArray::fromHex("FFD8FFD9")},
        {"truncated.jpg", fx::truncatedMidScan(baseline)},
        {"scan-header-mid-scan.jpg", fx::withScanHeaderMidScan(baseline)},
        {"bad-second-scan.jpg", fx::withBadSecondScan(progressive)},
        {"many-scans.jpg", fx::withScans(progressive, 40)},
        {"claims-1600x1200.jpg", fx::withClaimedSize(baseline, 1600, 1200)},
        {"progressive-claims-1200x900.jpg", fx::withClaimedSize(progressive, 1200, 900)},
        {"claims-12000x9000.jpg", fx::withClaimedSize(baseline, 12000, 9000)},
        {"claims-65500x65500.jpg", fx::withClaimedSize(baseline, 65500, 65500)},
    };
    for (const auto &seed : seeds) {
        QFile file(folder.filePath(QString::fromLatin1(seed.name)));
        // A short write counts as a failure too, as does the -1 of a failed one. The first failure
        // ends the run; seeds written before it stay, and a rerun overwrites them by name.
        if (!file.open(QIODevice::WriteOnly) || file.write(seed.bytes) != seed.bytes.size()) {
            std::fprintf(stderr, "jpeg_seeds: cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
