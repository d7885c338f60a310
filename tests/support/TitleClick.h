#pragma once

// A click on a grid's column title as the user makes it: on the header,
// with the mouse. What a failing sort shows (the error window) is closed
// and reported, so a test sees it instead of waiting on it.

#include "grids/GridColumn.h"
#include "grids/GridTableView.h"

#include <QApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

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
