#pragma once
// The window layout file size.ini: 15 lines of decimal values, CR LF, identified by line number:
// the maximized flags of the element reference, the fertilizer reference and the calculator, their
// outer heights and widths, and six splitter positions.
#include <QString>
#include <QStringList>
#include <array>

namespace shell {

inline const QString kLayoutFileName = QStringLiteral("size.ini");

enum class WorkWindow { Elements, Fertilizers, Calculator };  // Form3, Form2, Form4

// The six splitters, in file order.
enum class SplitterSlot { Fertilizers1, Calculator1, Calculator2, Calculator3, Calculator4, Calculator5 };

struct Layout {
    std::array<bool, 3> maximized{};  // by WorkWindow
    std::array<int, 3> height{};
    std::array<int, 3> width{};
    std::array<int, 6> splitter{};  // by SplitterSlot
};

// What reading the file needs of the windows.
class LayoutTarget {
  public:
    virtual ~LayoutTarget() = default;
    virtual void maximize(WorkWindow w) = 0;
    virtual void setOuterHeight(WorkWindow w, int height) = 0;
    virtual void setOuterWidth(WorkWindow w, int width) = 0;
    virtual void setSplitterPosition(SplitterSlot s, int position) = 0;
};

// The 15 lines written when there is no file.
QStringList defaultLayoutLines();
// The lines of a layout, in file order.
QStringList layoutLines(const Layout& layout);

// Creates (or empties) the file and writes the defaults. Throws platform::IoError.
void createDefaultLayout(const QString& path);
// Replaces the file with the layout. Throws platform::IoError.
void writeLayout(const QString& path, const Layout& layout);
// Reads the file (creating it with the defaults when it cannot be opened) and applies it in line
// order. A line that is not an integer stops applying there: the earlier values stay applied and
// platform::ConversionError is thrown. Values are read whole, whatever their length.
void readAndApplyLayout(const QString& path, LayoutTarget& target);

}  // namespace shell
