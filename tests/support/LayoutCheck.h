#pragma once

#include <QList>
#include <QString>

class QWidget;

// What a person would see wrong in a shown window, found from the widgets'
// own fonts and styles:
//
// - a caption cut: a label, check box, radio button, push button, tool
//   button, group-box title, line edit or combo box narrower (or lower)
//   than its text, a date edit narrower than "00/00/0000", a column header
//   narrower than its caption;
// - a window or panel smaller than its layout needs, a window larger than
//   the desktop;
// - two visible siblings overlapping, a control standing out of its parent.
//
// Run it on a window that is shown:
//
//     form->show();
//     LAYOUT_CHECK(form);   // fails the test, naming each widget and what was cut
//
// Dividing lines, a background covering its whole parent and the insides of
// list and table views (but for their column headers) are left alone.
namespace layoutcheck {

struct Problem {
    // The widget's objectName, with its class and text for the unnamed:
    // "ckbPendente", "B_Sair", "QLabel \"Período\" in Panel1".
    QString widget;
    // What is wrong: "caption \"Pendente\" needs 78x19 px, has 14x19".
    QString what;
};

// Every problem of the window and the widgets shown in it. A window that
// is not shown is a problem in itself.
QList<Problem> problems(QWidget *window);

// The problems as a message, one a line, headed by the window's name.
QString describe(QWidget *window, const QList<Problem> &problems);

// Fails the running test with every problem of the window; true when there
// is none.
bool verify(QWidget *window, const char *file, int line);

// Shows the window (when hidden), waits until it is on the screen and its
// layouts have settled.
void showAndSettle(QWidget *window);
// Lets a change of caption or content reach every layout up to the window.
void settleLayouts();

// The text a caption shows: "&Sair" reads "Sair", "&&" reads "&".
QString shownText(const QString &caption);

// From the first to the last column of pixels where the widget, as it
// paints itself, differs from its background (its top right pixel), below
// its top line; (-1, -1) when nothing is drawn. Where a footer or a cell
// wrote its text.
QPair<int, int> drawnColumns(QWidget *widget);

} // namespace layoutcheck

#define LAYOUT_CHECK(window)                                                                       \
    do {                                                                                           \
        if (!layoutcheck::verify((window), __FILE__, __LINE__))                                    \
            return;                                                                                \
    } while (false)
