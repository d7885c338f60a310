#pragma once

#include "FieldType.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

namespace plat {

class Query;

// A column of a dataset, seen through its current record. Values are
// read from the dataset on each call; setting one needs the dataset in
// edit or insert state. A Field stays valid as long as its dataset lives;
// while the dataset is closed (or reopened without this column) it reads
// as null.
class Field {
public:
    Field(Query *dataSet, QString name, FieldType type, int size, int scale);
    Field(const Field &) = delete;
    Field &operator=(const Field &) = delete;

    Query *dataSet() const { return m_dataSet; }
    // The name as the server returned it.
    const QString &fieldName() const { return m_name; }
    FieldType dataType() const { return m_type; }
    int size() const { return m_size; }
    int scale() const { return m_scale; }
    // Position among the dataset's fields; -1 while not in use.
    int index() const { return m_index; }

    // The table column the field was read from as it stands (the server's
    // identifier of the table and the column's number); 0 for a value the
    // statement computed.
    quint32 originTable() const { return m_originTable; }
    int originColumn() const { return m_originColumn; }
    // The table column ("SCHEMA.TABLE", "COLUMN") a computed field is
    // written to, as the screen that writes it declares; kept when the
    // dataset opens again.
    const QString &sourceTable() const { return m_sourceTable; }
    const QString &sourceColumn() const { return m_sourceColumn; }
    void setSourceColumn(const QString &table, const QString &column) {
        m_sourceTable = table;
        m_sourceColumn = column;
    }

    QString displayLabel() const { return m_label.isEmpty() ? m_name : m_label; }
    void setDisplayLabel(const QString &label) { m_label = label; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // How controls and grid columns without a format of their own show the
    // value: a number or date pattern of the display rule (",0.00"). A new
    // format shows at once (as a change of the field).
    const QString &displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format);

    QVariant value() const;
    // The value before the pending change (as fetched, as last committed,
    // or null for a new record).
    QVariant oldValue() const;
    bool isNull() const;
    // True when the value, as text, differs from the old value.
    bool isChanged() const;

    QString asString() const;
    int asInteger() const;
    qint64 asLargeInt() const;
    double asFloat() const;
    bool asBoolean() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const;

    // Converted to the field's type; throws plat::Error when it cannot be.
    void setValue(const QVariant &value);
    // Typed text: blank is null, whatever the type.
    void setAsString(const QString &text);
    void setAsInteger(qint64 value);
    void setAsFloat(double value);
    void setAsBoolean(bool value);
    void setAsDate(const QDate &value);
    void setAsDateTime(const QDateTime &value);
    void clear();

    // Runs after the value was changed.
    std::function<void(Field &)> onChange;

private:
    friend class Query;
    Query *m_dataSet;
    QString m_name;
    FieldType m_type;
    int m_size;
    int m_scale;
    int m_index = -1;
    quint32 m_originTable = 0;
    int m_originColumn = 0;
    QString m_sourceTable;
    QString m_sourceColumn;
    QString m_label;
    bool m_visible = true;
    bool m_readOnly = false;
    QString m_displayFormat;
};

} // namespace plat
