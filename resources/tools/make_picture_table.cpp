// make_picture_table OUTPUT.cpp FORMAT QRC [FORMAT QRC ...]: the pictures a
// resource list names, decoded here once into a table of pixels that the
// program shows as they are: no decoder and no image plugin is loaded when a
// window opens. FORMAT is rgb32 or argb32, the format the program uses them
// in; each picture is keyed by its resource path ("buttons/check.png").
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Entry {
    std::string key;
    QImage image;
};

bool ReadList(const QString &qrc, QImage::Format format, std::vector<Entry> &entries)
{
    QFile file(qrc);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make_picture_table: cannot read %s\n", qPrintable(qrc));
        return false;
    }
    const QString text = QString::fromUtf8(file.readAll());
    const QRegularExpressionMatch prefixMatch = QRegularExpression(QStringLiteral("prefix=\"/?([^\"]*)\"")).match(text);
    const QString prefix = prefixMatch.hasMatch() ? prefixMatch.captured(1) : QString();
    const QString folder = QFileInfo(qrc).absolutePath();
    QRegularExpressionMatchIterator files = QRegularExpression(QStringLiteral("<file>([^<]+)</file>")).globalMatch(text);
    while (files.hasNext()) {
        const QString name = files.next().captured(1).trimmed();
        const QImage image = QImage(folder + QLatin1Char('/') + name).convertToFormat(format);
        if (image.isNull()) {
            std::fprintf(stderr, "make_picture_table: cannot decode %s\n", qPrintable(name));
            return false;
        }
        const QString key = prefix.isEmpty() ? name : prefix + QLatin1Char('/') + name;
        entries.push_back({key.toStdString(), image});
    }
    return true;
}

std::string Table(const std::vector<Entry> &entries)
{
    std::string out = "// Made by make_picture_table from the resource lists; do not edit.\n"
                      "#include \"resources/buttons/premade_pictures.h\"\n\nnamespace {\n\n";
    char number[16];
    for (size_t i = 0; i < entries.size(); ++i) {
        const QImage &image = entries[i].image;
        out += "alignas(16) const uint32_t kPixels" + std::to_string(i) + "[] = {";
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const uint32_t *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                std::snprintf(number, sizeof number, "0x%08x,", line[x]);
                out += (x % 8 == 0 ? "\n    " : " ") + std::string(number);
            }
        }
        out += "\n};\n";
    }
    out += "\n} // namespace\n\nconst PremadePicture kPremadePictures[] = {\n";
    for (size_t i = 0; i < entries.size(); ++i) {
        const QImage &image = entries[i].image;
        out += "    {\"" + entries[i].key + "\", " + std::to_string(image.width()) + ", " +
               std::to_string(image.height()) + ", " +
               (image.format() == QImage::Format_ARGB32 ? "true" : "false") + ", kPixels" + std::to_string(i) + "},\n";
    }
    out += "};\n\nconst int kPremadePictureCount = " + std::to_string(entries.size()) + ";\n";
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: make_picture_table OUTPUT.cpp rgb32|argb32 QRC [rgb32|argb32 QRC ...]\n");
        return 2;
    }
    std::vector<Entry> entries;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string format = argv[i];
        if (format != "rgb32" && format != "argb32") {
            std::fprintf(stderr, "make_picture_table: unknown format %s\n", argv[i]);
            return 2;
        }
        if (!ReadList(QString::fromLocal8Bit(argv[i + 1]),
                      format == "rgb32" ? QImage::Format_RGB32 : QImage::Format_ARGB32, entries))
            return 1;
    }
    const std::string table = Table(entries);
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(table.data(), qint64(table.size())) != qint64(table.size())) {
        std::fprintf(stderr, "make_picture_table: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
