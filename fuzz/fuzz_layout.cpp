// The layout file reader on any file content: values are applied in file order, a bad line stops
// it with the conversion error, nothing else escapes; a file the writer made reads back the same.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "platform/Errors.h"
#include "shell/LayoutFile.h"

using namespace shell;

namespace {

struct Recorder : LayoutTarget {
    int maximized = 0;
    std::vector<int> values;  // heights, widths and positions in the order applied
    void maximize(WorkWindow) override {
        FUZZ_CHECK(values.empty());
        ++maximized;
    }
    void setOuterHeight(WorkWindow w, int v) override {
        FUZZ_CHECK(values.size() == size_t(2 * int(w)));
        values.push_back(v);
    }
    void setOuterWidth(WorkWindow w, int v) override {
        FUZZ_CHECK(values.size() == size_t(2 * int(w) + 1));
        values.push_back(v);
    }
    void setSplitterPosition(SplitterSlot s, int v) override {
        FUZZ_CHECK(values.size() == size_t(6 + int(s)));
        values.push_back(v);
    }
};

QString g_file;

void writeFile(const QString& path, const uint8_t* data, size_t size) {
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(f.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // In memory where there is a tmpfs: rewriting a file on disk thousands of times a second waits
    // for the disk.
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/velmora-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/velmora-fuzz-XXXXXX"));
    FUZZ_CHECK(dir.isValid());
    g_file = dir.filePath(kLayoutFileName);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeFile(g_file, data, size);
    Recorder read;
    bool complete = false;
    try {
        readAndApplyLayout(g_file, read);
        complete = true;
    } catch (const platform::ConversionError&) {
    }
    FUZZ_CHECK(read.maximized <= 3);
    FUZZ_CHECK(read.values.size() <= 12);
    FUZZ_CHECK(complete == (read.values.size() == 12));

    // Written and read back: the same layout.
    if (size >= 1 + 12 * sizeof(int32_t)) {
        Layout layout;
        for (int i = 0; i < 3; ++i) layout.maximized[size_t(i)] = data[0] & (1 << i);
        int32_t v[12];
        std::memcpy(v, data + 1, sizeof v);
        for (int i = 0; i < 3; ++i) {
            layout.height[size_t(i)] = v[2 * i];
            layout.width[size_t(i)] = v[2 * i + 1];
        }
        for (int i = 0; i < 6; ++i) layout.splitter[size_t(i)] = v[6 + i];
        writeLayout(g_file, layout);
        Recorder back;
        readAndApplyLayout(g_file, back);
        FUZZ_CHECK(back.maximized == (layout.maximized[0] + layout.maximized[1] + layout.maximized[2]));
        FUZZ_CHECK(std::equal(back.values.begin(), back.values.end(), v, v + 12) && back.values.size() == 12);
    }
    return 0;
}
