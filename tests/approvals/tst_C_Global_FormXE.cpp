// The library's window base: the Enter rule and the update marks that make
// a dataset's update statements.
#include "AlcaplugSuite.h"
#include "C_Global_FormXE.h"
#include "XeRecordTable.h"
#include "grids/DBGrid.h"
#include "windows/Panel.h"
#include "windows/ToolBar.h"
#include "windows/ToolButton.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// A window with an edit, a plain grid, a second edit and one tool button, used to check the Enter
// rule and how the toolbar's buttons look.
class Window : public TCF_Global_FormXE {
public:
    explicit Window(QWidget *parent) : TCF_Global_FormXE(parent) {
        auto *layout = new QVBoxLayout(clientArea());
        first = new QLineEdit(clientArea());
        first->setObjectName("first");
        grid = new plat::DBGrid(clientArea(), "grid");
        grid->setGridKind(plat::GridNavigation::Kind::Plain);
        second = new QLineEdit(clientArea());
        second->setObjectName("second");
        layout->addWidget(first);
        layout->addWidget(grid);
        layout->addWidget(second);
        button = addToolButton("B_Teste", "&Teste", "Um botão", plat::Glyph::Ok);
    }
    QLineEdit *first;
    plat::DBGrid *grid;
    QLineEdit *second;
    plat::ToolButton *button;
};
} // namespace

class tst_C_Global_FormXE : public AlcaplugSuite {
    Q_OBJECT

public:
    tst_C_Global_FormXE() : AlcaplugSuite(QStringLiteral("COMPRADOR"), createXeRecordTable) {}

private slots:
    void windowAndToolbar() {
        plat::FormPtr<Window> window = plat::makeForm<Window>(nullptr);
        QCOMPARE(window->borderStyle(), plat::BorderStyle::Single);
        QCOMPARE(window->position(), plat::FormPosition::ScreenCenter);
        QVERIFY(window->keyPreview());
        // The bar starts with the separator and the thin panel.
        QCOMPARE(window->ToolBar1->layout()->itemAt(0)->widget(), window->Template_Separator1);
        QCOMPARE(window->ToolBar1->layout()->itemAt(1)->widget(), window->Panel_Separator_1);
        // 70x26 at least, larger where its glyph and caption need it.
        QCOMPARE(window->button->size(), window->button->sizeHint().expandedTo(QSize(70, 26)));
        QVERIFY(window->button->font().bold());
        // Buttons use bold navy text (RGB 0, 0, 128), with the caption under the glyph.
        QCOMPARE(window->button->palette().color(QPalette::ButtonText), QColor(0, 0, 128));
        QCOMPARE(window->button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    }

    void enterMovesOnAndCyclesAPlainGrid() {
        // The list needs an owning form for its marks; a separate window serves as that owner,
        // apart from the one under test.
        XeRecordList list(*plat::makeForm<Window>(nullptr));
        plat::FormPtr<Window> window = plat::makeForm<Window>(nullptr);
        window->grid->setDataSet(&list.query);
        for (const char *field : {"id", "nome", "obs"})
            window->grid->createColumn(QString("grid") + field, field);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->first->setFocus();
        // Enter in the first edit moves focus on to the next control, the grid.
        QTest::keyClick(window->first, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), window->grid);
        // In the grid Enter walks the columns and wraps to the first.
        window->grid->setCurrentIndex(window->grid->model()->index(0, 0));
        // Starting at column 0, three Enters go to columns 1 and 2 and then wrap to 0, with focus
        // staying in the grid.
        const QList<int> expected = {1, 2, 0};
        for (int column : expected) {
            QTest::keyClick(window->grid, Qt::Key_Return);
            QCOMPARE(window->grid->currentIndex().column(), column);
            QCOMPARE(QApplication::focusWidget(), window->grid);
        }
    }

    void marksMakeTheUpdateStatements() {
        plat::FormPtr<Window> window = plat::makeForm<Window>(nullptr);
        // The window marks ID as the key and OBS_MAIUSCULA as a computed field, which is left out
        // of every write.
        XeRecordList list(*window);
        // Only the table's columns are written, rows found by the key alone.
        QCOMPARE(list.update->modifySQL().join(' '),
                 QString("UPDATE DORVA_GER.TESTE_REGISTRO SET ID = :ID, NOME = :NOME, OBS = :OBS "
                         "WHERE ID = :OLD_ID"));
        // The insert lists the same three table columns and leaves out the computed one.
        QCOMPARE(list.update->insertSQL().join(' '),
                 QString("INSERT INTO DORVA_GER.TESTE_REGISTRO (ID, NOME, OBS) VALUES (:ID, "
                         ":NOME, :OBS)"));
        QCOMPARE(list.update->deleteSQL().join(' '),
                 QString("DELETE FROM DORVA_GER.TESTE_REGISTRO WHERE ID = :OLD_ID"));

        // Changes row 1's obs to z and deletes row 2. It then appends DORA, whose id beforePost
        // sets to 2 rows plus the new one plus 100 = 103. Finally it applies and commits all
        // cached updates.
        list.query.first();
        list.query.edit();
        list.query.fieldByName("obs").setValue("z");
        list.query.post();
        list.query.next();
        list.query.remove();
        list.query.append();
        list.query.fieldByName("nome").setValue("DORA");
        list.query.post();
        list.query.applyUpdates();
        list.query.commitUpdates();
        QCOMPARE(xeRecordRows(*lib), QString("1:ANA:z 3:CARLA:c 103:DORA:-"));
        // Restores the three seeded rows, since the other tests share the table.
        lib->exec("DELETE FROM dorva_ger.teste_registro");
        lib->exec("INSERT INTO dorva_ger.teste_registro VALUES "
                  "(1, 'ANA', 'a'), (2, 'BRUNO', 'b'), (3, 'CARLA', 'c')");
    }
};

QTEST_MAIN(tst_C_Global_FormXE)
#include "tst_C_Global_FormXE.moc"
