#pragma once
// A one-sheet Excel 97-2003 workbook (.xls): numbers and Unicode text in a grid, written in one go.
// Cells are kept in memory until write() or save(); the file is built from scratch every time.
#include <QIODevice>
#include <QString>
#include <variant>
#include <vector>

namespace platform::xls {

// Limits of the file format; setCell rejects anything beyond them.
inline constexpr int MaxRows = 65536;
inline constexpr int MaxColumns = 256;
inline constexpr int MaxTextLength = 32767;

class Workbook {
  public:
    // The name shown on the sheet's tab. Characters a sheet name cannot hold (: \ / ? * [ ]) become
    // '_', it is cut to 31 characters, and an empty name becomes "Sheet1".
    explicit Workbook(const QString& sheetName = QStringLiteral("Sheet1"));

    const QString& sheetName() const { return m_sheetName; }

    // A number cell. NaN and infinities, which the format cannot store, become a #NUM! error cell.
    void setCell(int row, int column, double value);
    // A text cell. Empty text leaves the cell empty (and clears what was there).
    void setCell(int row, int column, const QString& text);
    void clearCell(int row, int column);

    // Rows up to and including the last one that holds a cell.
    int rowCount() const;

    // Writes the whole .xls file. Throws platform::IoError when the device fails.
    void write(QIODevice& out) const;
    // Writes to a temporary file beside `path` and renames it over `path`, so a failure leaves any
    // earlier file as it was. Throws platform::IoError naming the file and the reason.
    void save(const QString& path) const;

  private:
    using Value = std::variant<std::monostate, double, QString>;

    Value& slot(int row, int column);
    QByteArray workbookStream() const;

    QString m_sheetName;
    std::vector<std::vector<Value>> m_rows;  // m_rows[row][column]; rows grow only as far as needed
};

}  // namespace platform::xls
