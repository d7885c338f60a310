#pragma once

#include "DataTestDb.h"
#include "dbcontrols/DataSource.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

// The controls' test data: items with a text, a number, a date, flags in
// three styles and a unit code, and the units the code looks up. Item 3
// has a unit that is not in the list.
inline QStringList controlTables() {
    QStringList sql = testTable(
        QStringLiteral("items"),
        QStringLiteral("id numeric(10) PRIMARY KEY, name varchar(40), price numeric(12,2), "
                       "born pg_catalog.date, active varchar(1), flag varchar(1), ok boolean, "
                       "notes text, unit_code numeric(5)"),
        {QStringLiteral("1, 'Caneta', 12.50, '2024-01-31', 'S', '1', true, 'azul', 1"),
         QStringLiteral("2, 'Lápis', NULL, NULL, 'N', '0', false, NULL, 2"),
         QStringLiteral("3, 'Borracha', 3, '1999-12-31', NULL, NULL, NULL, 'macia', 9")});
    sql << testTable(QStringLiteral("units"),
                     QStringLiteral("code numeric(5) PRIMARY KEY, description varchar(30)"),
                     {QStringLiteral("1, 'Unidade'"), QStringLiteral("2, 'Caixa'"),
                      QStringLiteral("3, 'Pacote'")});
    return sql;
}

inline void openSql(plat::Query &q, const QString &sql) {
    q.close();
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSql(sql);
    q.open();
}

// A shown, active window with the control under test and a plain edit
// that takes the focus away from it.
class ControlWindow : public QWidget {
public:
    ControlWindow() : layout(new QVBoxLayout(this)), other(new QLineEdit(this)) {
        other->setObjectName(QStringLiteral("other"));
        layout->addWidget(other);
    }

    template <class W> W *add(W *widget) {
        widget->setParent(this);
        layout->insertWidget(0, widget);
        return widget;
    }

    bool showActive() {
        show();
        activateWindow();
        return QTest::qWaitForWindowActive(this);
    }

    // Focus into control, as the user clicking it.
    static void enter(QWidget *control) { control->setFocus(Qt::MouseFocusReason); }
    void leave() { other->setFocus(Qt::TabFocusReason); }

    QVBoxLayout *layout;
    QLineEdit *other;
};
