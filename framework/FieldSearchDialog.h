#pragma once

#include "SearchDialogBase.h"
#include "SearchSql.h"

#include <QHash>
#include <QPair>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QRadioButton;

// The search panel of the wrapping dialogs and of the multi-select one:
// the field list, the operator list, the text box and the comparison form,
// and the search and sort that rewrite the statement between its markers.
class FieldSearchDialog : public SearchDialogBase {
    Q_OBJECT
public:
    FieldSearchDialog(QWidget *parent, const QStringList &operators);

    QComboBox *ComboBox1;
    QComboBox *ComboBox2;
    QLineEdit *Word_Search;
    QRadioButton *RadioMaiuscula;
    QRadioButton *RadioMinuscula;
    QRadioButton *RadioIdentico;

    // The comparison part of the search condition; the value itself is
    // bound to the search parameter.
    QString Predicado(const QString &operador, const QString &valor) const;

protected:
    Comparison formaComparacao() const;
    // The search line for the current choices and the value to bind. The
    // field must be one of the columns noted by fillFields.
    SearchCondition searchRow() const;
    // Fills the field list with the open query's field names and notes
    // their kinds, so a search still knows them after a failed one.
    void fillFields();
    // Replaces the search section (from the last WHERE marker line to the
    // last ORDER BY marker line) by the marker and the search line, binds
    // the value and reopens. The order stays.
    void reescreveCondicao();
    // Replaces everything from the last ORDER BY marker line on by the
    // marker and an ascending order on the column's field; reopens with the
    // search value as it was.
    void sortBy(const QString &fieldName);
    QGridLayout *panelLayout() const { return m_panelLayout; }

private:
    QGridLayout *m_panelLayout;
    // Lower-case name -> (name, kind) of the result's columns.
    QHash<QString, QPair<QString, plat::FieldType>> m_fields;
    // The last search, bound again after a sort.
    SearchCondition m_condicao;
};
