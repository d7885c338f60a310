#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace plat {

// A column of a grid view: which field it shows and how. Its objectName is
// the column's name ("DTVMaintableSITUACAO_COMPRA", "cxGridFor_3VENCEDOR");
// a column bound to a field the dataset lacks shows nothing.
class GridColumn : public QObject {
    Q_OBJECT
public:
    enum class Kind { Text, CheckBox, Button };
    enum class Summary { None, Count, Sum };
    enum class Sort { None, Ascending, Descending };

    explicit GridColumn(const QString &name, QObject *parent = nullptr);

    QString name() const { return objectName(); }

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString &fieldName);
    // In pixels: the width shown. A column given no width of its own is
    // as wide as its caption and its values (see GridTableView).
    int width() const { return m_width; }
    // A width of the column's own (the screen's design, or where the user
    // dragged it), kept from then on.
    void setWidth(int width);
    bool hasOwnWidth() const { return m_ownWidth; }
    // The width the view found for a column without one of its own.
    void setFittedWidth(int width);
    // A caption that reads as its text; the translators set it by name.
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    // Of the values; a column not given one aligns numbers to the right
    // and everything else to the left.
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    bool hasOwnAlignment() const { return m_ownAlignment; }
    Qt::Alignment headerAlignment() const { return m_headerAlignment; }
    void setHeaderAlignment(Qt::Alignment alignment);
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    // A number or date pattern (see gridformat); empty for the default text.
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format);

    // A check-box column shows the field as ticked when it holds the
    // checked value and writes the checked or unchecked value on a click.
    Kind kind() const { return m_kind; }
    void setCheckBox(const QVariant &checked = QStringLiteral("1"),
                     const QVariant &unchecked = QStringLiteral("0"));
    QVariant checkedValue() const { return m_checked; }
    QVariant uncheckedValue() const { return m_unchecked; }
    bool isChecked(const QVariant &value) const;

    // A button column draws an ellipsis button in every cell; a click on it
    // is signalled by the view (buttonClicked). It shows no field.
    void setEllipsisButton();

    // The values offered by the cell's editor as a list (it still takes
    // what is typed); empty for a plain text editor.
    QStringList pickList() const { return m_pickList; }
    void setPickList(const QStringList &items);

    // The footer under this column: a count of the non-null values or a sum,
    // written by a number pattern such as "Total: ,0".
    Summary summary() const { return m_summary; }
    QString summaryFormat() const { return m_summaryFormat; }
    void setFooterSummary(Summary summary, const QString &format = {});

    // The band of a banded view the column stands under; -1 for none.
    int bandIndex() const { return m_band; }
    void setBandIndex(int band);

    // The sort the column's title shows; the form sorts the data itself.
    Sort sortOrder() const { return m_sort; }
    void setSortOrder(Sort sort);

    // The background of the column's title; invalid for the grid's own.
    QColor headerColor() const { return m_headerColor; }
    void setHeaderColor(const QColor &color);

    // Everything but the name and the field.
    void copyPropertiesFrom(const GridColumn &other);

signals:
    void changed();
    // The caption or the kind changed: the column may need another width.
    void contentChanged();

private:
    void touch();

    QString m_caption;
    QString m_fieldName;
    int m_width = 64;
    bool m_ownWidth = false;
    bool m_ownAlignment = false;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    Qt::Alignment m_headerAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_visible = true;
    bool m_readOnly = false;
    QString m_displayFormat;
    Kind m_kind = Kind::Text;
    QVariant m_checked;
    QVariant m_unchecked;
    QStringList m_pickList;
    Summary m_summary = Summary::None;
    QString m_summaryFormat;
    int m_band = -1;
    Sort m_sort = Sort::None;
    QColor m_headerColor;
};

} // namespace plat
