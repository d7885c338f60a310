// The library's multi-select look-up as the approval detail uses it: every
// pick starts from an empty text, nothing is chosen unseen, several ticked
// rows return all their columns, and a failing statement is shown.
#include "AlcaplugSuite.h"
#include "C_PesquisaGlobalXEReport.h"
#include "ModalAnswerer.h"
#include "data/Query.h"
#include "grids/GridCell.h"
#include "grids/GridTableView.h"
#include "windows/ToolButton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QtTest>

namespace {
// Rows are ordered by code. Grid row 1 is therefore family 2, while the query's record number 1 is
// family 1. The aliases become the captions the dialog shows.
const QString Families = QStringLiteral(
    "select f.codigo_familia \"Família\", f.nome \"Descrição\" from dorva_mat.familia f "
    "order by f.codigo_familia");

TF_PesquisaGlobalXEReport *dialog() {
    return F_PesquisaGlobalXEReport;
}

// Focus goes to the word field first, so the Return key press lands where a user's would and
// starts the search.
void searchFor(QWidget *modal, const QString &text) {
    auto *word = modal->findChild<QLineEdit *>("Word_Search");
    word->setFocus();
    word->setText(text);
    QTest::keyClick(word, Qt::Key_Return);
}

void pressOk(QWidget *modal) {
    modal->findChild<plat::ToolButton *>("B_OK")->click();
}
} // namespace

class tst_C_PesquisaGlobalXEReport : public AlcaplugSuite {
    Q_OBJECT

    std::optional<QStringList> pick(const QString &sql, ModalAnswerer::Action action,
                                    bool multiple = false) {
        // Open reads its statement and selection mode from parametrosPesquisa, so both are set
        // before every call. The answerer exists before Open because Open blocks in the modal loop
        // until the answerer acts.
        dialog()->parametrosPesquisa.Sql = sql;
        dialog()->parametrosPesquisa.utilizaMultiplasSelecao = multiple;
        ModalAnswerer answer(std::move(action));
        std::optional<QStringList> result = dialog()->Open();
        // A failing answerer only warns, which leaves the slot's own checks to report the problem.
        // The result is returned either way.
        if (!answer.waitDone())
            qWarning() << answer.error();
        return result;
    }

private slots:

    void windowAndRows() {
        QCOMPARE(dialog()->objectName(), QString("F_PesquisaGlobalXEReport"));
        QCOMPARE(dialog()->windowTitle(), QString("Pesquisa "));
        QString defaults;
        QColor odd, even;
        QPoint centre, screenCentre;
        pick(Families, [&](QWidget *modal) {
            // This is read inside the callback, while the dialog is up, so it is the state a user
            // meets.
            defaults =
                dialog()->ComboBox1->currentText() + '|' + dialog()->ComboBox2->currentText();
            plat::GridTableView *grid = dialog()->DBGrid1;
            // The current row moves to row 3, so rows 0 and 1, whose styles are read next, are not
            // the current one.
            grid->setCurrentIndex(grid->model()->index(3, 1));
            plat::CellStyle style0, style1;
            grid->OnCellStyle({grid, 0, grid->columnAt(1)}, style0);
            grid->OnCellStyle({grid, 1, grid->columnAt(1)}, style1);
            even = style0.background;
            odd = style1.background;
            centre = modal->geometry().center();
            screenCentre = modal->screen()->availableGeometry().center();
            QCOMPARE(modal->size(), QSize(584, 419));
            modal->close();
        });
        // The second column searched with "Contendo".
        QCOMPARE(defaults, QString("Descrição|Contendo"));
        // Odd row 1 is painted grey. Even row 0 has no background of its own, shown as an invalid
        // colour.
        QCOMPARE(odd, QColor(215, 215, 215));
        QVERIFY(!even.isValid());
        // Centred, to the pixel of rounding.
        QVERIFY((centre - screenCentre).manhattanLength() <= 4);
    }

    void singleSelectionReturnsTheRowsTexts() {
        const auto chosen = pick(Families, [](QWidget *modal) {
            dialog()->DBGrid1->setCurrentIndex(dialog()->DBGrid1->model()->index(1, 1));
            pressOk(modal);
        });
        QVERIFY(chosen);
        // Grid row 1 is family 2. A single pick returns that row's column texts in column order.
        QCOMPARE(*chosen, QStringList({"2", "MANUTENÇÃO"}));
    }

    void everyPickStartsFromAnEmptyText() {
        // The previous pick looked for a word that fits one family only.
        pick(Families, [](QWidget *modal) {
            searchFor(modal, "LIMPEZA");
            modal->close();
        });
        int rows = -1;
        QString text = "x";
        // The first pick left a search that narrowed the list to one row. Reopened, the dialog
        // must show all four families and an empty word field.
        pick(Families, [&](QWidget *modal) {
            rows = dialog()->Query->recordCount();
            text = dialog()->Word_Search->text();
            modal->close();
        });
        QCOMPARE(text, QString());
        QCOMPARE(rows, 4);
    }

    // Even when the search leaves a single row, the dialog stays open until the user takes that
    // row.
    void aSingleHitIsShownNotChosen() {
        bool stillOpen = false;
        int current = -1;
        const auto chosen = pick(Families, [&](QWidget *modal) {
            searchFor(modal, "segurança");
            stillOpen = modal->isVisible();
            current = dialog()->Query->recordCount();
            // The user sees the row and takes it with Enter in the grid.
            QTest::keyClick(dialog()->DBGrid1, Qt::Key_Return);
        });
        QVERIFY(stillOpen);
        QCOMPARE(current, 1);
        QVERIFY(chosen);
        QCOMPARE(*chosen, QStringList({"4", "SEGURANÇA DO TRABALHO"}));
    }

    void aQuoteIsMatchedLiterally() {
        // The doubled quote stores a single apostrophe. The row is deleted before the comparison
        // runs, so even a failing check leaves the four families for later cases.
        lib->exec("INSERT INTO dorva_mat.familia VALUES (9, 'D''ÁGUA')");
        int rows = -1;
        pick(Families, [&](QWidget *modal) {
            // The typed apostrophe is matched as a character of the name and finds the one
            // inserted row.
            searchFor(modal, "D'ÁG");
            rows = dialog()->Query->recordCount();
            modal->close();
        });
        lib->exec("DELETE FROM dorva_mat.familia WHERE codigo_familia = 9");
        QCOMPARE(rows, 1);
    }

    void multiSelectionReturnsEveryColumnOfEachTickedRow() {
        const QString sql =
            QStringLiteral("select 0 sel, f.codigo_familia, f.nome from dorva_mat.familia f "
                           "order by f.codigo_familia");
        const auto chosen = pick(
            sql,
            [](QWidget *modal) {
                plat::Query *q = dialog()->Query;
                // Record numbers 1 and 3 are families 1 and 3. Each is ticked by editing its sel
                // column and posting the change.
                for (int row : {1, 3}) {
                    q->setRecNo(row);
                    q->edit();
                    q->fieldByName("sel").setValue(1);
                    q->post();
                }
                pressOk(modal);
            },
            true);
        QVERIFY(chosen);
        // Each ticked row gives all three of its columns one after another, sel included. That is
        // 1, 1, name, then 1, 3, name: six texts in all.
        QCOMPARE(*chosen,
                 QStringList({"1", "1", "MATERIAL DE ESCRITÓRIO", "1", "3", "LIMPEZA E HIGIENE"}));
    }

    void cancelAndClosingReturnNone_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel") << "B_Cancela";
        QTest::newRow("escape") << "Esc";
        QTest::newRow("closing") << "close";
    }
    void cancelAndClosingReturnNone() {
        QFETCH(QString, how);
        // The data row picks how the dialog is left: Escape on the dialog, closing the window, or
        // a click on the button named B_Cancela.
        const auto chosen = pick(Families, [&](QWidget *modal) {
            if (how == "Esc")
                QTest::keyClick(modal, Qt::Key_Escape);
            else if (how == "close")
                modal->close();
            else
                modal->findChild<plat::ToolButton *>(how)->click();
        });
        QVERIFY(!chosen);
        // Whatever the way of leaving, the dialog's query ends up closed.
        QVERIFY(!dialog()->Query->isActive());
        // The parameters are reset for the next caller.
        QVERIFY(dialog()->parametrosPesquisa.Sql.isEmpty());
    }

    void aFailingStatementIsShown() {
        dialog()->parametrosPesquisa.Sql = "select nada from dorva_mat.nenhuma";
        // The failing statement's error appears in a message box, which is answered with OK. Open
        // then returns no value, and the message names the missing table.
        ModalAnswerer answer("OK");
        const auto chosen = dialog()->Open();
        QVERIFY(answer.waitDone());
        QVERIFY(!chosen);
        QVERIFY2(answer.text().contains("dorva_mat.nenhuma"), qPrintable(answer.text()));
    }
};

QTEST_MAIN(tst_C_PesquisaGlobalXEReport)
#include "tst_C_PesquisaGlobalXEReport.moc"
