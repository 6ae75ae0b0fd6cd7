// Build step: paints every size of the program's icons and writes them as a
// C++ source of pixel tables (resources/bakedicons.h), so that the program
// does not paint them again at each start.
//
//   iconbake OUTPUT.cpp
#include "resources/bitmapart.h"

#include <QSaveFile>

#include <cstdio>

// Builds the source text in memory, one array per icon and size plus a table of them, and writes
// it once complete. Returns 0 on success, 1 when the file cannot be written and 2 on wrong
// arguments.
int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: iconbake OUTPUT.cpp\n");
        return 2;
    }
    using namespace resources::art;
    QByteArray out = "// Made by iconbake when the program is built; not to be edited.\n"
                     "#include \"resources/bakedicons.h\"\n\nnamespace resources {\nnamespace {\n";
    // Collected apart from the arrays, because its rows name them and so must follow them in the
    // source.
    QByteArray table;
    int count = 0;
    for (const IconArt &icon : kIconArt) {
        for (int size : kIconSizes) {
            const QImage image = paintArt(icon.draw, QSize(size, size));
            const QByteArray name = "icon" + QByteArray::number(icon.id) + '_' + QByteArray::number(size);
            out += "alignas(16) const quint32 " + name + "[] = {";
            for (int y = 0; y < size; ++y) {
                const quint32 *line = reinterpret_cast<const quint32 *>(image.constScanLine(y));
                // A new text line starts every 8 pixels counted over the whole image: at size 20,
                // pixel 24 is x 4 of row 1.
                for (int x = 0; x < size; ++x)
                    out += ((x + y * size) % 8 == 0 ? "\n    0x" : " 0x") + QByteArray::number(line[x], 16) + ',';
            }
            out += "\n};\n";
            table += "    {" + QByteArray::number(icon.id) + ", " + QByteArray::number(size) + ", " + name + "},\n";
            ++count;
        }
    }
    out += "} // namespace\n\nconst BakedIcon kBakedIcons[] = {\n" + table + "};\nconst int kBakedIconCount = "
           + QByteArray::number(count) + ";\n\n} // namespace resources\n";
    // QSaveFile replaces the target only on commit, so a failed run leaves an earlier output as it
    // was.
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        std::fprintf(stderr, "iconbake: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
