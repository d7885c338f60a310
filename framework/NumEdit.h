#pragma once

#include "format/NumberLimits.h"
#include "windows/NotifyEvent.h"

#include <QLineEdit>

// A numeric edit: the user types digits, one decimal separator and a sign;
// the value keeps to Decimals decimals, shows thousands separators while
// the control is not focused, and must lie in [MinValue, MaxValue] (unless
// both are 0) before the focus may leave. Separators are the product's
// (format/DisplayFormat): ',' before the decimals, '.' between thousands,
// whatever the workstation's; "." typed is taken as the decimal comma.
// What it holds is a double: no more digits are taken than a double keeps
// exactly, nor, with limits given (the column the value goes to), more
// than they allow, nor a minus where they take none.
class TNumEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(Qt::Alignment Alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(int Decimals READ decimals WRITE setDecimals)
    Q_PROPERTY(double MaxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(double MinValue READ minValue WRITE setMinValue)
    Q_PROPERTY(bool ShowSeparator READ showSeparator WRITE setShowSeparator)
    Q_PROPERTY(double Value READ value WRITE setValue)
public:
    explicit TNumEdit(QWidget *parent = nullptr);

    // Called instead of the beep when the value leaves the range on exit.
    plat::NotifyEvent OnOutOfRange;
    plat::NotifyEvent OnEnter;
    // The focus left with the value in range.
    plat::NotifyEvent OnExit;

    // Also selects everything when focused.
    void setAlignment(Qt::Alignment alignment);
    int decimals() const { return m_decimals; }
    void setDecimals(int decimals);
    double maxValue() const { return m_maxValue; }
    void setMaxValue(double value) { m_maxValue = value; }
    double minValue() const { return m_minValue; }
    void setMinValue(double value) { m_minValue = value; }
    bool showSeparator() const { return m_showSeparator; }
    void setShowSeparator(bool on);
    // What the value's column holds (ColumnCatalog's numberLimits of its
    // field); none unless set.
    const plat::NumberLimits &limits() const { return m_limits; }
    void setLimits(const plat::NumberLimits &limits) { m_limits = limits; }

    // Rebuilt from the text's digits and its first decimal separator,
    // negative when the text begins with "-".
    double value() const;
    // The text becomes the value in fixed notation with Decimals decimals.
    void setValue(double value);

    // Whether the edit can take this text from a paste or a drop: a number
    // a double holds (no "inf") within the limits, within the control's
    // width.
    bool canHold(const QString &candidate) const;

    // Both 0 means no range.
    bool isInRange(double value) const;
    // What the control shows while it is not focused.
    QString formattedText() const;
    QChar decimalSeparator() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // "0.00" or "#,0.00" with Decimals decimals.
    QString numberFormat(bool separators) const;
    QString fixedText(double value) const;
    double valueOf(const QString &text) const;
    void typeChar(QChar c);
    void toggleSign();
    void insertChar(QChar c);
    bool fitsWidth(const QString &text) const;
    // The text keeps to the digits a double holds and to the limits.
    bool keepsDigits(const QString &text) const;
    void refuse();

    int m_decimals = 2;
    double m_maxValue = 0;
    double m_minValue = 0;
    bool m_showSeparator = true;
    bool m_selectOnRelease = false;
    plat::NumberLimits m_limits;
};
