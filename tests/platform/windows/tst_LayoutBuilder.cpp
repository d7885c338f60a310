// The layout builder arranges a window's own widgets exactly as the same
// layouts written call by call would: the same layout types and order,
// cells, stretch factors, alignments, margins and spacing, and so the same
// geometry on screen.
#include "LayoutCheck.h"
#include "windows/LayoutBuilder.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace plat::layout;

namespace {

// A small record editor: a header row, a grid of fields and a memo that
// takes the rest.
struct Editor {
    // Every widget is a child of window, so each Editor owns its set and two Editors can be laid
    // out side by side without sharing anything.
    QWidget window;
    QLabel *codeLabel;
    QLineEdit *code;
    QPushButton *search;
    QLabel *name;
    QLabel *quantityLabel;
    QLineEdit *quantity;
    QLabel *unitLabel;
    QLineEdit *unit;
    QLabel *remarksLabel;
    QPlainTextEdit *remarks;
    QPushButton *ok;

    // Every widget gets a distinct, non-empty object name; geometries() keys on these names, and
    // shapeOfItem() prints them.
    Editor() {
        window.setObjectName(QStringLiteral("F_Editor"));
        // The caption is read as UTF-8 so accented captions keep their characters.
        auto label = [this](const char *name, const char *caption) {
            auto *l = new QLabel(QString::fromUtf8(caption), &window);
            l->setObjectName(QLatin1String(name));
            return l;
        };
        codeLabel = label("Label1", "Código");
        code = new QLineEdit(&window);
        code->setObjectName(QStringLiteral("DBEdit1"));
        // Caps the code field at 80 pixels so it does not grow.
        code->setMaximumWidth(80);
        search = new QPushButton(QStringLiteral("..."), &window);
        search->setObjectName(QStringLiteral("SpeedButton1"));
        name = label("Label2", "Material de consumo com um nome comprido");
        quantityLabel = label("Label3", "Quantidade");
        quantity = new QLineEdit(&window);
        quantity->setObjectName(QStringLiteral("DBEdit2"));
        unitLabel = label("Label4", "Unidade");
        unit = new QLineEdit(&window);
        unit->setObjectName(QStringLiteral("DBEdit3"));
        remarksLabel = label("Label5", "Observação");
        remarks = new QPlainTextEdit(&window);
        remarks->setObjectName(QStringLiteral("DBMemo1"));
        ok = new QPushButton(QStringLiteral("&Ok"), &window);
        ok->setObjectName(QStringLiteral("B_Ok"));
    }

    // Builds the reference: a column holding a header row, a field grid with stretch 1, an 8-pixel
    // spacing and a button row. Each sub-layout is owned by the layout it is added to.
    void buildByHand() {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(6, 4, 6, 4);
        auto *header = new QHBoxLayout;
        header->addWidget(codeLabel);
        header->addWidget(code);
        header->addWidget(search);
        // name is the only item with stretch in the header, so it takes all of the row's extra
        // width.
        header->addWidget(name, 1);
        layout->addLayout(header);
        auto *fields = new QGridLayout;
        fields->setVerticalSpacing(2);
        fields->addWidget(quantityLabel, 0, 0);
        fields->addWidget(quantity, 0, 1);
        fields->addWidget(unitLabel, 0, 2);
        fields->addWidget(unit, 0, 3);
        // Keeps the label at the top of the memo's row, which grows tall.
        fields->addWidget(remarksLabel, 1, 0, Qt::AlignTop);
        // The memo spans columns 1 to 3, so its right edge lines up with unit's.
        fields->addWidget(remarks, 1, 1, 1, 3);
        fields->setColumnStretch(3, 1);
        // Of the two rows, only the memo's row stretches, so it takes the grid's extra height.
        fields->setRowStretch(1, 1);
        // Stretch 1 makes the grid, and not the header or button rows, take the window's extra
        // height.
        layout->addLayout(fields, 1);
        layout->addSpacing(8);
        auto *buttons = new QHBoxLayout;
        // The stretch before ok pushes the button to the right edge.
        buttons->addStretch(1);
        buttons->addWidget(ok);
        layout->addLayout(buttons);
    }

    // Writes the same structure in builder notation. The test expects each piece to match
    // buildByHand: Margins the contents margins, Grow a stretch of 1, RowSpacing the vertical
    // spacing, br the start of a new grid row, Span(3, …) a 1x3 cell, Space the fixed spacing and
    // st the leading stretch.
    void buildWithBuilder() {
        Column{
            Margins{6, 4, 6, 4},
            Row{codeLabel, code, search, Grow(name)},
            Grow(Grid{RowSpacing{2}, ColumnStretch{3, 1}, RowStretch{1, 1}, quantityLabel, quantity,
                      unitLabel, unit, br, Align(Qt::AlignTop, remarksLabel), Span(3, remarks)}),
            Space{8},
            Row{st, ok},
        }
            .attachTo(&window);
    }
};

// Declared ahead because shapeOf and shapeOfItem call each other for nested layouts.
QString shapeOf(QLayout *layout);

// Describes a widget by its object name, a nested layout by its whole shape, and a spacer by its
// size hint, so a fixed 8-pixel spacing and a stretch print differently.
QString shapeOfItem(QLayoutItem *item) {
    if (QWidget *widget = item->widget())
        return widget->objectName();
    if (QLayout *layout = item->layout())
        return shapeOf(layout);
    if (QSpacerItem *spacer = item->spacerItem())
        return QStringLiteral("spacer(%1x%2)")
            .arg(spacer->sizeHint().width())
            .arg(spacer->sizeHint().height());
    // Marks any item that is neither a widget, a layout nor a spacer.
    return QStringLiteral("?");
}

// What a layout holds, written out: its type, margins and spacing, and
// each item with where it sits and how it stretches.
QString shapeOf(QLayout *layout) {
    QStringList parts;
    // The class name tells QVBoxLayout from QHBoxLayout. QGridLayout::spacing() gives -1 when its
    // horizontal and vertical spacing differ, so the grid's vertical spacing is printed on its own
    // below.
    const QMargins m = layout->contentsMargins();
    parts << QStringLiteral("%1 margins %2,%3,%4,%5 spacing %6")
                 .arg(QString::fromLatin1(layout->metaObject()->className()))
                 .arg(m.left())
                 .arg(m.top())
                 .arg(m.right())
                 .arg(m.bottom())
                 .arg(layout->spacing());
    // Only one of these casts can succeed; for other layouts, both are null and items get no
    // position or stretch.
    auto *box = qobject_cast<QBoxLayout *>(layout);
    auto *grid = qobject_cast<QGridLayout *>(layout);
    if (grid) {
        parts << QStringLiteral("vertical %1").arg(grid->verticalSpacing());
        for (int c = 0; c < grid->columnCount(); ++c)
            parts << QStringLiteral("column %1 stretch %2").arg(c).arg(grid->columnStretch(c));
        for (int r = 0; r < grid->rowCount(); ++r)
            parts << QStringLiteral("row %1 stretch %2").arg(r).arg(grid->rowStretch(r));
    }
    // Items are listed in index order, so the same widgets added in another order give a different
    // string.
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        QString where;
        if (box)
            where = QStringLiteral(" stretch %1").arg(box->stretch(i));
        // For a grid, the cell position replaces the stretch text; for example, the memo prints
        // "at 1,1 span 1x3".
        if (grid) {
            int row, column, rows, columns;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            where =
                QStringLiteral(" at %1,%2 span %3x%4").arg(row).arg(column).arg(rows).arg(columns);
        }
        // The alignment prints as an int: Qt::AlignTop on the remarks label shows as 32, and no
        // alignment as 0.
        parts << QStringLiteral("[%1%2 align %3]")
                     .arg(shapeOfItem(item), where)
                     .arg(int(item->alignment()));
    }
    // The braces mark where each nested layout begins and ends, so the nesting is part of the
    // comparison.
    return QStringLiteral("{") + parts.join(QStringLiteral("; ")) + QStringLiteral("}");
}

// Keys each named descendant's geometry by its object name and skips unnamed children. The QMap
// keeps the keys sorted, so two windows compare without depending on child order.
QMap<QString, QRect> geometries(const QWidget &window) {
    QMap<QString, QRect> result;
    for (const QWidget *child : window.findChildren<QWidget *>())
        if (!child->objectName().isEmpty())
            result.insert(child->objectName(), child->geometry());
    return result;
}

} // namespace

class tst_LayoutBuilder : public QObject {
    Q_OBJECT
private slots:
    void sameLayoutsAsByHand();
    void gridCells_data();
    void gridCells();
    void formRows();
    void nestedLayoutOfOwnMaking();
};

// Each build gets its own Editor. The shapes are compared before anything is shown; then both
// windows are shown at 520x300 and their geometries compared.
void tst_LayoutBuilder::sameLayoutsAsByHand() {
    Editor byHand;
    byHand.buildByHand();
    Editor built;
    built.buildWithBuilder();
    // The shape compare catches differences that could still produce equal geometry, such as a
    // stretch on an item with no room to grow.
    QCOMPARE(shapeOf(built.window.layout()), shapeOf(byHand.window.layout()));
    // Every widget stays the window's own.
    QCOMPARE(built.remarks->parentWidget(), &built.window);

    // Both windows get the same size and are settled, so their geometries can be compared.
    for (Editor *editor : {&byHand, &built}) {
        editor->window.resize(520, 300);
        layoutcheck::showAndSettle(&editor->window);
        LAYOUT_CHECK(&editor->window);
    }
    QCOMPARE(geometries(built.window), geometries(byHand.window));
    // The memo takes the window's extra height, the name the extra width.
    QVERIFY(built.remarks->height() > built.quantity->height() * 3);
    // name ends where ok ends, at the right contents margin, because name has the header's only
    // stretch and ok has a stretch before it.
    QCOMPARE(built.name->geometry().right(), built.ok->geometry().right());
}

// "which" selects an entry of the grids array in gridCells(); "cells" lists a, b and c as
// row,column,rows,columns, separated by spaces.
void tst_LayoutBuilder::gridCells_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("cells");
    // row,column,rows,columns of the widgets a, b, c in turn.
    QTest::newRow("left to right") << 0 << "0,0,1,1 0,1,1,1 0,2,1,1";
    QTest::newRow("br starts the next row at column 0") << 1 << "0,0,1,1 0,1,1,1 1,0,1,1";
    // Span(2, a) gives a one row by two columns, so b moves to column 2 and br sends c to row 1.
    QTest::newRow("span takes the cells it names") << 2 << "0,0,1,2 0,2,1,1 1,0,1,1";
    // Each empty takes a cell: a lands at 0,1; in row 1, b is at column 0, empty at column 1 and c
    // at column 2.
    QTest::newRow("empty leaves a cell free") << 3 << "0,1,1,1 1,0,1,1 1,2,1,1";
    // Span(1, 2, a) gives a two rows by one column. In row 1, the empty takes column 0, the cell
    // under a, so c lands in column 1.
    QTest::newRow("a taller span keeps its column") << 4 << "0,0,2,1 0,1,1,1 1,1,1,1";
    // Nested Items flatten in order, and a br inside them still ends the row.
    QTest::newRow("items made in a loop stand where listed") << 5 << "0,0,1,1 0,1,1,1 1,0,1,1";
}

void tst_LayoutBuilder::gridCells() {
    QFETCH(int, which);
    QFETCH(QString, cells);
    QWidget window;
    auto *a = new QLabel(QStringLiteral("a"), &window);
    auto *b = new QLabel(QStringLiteral("b"), &window);
    auto *c = new QLabel(QStringLiteral("c"), &window);
    // All six grids are built, but only grids[which] is attached; each holds pointers to the same
    // three labels.
    const Grid grids[] = {
        Grid{a, b, c},
        Grid{a, b, br, c},
        Grid{Span(2, a), b, br, c},
        Grid{empty, a, br, b, empty, c},
        Grid{Span(1, 2, a), b, br, empty, c},
        Grid{Items{a, Items{b, br}}, c},
    };
    // attachTo() returns the grid it installs on window.
    QGridLayout *grid = grids[which].attachTo(&window);
    QStringList found;
    for (QWidget *w : {a, b, c}) {
        int row, column, rows, columns;
        // indexOf() turns each widget into its item index, which getItemPosition() needs.
        grid->getItemPosition(grid->indexOf(w), &row, &column, &rows, &columns);
        found << QStringLiteral("%1,%2,%3,%4").arg(row).arg(column).arg(rows).arg(columns);
    }
    QCOMPARE(found.join(u' '), cells);
}

// ColumnSpacing sets the form's horizontal spacing. label and the Row fill row 0's label and
// field; br ends the row, and note alone forms row 1.
void tst_LayoutBuilder::formRows() {
    QWidget window;
    auto *label = new QLabel(QStringLiteral("Banco"), &window);
    auto *bank = new QLineEdit(&window);
    auto *search = new QPushButton(QStringLiteral("..."), &window);
    auto *note = new QLabel(QStringLiteral("Sem banco cadastrado"), &window);
    QFormLayout *form =
        Form{ColumnSpacing{12}, label, Row{bank, search}, br, note}.attachTo(&window);
    QCOMPARE(form->rowCount(), 2);
    QCOMPARE(form->horizontalSpacing(), 12);
    QCOMPARE(form->itemAt(0, QFormLayout::LabelRole)->widget(), label);
    // The Row becomes a nested QHBoxLayout in the field role; search is its second item.
    QLayout *field = form->itemAt(0, QFormLayout::FieldRole)->layout();
    QVERIFY(qobject_cast<QHBoxLayout *>(field));
    QCOMPARE(field->itemAt(1)->widget(), search);
    // A row of one item spans the label and field columns.
    QCOMPARE(form->itemAt(1, QFormLayout::SpanningRole)->widget(), note);
}

// A layout built by hand and one from create() both go into the column as the same objects.
void tst_LayoutBuilder::nestedLayoutOfOwnMaking() {
    // A layout made by hand, or one create() made, goes in as it is.
    QWidget window;
    auto *first = new QLabel(QStringLiteral("1"), &window);
    auto *second = new QLabel(QStringLiteral("2"), &window);
    auto *own = new QHBoxLayout;
    own->addWidget(first);
    QLayout *made = Row{second}.create();
    // Before it is placed, the made layout has no parent.
    QVERIFY(!made->parent());
    QVBoxLayout *column = Column{noMargin, Spacing{3}, own, Grow(made, 2)}.attachTo(&window);
    QCOMPARE(column->itemAt(0)->layout(), own);
    QCOMPARE(column->itemAt(1)->layout(), made);
    // Grow(made, 2) sets a stretch of 2 instead of 1.
    QCOMPARE(column->stretch(1), 2);
    QCOMPARE(column->spacing(), 3);
    // noMargin gives all four margins as zero.
    QCOMPARE(column->contentsMargins(), QMargins());
    // attachTo() makes the column the window's top-level layout.
    QCOMPARE(window.layout(), column);
}

QTEST_MAIN(tst_LayoutBuilder)
#include "tst_LayoutBuilder.moc"
