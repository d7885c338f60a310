#pragma once

// A click on a grid's column title as the user makes it: on the header,
// with the mouse. What a failing sort shows (the error window) is closed
// and reported, so a test sees it instead of waiting on it.

#include "data/Field.h"
#include "data/Query.h"
#include "grids/GridColumn.h"
#include "grids/GridTableView.h"

#include <QApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>

// Clicks the title of the view's column bound to field (found
// case-insensitively). Returns the name and text of each modal window the
// click opened ("F_Erro: column ... does not exist"), empty when none did.
inline QString clickTitle(plat::GridTableView *view, const QString &field) {
    plat::GridColumn *column = view->columnByField(field);
    if (!column)
        return QStringLiteral("no column for ") + field;
    const int section = view->indexOf(column);
    if (view->model() && view->model()->rowCount() > 0)
        view->scrollTo(view->model()->index(0, section));
    QHeaderView *header = view->horizontalHeader();
    QStringList opened;
    // A window opened by the click is modal: it runs inside the click.
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&opened] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        QString text = modal->objectName();
        if (auto *memo = modal->findChild<QPlainTextEdit *>(QStringLiteral("Memo1")))
            text += QStringLiteral(": ") + memo->toPlainText();
        opened << text;
        modal->close();
    });
    watch.start();
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
               header->height() / 2));
    watch.stop();
    return opened.join(QStringLiteral(" | "));
}

// The values of a column as the list holds them, and whether they stand in
// the order the server sorts them (the test cluster sorts text by code
// point), nulls last when ascending and first when descending.
inline bool inSortedOrder(plat::Query &q, const QString &name, bool ascending, QString *shown) {
    const plat::Field &field = q.fieldByName(name);
    QVariantList values;
    for (int row = 0; row < q.recordCount(); ++row)
        values << q.valueAt(row, field.index());
    auto less = [&](const QVariant &a, const QVariant &b) {
        if (a.isNull() || b.isNull())
            return !a.isNull() && b.isNull();
        if (field.dataType() == plat::FieldType::String)
            return a.toString() < b.toString();
        return QVariant::compare(a, b) == QPartialOrdering::Less;
    };
    QVariantList sorted = values;
    std::stable_sort(sorted.begin(), sorted.end(), less);
    if (!ascending)
        std::reverse(sorted.begin(), sorted.end());
    QStringList text;
    for (const QVariant &v : values)
        text << v.toString();
    *shown = text.join(" | ");
    // Equal values may come in any order: compare the values only.
    for (int i = 0; i < values.size(); ++i)
        if (less(values[i], sorted[i]) || less(sorted[i], values[i]))
            return false;
    return true;
}

// Clicks every bound column's title twice, as a user sorting the list
// would: each click must open no window, keep the rows and leave them
// ascending, then descending (or ascending again, where the list's sort
// does not alternate). Returns what went wrong, empty when nothing.
inline QString sortsByEveryTitle(plat::GridTableView *view, plat::Query &q,
                                 bool alternates = true) {
    const int rows = q.recordCount();
    QStringList faults;
    for (plat::GridColumn *column : view->columns()) {
        const QString field = column->fieldName();
        if (field.isEmpty() || !column->isVisible())
            continue;
        for (bool ascending : {true, !alternates}) {
            const QString opened = clickTitle(view, field);
            QString shown;
            if (!opened.isEmpty())
                faults << field + QStringLiteral(": ") + opened;
            else if (q.recordCount() != rows)
                faults
                    << field +
                           QStringLiteral(": %1 rows instead of %2").arg(q.recordCount()).arg(rows);
            else if (!inSortedOrder(q, field, ascending, &shown))
                faults << field +
                              (ascending ? QStringLiteral(" ascending: ")
                                         : QStringLiteral(" descending: ")) +
                              shown;
        }
    }
    return faults.join(QStringLiteral("\n"));
}
