// The multi-select look-up: ticks, the single-hit accept, the active-state
// panel and errors that reach the error window.
#include "C_PesquisaGlobal5Report.h"
#include "LibrarySuite.h"
#include "ModalAnswerer.h"
#include "SearchTestTable.h"
#include "TestDb.h"
#include "app/Application.h"
#include "data/Query.h"
#include "grids/GridTableView.h"
#include "windows/Button.h"
#include "windows/Panel.h"
#include "windows/ToolButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

namespace {
// In Multi, column sel holds the tick for each row. Active has an ativo column, which turns on the
// active-state panel.
const QString Multi =
    QStringLiteral("select 0 sel, codigo, nome from dorva.tst_rel order by codigo");
const QString Active =
    QStringLiteral("select codigo, nome, ativo from dorva.tst_rel order by codigo");

// Moves to a record by its 1-based number, sets sel to 1 or 0 and posts the change, as a tick in
// the grid would.
void tick(plat::Query *query, int row, bool on) {
    query->setRecNo(row);
    query->edit();
    query->fieldByName("sel").setValue(on ? 1 : 0);
    query->post();
}
} // namespace

class tst_PesquisaGlobal5Report : public LibrarySuite {
    Q_OBJECT
    QStringList errors;
    TF_PesquisaGlobal5Report *dialog() { return F_PesquisaGlobal5Report; }

private slots:
    void initTestCase() {
        LibrarySuite::initTestCase();
        createSearchTable(*m_lib, "tst_rel",
                          "codigo numeric(5), nome varchar(40), ativo numeric(1)",
                          "(1, 'Alfa', 1), (2, 'Beta', 0), (3, 'Gama', 1), (4, 'Delta', 1)");
        plat::Application::instance().setExceptionHandler(
            [this](QObject *, const std::exception &e) { errors << plat::messageOf(e); });
    }
    // The search text stays from one use to the next (see singleHitReturnsTheWholeRow), so it is
    // cleared before each test.
    void init() {
        errors.clear();
        dialog()->Word_Search->clear();
    }

    void multiSelection_data();
    void multiSelection();
    void singleHitReturnsTheWholeRow();
    void activePanel();
    void activePanelOnlyForAnActiveColumn();
    void errorsReachTheErrorWindow();
    void focusedRowColours();
    void identicalComparesNumbers();
};

// Each row gives how the ticks are set, whether Open must return a value, and the codes ticked.
void tst_PesquisaGlobal5Report::multiSelection_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("three ticked") << "ticks" << true << QStringList{"1", "3", "4"};
    QTest::newRow("none ticked") << "none" << true << QStringList{};
    QTest::newRow("inverted") << "invert" << true << QStringList{"2"};
    QTest::newRow("cancel") << "cancel" << false << QStringList{};
}

void tst_PesquisaGlobal5Report::multiSelection() {
    QFETCH(QString, how);
    QFETCH(bool, chosen);
    QFETCH(QStringList, values);
    auto *d = dialog();
    d->parametrosPesquisa.Sql = Multi;
    d->parametrosPesquisa.utilizaMultiplasSelecao = true;
    QStringList fields;
    QList<int> listed;
    ModalAnswerer answer([&](QWidget *) {
        for (int i = 0; i < d->ComboBox1->count(); ++i)
            fields << d->ComboBox1->itemText(i);
        listed = codes(d->Query);
        if (how == "ticks") {
            // Ticks every row, then unticks record 2, leaving 1, 3 and 4.
            d->btnSelecionarTodos->click();
            tick(d->Query, 2, false);
        } else if (how == "invert") {
            // Clears every tick, ticks 1, 3 and 4, then inverts, which leaves only 2.
            d->btnDesmarcarTodos->click();
            tick(d->Query, 1, true);
            tick(d->Query, 3, true);
            tick(d->Query, 4, true);
            d->btnInverterSelecao->click();
        }
        // OK with nothing ticked still returns a value, an empty list. Only Cancel returns no
        // value.
        if (how == "cancel")
            d->B_Cancela->click();
        else
            d->B_OK->click();
    });
    const std::optional<QStringList> result = d->Open();
    QVERIFY(answer.waitDone());
    // The sel column is not offered as a search field.
    QCOMPARE(fields, (QStringList{"codigo", "nome"}));
    QCOMPARE(listed, (QList<int>{1, 2, 3, 4}));
    QCOMPARE(result.has_value(), chosen);
    if (chosen)
        QCOMPARE(*result, values);
    QVERIFY(!d->Query->isActive());
    // Reset after every use.
    QVERIFY(d->parametrosPesquisa.Sql.isEmpty());
    QVERIFY(!d->parametrosPesquisa.utilizaMultiplasSelecao);
    QVERIFY(errors.isEmpty());
}

void tst_PesquisaGlobal5Report::singleHitReturnsTheWholeRow() {
    auto *d = dialog();
    d->parametrosPesquisa.Sql = Multi;
    d->parametrosPesquisa.utilizaMultiplasSelecao = true;
    // The text of the previous use stays and is searched on show.
    d->Word_Search->setText("bet");
    // The text "bet" matches only 'Beta'. That single hit is returned without the dialog waiting
    // for the user, so no modal window comes within 1500 ms and waitDone is false.
    ModalAnswerer none([](QWidget *) {}, 1500);
    const std::optional<QStringList> result = d->Open();
    QVERIFY(!none.waitDone());
    none.takeError();
    QVERIFY(result.has_value());
    // The single hit returns every column of the row, the sel value "0" included.
    QCOMPARE(*result, (QStringList{"0", "2", "Beta"}));
}

// With an ativo column, the panel shows and only active rows are listed at first. Each box toggle
// searches again, and clearing both boxes is refused with a message.
void tst_PesquisaGlobal5Report::activePanel() {
    auto *d = dialog();
    d->parametrosPesquisa.Sql = Active;
    QList<int> first, inactive, both;
    QString information;
    bool panel = false;
    QStringList fields;
    ModalAnswerer answer([&](QWidget *) {
        panel = !d->pnlAtivo->isHidden();
        for (int i = 0; i < d->ComboBox1->count(); ++i)
            fields << d->ComboBox1->itemText(i);
        first = codes(d->Query);
        // Adding the inactive rows lists all four. Then dropping the active ones leaves only row
        // 2, the one with ativo 0.
        QTest::mouseClick(d->chkInativos, Qt::LeftButton);
        both = codes(d->Query);
        QTest::mouseClick(d->chkAtivos, Qt::LeftButton);
        inactive = codes(d->Query);
        {
            // Neither ticked: asks for one and does not search.
            ModalAnswerer box("OK");
            QTest::mouseClick(d->chkInativos, Qt::LeftButton);
            QVERIFY(box.waitDone());
            information = box.text();
            QCOMPARE(codes(d->Query), QList<int>{2});
        }
        d->B_Cancela->click();
    });
    QVERIFY(!d->Open().has_value());
    QVERIFY(answer.waitDone());
    QVERIFY(panel);
    QCOMPARE(fields, (QStringList{"codigo", "nome"}));
    QCOMPARE(first, (QList<int>{1, 3, 4}));
    QCOMPARE(information, "Informe uma das situações, \"Ativo\" ou \"Inativo\" !");
    QCOMPARE(inactive, QList<int>{2});
    QCOMPARE(both, (QList<int>{1, 2, 3, 4}));
    QVERIFY(errors.isEmpty());
}

// The panel depends on a column named ativo: 'nome_inativo' holds the same letters but does not
// turn it on.
void tst_PesquisaGlobal5Report::activePanelOnlyForAnActiveColumn() {
    auto *d = dialog();
    d->parametrosPesquisa.Sql =
        "select codigo, nome as nome_inativo from dorva.tst_rel where ativo = 1 order by codigo";
    bool panel = true;
    QList<int> listed;
    ModalAnswerer answer([&](QWidget *) {
        panel = !d->pnlAtivo->isHidden();
        listed = codes(d->Query);
        d->B_Cancela->click();
    });
    QVERIFY(!d->Open().has_value());
    QVERIFY(answer.waitDone());
    QVERIFY(!panel);
    QCOMPARE(listed, (QList<int>{1, 3, 4}));
    QVERIFY(errors.isEmpty());
}

// The first Open fails on a missing table and resets the parameters. The second then runs an empty
// statement, which fails as well, giving two messages in all.
void tst_PesquisaGlobal5Report::errorsReachTheErrorWindow() {
    auto *d = dialog();
    d->parametrosPesquisa.Sql = "select codigo from dorva.nao_existe";
    QVERIFY(!d->Open().has_value());
    QCOMPARE(errors.size(), 1);
    // The parameters were reset: the next Open runs an empty statement.
    QVERIFY(!d->Open().has_value());
    QCOMPARE(errors.size(), 2);
    QVERIFY(!d->Query->isActive());
}

// The focused row is white on dark blue, RGB(10, 36, 106), whether the grid
// has the focus or not; the other rows are not.
void tst_PesquisaGlobal5Report::focusedRowColours() {
    auto *d = dialog();
    d->parametrosPesquisa.Sql = Multi;
    d->parametrosPesquisa.utilizaMultiplasSelecao = true;
    QList<QColor> focusedRow, otherRow;
    ModalAnswerer answer([&](QWidget *) {
        plat::GridTableView *grid = d->DBGrid1;
        // Record 2 is model row 1, because record numbers start at 1 and model rows at 0.
        d->Query->setRecNo(2);
        // Takes the pixels twice, with the grid unfocused and then focused, so the colour is
        // checked in both states.
        for (bool gridFocused : {false, true}) {
            if (gridFocused)
                grid->setFocus();
            QApplication::processEvents();
            const QImage image = grid->viewport()->grab().toImage();
            const int column = grid->indexOf(grid->columnByField("nome"));
            const QRect focused = grid->visualRect(grid->model()->index(1, column));
            const QRect other = grid->visualRect(grid->model()->index(2, column));
            // Right of the text, inside the cell.
            focusedRow << image.pixelColor(focused.right() - 3, focused.center().y());
            otherRow << image.pixelColor(other.right() - 3, other.center().y());
        }
        d->B_Cancela->click();
    });
    QVERIFY(!d->Open().has_value());
    QVERIFY(answer.waitDone());
    const QColor darkBlue(10, 36, 106);
    QCOMPARE(focusedRow, (QList<QColor>{darkBlue, darkBlue}));
    for (const QColor &color : otherRow)
        QVERIFY2(color != darkBlue, qPrintable(color.name()));
}

void tst_PesquisaGlobal5Report::identicalComparesNumbers() {
    // Adds code 10 so that number order and text order differ: as text "10" comes before "3".
    testdb::exec(m_lib->admin(), "insert into dorva.tst_rel values (10, 'Dez', 1)");
    auto *d = dialog();
    d->parametrosPesquisa.Sql = Multi;
    d->parametrosPesquisa.utilizaMultiplasSelecao = true;
    QList<int> listed;
    ModalAnswerer answer([&](QWidget *) {
        d->ComboBox1->setCurrentIndex(d->ComboBox1->findText("codigo"));
        d->ComboBox2->setCurrentIndex(d->ComboBox2->findText(">="));
        d->RadioIdentico->setChecked(true);
        // "3,0" uses a decimal comma and is read as the number 3.
        d->Word_Search->setText("3,0");
        plat::guarded(d, [&] { d->B_LocalizaClick(d); });
        listed = codes(d->Query);
        d->B_Cancela->click();
    });
    d->Open();
    QVERIFY(answer.waitDone());
    // Deletes the added row before any comparison, so a failure here does not leave it in the
    // table for later tests.
    testdb::exec(m_lib->admin(), "delete from dorva.tst_rel where codigo = 10");
    QCOMPARE(errors, QStringList());
    // In number order: 10 is not below 3.
    QCOMPARE(listed, (QList<int>{3, 4, 10}));
}

QTEST_MAIN(tst_PesquisaGlobal5Report)
#include "tst_PesquisaGlobal5Report.moc"
