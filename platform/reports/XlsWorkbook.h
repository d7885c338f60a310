#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>
#include <utility>

namespace plat {

// A one-sheet Excel 97-2003 workbook (BIFF8) of texts and numbers,
// written by us: the sheet's cells go into a compound document file that
// spreadsheet programs open by its ".xls" extension.
class XlsWorkbook {
public:
    static constexpr int maxRows = 65536;
    static constexpr int maxColumns = 256;

    explicit XlsWorkbook(QString sheetName = QStringLiteral("Plan1"));

    // 0-based; cells beyond the format's 65536 rows or 256 columns are
    // dropped. Texts longer than Excel's 32767 characters are cut.
    void setText(int row, int column, const QString &text);
    void setNumber(int row, int column, double value);
    int rowCount() const;

    // The workbook stream and the complete file.
    QByteArray workbookStream() const;
    QByteArray fileContents() const;
    // Throws plat::Error when the file cannot be written.
    void save(const QString &fileName) const;

private:
    QString m_sheetName;
    // (row, column) -> QString or double
    QMap<std::pair<int, int>, QVariant> m_cells;
};

} // namespace plat
