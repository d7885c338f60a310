#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

namespace plat {

class XlsWorkbook;

// One sheet of a workbook: texts, and numbers and dates shown by number
// format codes as spreadsheets write them ("#,##0.00", "dd/mm/yyyy").
class XlsSheet {
public:
    const QString &name() const { return m_name; }

    // 0-based; cells beyond the format's 65536 rows or 256 columns are
    // dropped. Texts longer than Excel's 32767 characters are cut.
    void setText(int row, int column, const QString &text);
    // An empty format code is "General".
    void setNumber(int row, int column, double value, const QString &formatCode = {});
    // A date, date-time or time as the spreadsheet's date serial (days
    // since 30/12/1899), shown by its date format code.
    void setDateTime(int row, int column, const QDateTime &value, const QString &formatCode);
    int rowCount() const;

private:
    friend class XlsWorkbook;
    struct Cell {
        // QString or double
        QVariant value;
        // Index into the workbook's format codes; -1 for General.
        int format = -1;
    };
    XlsSheet(XlsWorkbook &workbook, QString name);
    bool inside(int row, int column) const;

    XlsWorkbook &m_workbook;
    QString m_name;
    QMap<std::pair<int, int>, Cell> m_cells;
};

// An Excel 97-2003 workbook (BIFF8) of one or more sheets, written by us:
// the sheets' cells go into a compound document file that spreadsheet
// programs open by its ".xls" extension.
class XlsWorkbook {
public:
    static constexpr int maxRows = 65536;
    static constexpr int maxColumns = 256;

    explicit XlsWorkbook(const QString &firstSheetName = QStringLiteral("Plan1"));
    ~XlsWorkbook();
    XlsWorkbook(const XlsWorkbook &) = delete;
    XlsWorkbook &operator=(const XlsWorkbook &) = delete;

    // 0-based.
    XlsSheet &sheet(int index = 0) { return *m_sheets.at(index); }
    const XlsSheet &sheet(int index = 0) const { return *m_sheets.at(index); }
    // Added after the last sheet.
    XlsSheet &addSheet(const QString &name);
    int sheetCount() const { return int(m_sheets.size()); }

    // The workbook stream and the complete file.
    QByteArray workbookStream() const;
    QByteArray fileContents() const;
    // Throws plat::Error when the file cannot be written.
    void save(const QString &fileName) const;

private:
    friend class XlsSheet;
    int formatIndex(const QString &code);

    std::vector<std::unique_ptr<XlsSheet>> m_sheets;
    QStringList m_formats;
};

} // namespace plat
