// The list windows over a test table: rights at each show, the buttons that
// follow the rows, title sorting, re-reading a row, the filters and the
// print button.
#include "C_EntryGrid2.h"
#include "C_EntryGrid5.h"
#include "C_FiltroGlobal.h"
#include "C_FiltroGlobal2.h"
#include "LibrarySuite.h"
#include "ModalAnswerer.h"
#include "RecordTable.h"
#include "TitleClick.h"
#include "TitleSort.h"
#include "U_Datamodule_Library.h"
#include "U_Listagem5.h"
#include "app/Application.h"
#include "data/FieldDef.h"
#include "data/SqlText.h"
#include "grids/DBGrid.h"
#include "grids/GridColumn.h"
#include "lang/LangDispatcher.h"
#include "reports/ReportElement.h"
#include "windows/Button.h"
#include "windows/MenuItem.h"
#include "windows/ToolButton.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The second-generation list window brings its own RecordList; the grid reads its query and
// FormCreate makes it the window's main table.
class List2 : public TF_EntryGrid2 {
public:
    explicit List2(QWidget *parent) : TF_EntryGrid2(parent) {
        setWindowTitle("Registros");
        grid = new plat::DBGrid(clientArea(), "DBGrid1");
        grid->setDataSet(&records.query);
        grid->createColumn("C_ID", "id", "Código");
        grid->createColumn("C_NOME", "nome", "Nome");
        (new QVBoxLayout(clientArea()))->addWidget(grid);
    }
    void FormCreate(QObject *sender) override {
        TF_EntryGrid2::FormCreate(sender);
        // The main table is pointed at the record list after the base FormCreate has run.
        MainTable = &records.query;
    }
    RecordList records;
    plat::DBGrid *grid;
};

// The fifth-generation list keeps the base window's own main table and only copies the SQL lines
// of a temporary RecordList, so that table has no update object and no key filling.
class List5 : public TF_EntryGrid5 {
public:
    explicit List5(QWidget *parent) : TF_EntryGrid5(parent) {
        setWindowTitle("Registros");
        MainTable->sql() = RecordList().query.sql();
        view = new plat::GridTableView(clientArea(), "cxGrid1DBTableView1");
        view->setDataSet(MainTable);
        view->createColumn("C_ID", "id", "Código");
        view->createColumn("C_NOME", "nome", "Nome");
        (new QVBoxLayout(clientArea()))->addWidget(view);
    }
    plat::GridTableView *view;
};

QStringList column(plat::Query &q, const QString &field) {
    QStringList values;
    // Reads the field from the first row to the end and moves back to the first row, so the
    // current row is the first after each call.
    for (q.first(); !q.eof(); q.next())
        values << q.fieldByName(field).asString();
    q.first();
    return values;
}

} // namespace

class tst_C_EntryGrid : public LibrarySuite {
    Q_OBJECT

private slots:
    void initTestCase() {
        LibrarySuite::initTestCase();
        createRecordTable(*m_lib);
    }
    void init() {
        resetRecordTable(*m_lib);
        setRights(*m_lib, false, false, false);
    }

    void auditLogSwitchedOnAtCreation();
    void languages_data();
    void languages();
    void rightsReadAtEachShow_data();
    void rightsReadAtEachShow();
    void buttonsFollowRowsAndRights_data();
    void buttonsFollowRowsAndRights();
    void titleClicksToggleAndWrapOnce();
    void sortTexts_data();
    void sortTexts();
    void titleClickOnTheWindow_data();
    void titleClickOnTheWindow();
    void atualizaValueFields();
    void filterDialogHandOff();
    void criteriaKeptWhileOpen();
    void printButton();
};

void tst_C_EntryGrid::auditLogSwitchedOnAtCreation() {
    ResetLogAuditoria();
    // The audit log starts off after the reset and is on as soon as a fifth-generation list
    // exists.
    QVERIFY(!auditLogEnabled());
    auto list = plat::makeForm<List5>(nullptr);
    QVERIFY(auditLogEnabled());
}

void tst_C_EntryGrid::languages_data() {
    QTest::addColumn<int>("language");
    // B_Altera and Altera1, B_Sair and Sair1, B_Exclui's hint, B_Sair's hint.
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("pt") << 1
                        << QStringList{"&Altera", "&Sair", "Exclui o registro corrente",
                                       "Fechar a janela"};
    QTest::newRow("es") << 2
                        << QStringList{"&Edita", "&Salir", "Borra el registro actual",
                                       "Cerrar la ventana"};
    QTest::newRow("en") << 3
                        << QStringList{"&Edit", "E&xit", "Deletes the current record",
                                       "Close the window"};
}

void tst_C_EntryGrid::languages() {
    QFETCH(int, language);
    QFETCH(QStringList, texts);
    auto list = plat::makeForm<List5>(nullptr);
    // Round 1 switches the language on a list that is already open; round 2 makes a new list after
    // the switch.
    for (int opened : {1, 2}) {
        // Switched while open, and opened in the language.
        DataModule_Library->siLangDispatcher_Main->setActiveLanguage(language);
        if (opened == 2)
            list = plat::makeForm<List5>(nullptr);
        QCOMPARE(list->B_Altera->caption(), texts[0]);
        QCOMPARE(list->Altera1->caption(), texts[0]);
        QCOMPARE(list->B_Sair->caption(), texts[1]);
        QCOMPARE(list->Sair1->caption(), texts[1]);
        QCOMPARE(list->B_Exclui->hint(), texts[2]);
        QCOMPARE(list->B_Sair->hint(), texts[3]);
        // Back to language 1 after each round, so round 2's switch is a real change and the later
        // tests see the Portuguese texts.
        DataModule_Library->siLangDispatcher_Main->setActiveLanguage(1);
    }
}

void tst_C_EntryGrid::rightsReadAtEachShow_data() {
    QTest::addColumn<bool>("noInsert");
    QTest::addColumn<bool>("noUpdate");
    QTest::addColumn<bool>("noDelete");
    QTest::newRow("all rights") << false << false << false;
    QTest::newRow("no insert") << true << false << false;
    QTest::newRow("no update") << false << true << false;
    QTest::newRow("no delete") << false << false << true;
}

void tst_C_EntryGrid::rightsReadAtEachShow() {
    QFETCH(bool, noInsert);
    QFETCH(bool, noUpdate);
    QFETCH(bool, noDelete);
    auto list = plat::makeForm<List2>(nullptr);
    // The first show reads full rights; the rights change while hidden, and the second show must
    // read the new ones.
    list->show();
    list->hide();
    setRights(*m_lib, noInsert, noUpdate, noDelete);
    list->show();
    QCOMPARE(list->B_Novo->isEnabled(), !noInsert);
    QCOMPARE(list->Novo1->isEnabled(), !noInsert);
    QCOMPARE(list->B_Exclui->isEnabled(), !noDelete);
    QCOMPARE(list->Exclui1->isEnabled(), !noDelete);
    QVERIFY(list->B_Altera->isEnabled());
    // Without the update right, the change button stays on but becomes a view button.
    QCOMPARE(list->B_Altera->caption(), noUpdate ? "&Visualiza" : "&Altera");
    QVERIFY(!list->B_Print->isEnabled());
    QCOMPARE(list->records.query.recordCount(), 3);
    // With no filter, the main statement is the query's own text.
    QCOMPARE(list->GetSQLPrincipal(), list->records.query.sqlText());
}

void tst_C_EntryGrid::buttonsFollowRowsAndRights_data() {
    QTest::addColumn<bool>("noDelete");
    QTest::addColumn<bool>("rows");
    QTest::newRow("right, rows") << false << true;
    QTest::newRow("right, none") << false << false;
    QTest::newRow("no right, rows") << true << true;
    QTest::newRow("no right, none") << true << false;
}

void tst_C_EntryGrid::buttonsFollowRowsAndRights() {
    QFETCH(bool, noDelete);
    QFETCH(bool, rows);
    if (!rows) {
        // The referring rows go first, as the foreign key requires.
        testdb::exec(m_lib->admin(), "DELETE FROM dorva.teste_referencia");
        testdb::exec(m_lib->admin(), "DELETE FROM dorva.teste_registro");
    }
    setRights(*m_lib, false, true, noDelete);
    auto list = plat::makeForm<List5>(nullptr);
    list->show();
    QCOMPARE(list->B_Exclui->isEnabled(), rows && !noDelete);
    QCOMPARE(list->Exclui1->isEnabled(), rows && !noDelete);
    QCOMPARE(list->B_Altera->isEnabled(), rows);
    // In the fifth generation, the change button keeps its caption when the update right is
    // missing.
    QCOMPARE(list->B_Altera->caption(), "&Altera"); // the update right changes nothing here
    QCOMPARE(list->Imprime1->isEnabled(), rows);
    QVERIFY(list->B_Novo->isEnabled());
    QVERIFY(list->B_Pesquisa_Principal->isHidden());
    if (rows) {
        // The buttons follow each delete.
        while (!list->MainTable->isEmpty())
            list->MainTable->remove();
        QVERIFY(!list->B_Altera->isEnabled());
        QVERIFY(!list->B_Exclui->isEnabled());
    }
}

void tst_C_EntryGrid::titleClicksToggleAndWrapOnce() {
    auto list = plat::makeForm<List2>(nullptr);
    list->show();
    plat::Query &q = list->records.query;
    plat::GridColumn *nome = list->grid->columnByField("nome");
    const QStringList expected = {"ASC /* ORDER ASC */", "DESC /* ORDER DESC */",
                                  "ASC /* ORDER ASC */"};
    for (const QString &order : expected) {
        list->OnCliqueTitulo(nome);
        // Each click replaces the old ORDER BY instead of adding one, so the marker and the ORDER
        // BY line each appear once.
        QCOMPARE(q.sql().count(plat::sqltext::orderByMarker), 1);
        QCOMPARE(std::count_if(q.sql().begin(), q.sql().end(),
                               [](const QString &line) { return line.startsWith("ORDER BY"); }),
                 1);
        QCOMPARE(q.sql().last(), "ORDER BY \"nome\" " + order);
    }
    QCOMPARE(column(q, "nome"), (QStringList{"ANA", "BRUNO", "CARLA"}));
    list->OnCliqueTitulo(nome);
    QCOMPARE(column(q, "nome"), (QStringList{"CARLA", "BRUNO", "ANA"}));
    QCOMPARE(list->ULTIMO_ORDER_BY_Filtro, "\"nome\"");
    // Another column starts ascending again.
    list->OnCliqueTitulo(list->grid->columnByField("id"));
    QCOMPARE(q.sql().last(), "ORDER BY \"id\" ASC /* ORDER ASC */");

    // A statement without the marker is wrapped once, with an alias.
    q.close();
    // This statement has no markers, so the first sort wraps it as a sub-select aliased X.
    q.sql() = {"SELECT id, nome FROM dorva.teste_registro WHERE id < 3"};
    q.open();
    list->OnCliqueTitulo(nome);
    list->OnCliqueTitulo(nome);
    // After two title clicks and one direct column sort the statement is still wrapped only once;
    // the direct sort gives an ORDER BY without direction.
    OrdenaPorColuna(list->grid, list->grid->columnByField("id"));
    QCOMPARE(q.sql(), (QStringList{"SELECT * FROM (SELECT id, nome FROM dorva.teste_registro "
                                   "WHERE id < 3) X",
                                   plat::sqltext::orderByMarker, "ORDER BY \"id\""}));
    QCOMPARE(column(q, "id"), (QStringList{"1", "2"}));
    QCOMPARE(list->ULTIMO_ORDER_BY_Filtro, "\"id\"");
}

void tst_C_EntryGrid::sortTexts_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("listRule");
    QTest::addColumn<QStringList>("expected");
    const QString w = plat::sqltext::whereMarker, o = plat::sqltext::orderByMarker;
    // quoteIdentifier doubles the inner quote: a"b becomes "a""b".
    const QString by = "ORDER BY \"a\"\"b\"";
    // The list rule keeps everything up to the last ORDER BY marker, the "x" between the two
    // included, and replaces what follows.
    QTest::newRow("list: two markers, cut at the second")
        << QStringList{"SELECT 1", w, o, "x", o, "ORDER BY 2"} << true
        << QStringList{"SELECT 1", w, o, "x", o, by};
    QTest::newRow("list: no where marker gets one")
        << QStringList{"SELECT 1", o, "ORDER BY 2"} << true << QStringList{"SELECT 1", w, o, by};
    QTest::newRow("list: no markers")
        << QStringList{"SELECT 1"} << true << QStringList{"SELECT 1", w, o, by};
    QTest::newRow("editor: marker found, no where added")
        << QStringList{"SELECT 1", o, "ORDER BY 2"} << false << QStringList{"SELECT 1", o, by};
    // The editor rule adds a WHERE marker whenever no ORDER BY marker is found, even if a WHERE
    // marker is already there, so the result holds two.
    QTest::newRow("editor: no marker, where added")
        << QStringList{"SELECT 1", w} << false << QStringList{"SELECT 1", w, w, o, by};
}

void tst_C_EntryGrid::sortTexts() {
    QFETCH(QStringList, lines);
    QFETCH(bool, listRule);
    QFETCH(QStringList, expected);
    using TitleSort::WhereLine;
    QCOMPARE(TitleSort::cutAtLastMarker(lines, "ORDER BY " + plat::sqltext::quoteIdentifier("a\"b"),
                                        listRule ? WhereLine::WhenTextHasNone
                                                 : WhereLine::WhenNoOrderByMarker),
             expected);
}

void tst_C_EntryGrid::titleClickOnTheWindow_data() {
    QTest::addColumn<QString>("sort");
    QTest::addColumn<QString>("statement");
    const QString marked = "SELECT id, nome, obs FROM dorva.teste_registro\n/* Clausula WHERE */\n"
                           "/* Clausula ORDER BY */\nORDER BY id";
    const QString comment = "SELECT id, nome, obs FROM dorva.teste_registro -- every record";
    // Each of the three title handlers is tried on a marked statement and on one that ends in a --
    // comment.
    for (const char *sort : {"OnCliqueTitulo", "CliqueTitulo", "CliqueTituloCxGrid"}) {
        QTest::newRow(qPrintable(QString(sort) + ", marked")) << sort << marked;
        QTest::newRow(qPrintable(QString(sort) + ", ending in a -- comment")) << sort << comment;
    }
}

void tst_C_EntryGrid::titleClickOnTheWindow() {
    QFETCH(QString, sort);
    QFETCH(QString, statement);
    // The grids spell the fields as the product does; the server's result
    // columns are lower case.
    plat::FormPtr<List2> list2;
    plat::FormPtr<List5> list5;
    plat::GridTableView *view = nullptr;
    plat::Query *q = nullptr;
    if (sort == "OnCliqueTitulo") {
        list2 = plat::makeForm<List2>(nullptr);
        list2->records.query.setSql(statement);
        view = list2->grid;
        q = &list2->records.query;
        connect(view, &plat::GridTableView::titleClicked, list2.get(), [&](plat::GridColumn *c) {
            plat::guarded(view, [&] { list2->OnCliqueTitulo(c); });
        });
    } else {
        list5 = plat::makeForm<List5>(nullptr);
        list5->MainTable->setSql(statement);
        view = list5->view;
        q = list5->MainTable;
        connect(view, &plat::GridTableView::titleClicked, list5.get(), [&](plat::GridColumn *c) {
            plat::guarded(view, [&] {
                if (sort == "CliqueTitulo")
                    list5->CliqueTitulo(c);
                else
                    list5->CliqueTituloCxGrid(view, c);
            });
        });
    }
    // Renaming the columns to upper case makes the handlers match the lower-case result columns.
    view->columnByField("id")->setFieldName("ID");
    view->columnByField("nome")->setFieldName("NOME");
    view->window()->show();
    QCOMPARE(clickTitle(view, "NOME"), QString());
    QCOMPARE(column(*q, "nome"), (QStringList{"ANA", "BRUNO", "CARLA"}));
    // CliqueTitulo always sorts ascending; the other two toggle on a second click.
    const bool toggles = sort != "CliqueTitulo";
    QCOMPARE(clickTitle(view, "NOME"), QString());
    QCOMPARE(column(*q, "nome"), toggles ? (QStringList{"CARLA", "BRUNO", "ANA"})
                                         : (QStringList{"ANA", "BRUNO", "CARLA"}));
    QCOMPARE(clickTitle(view, "ID"), QString());
    QCOMPARE(column(*q, "id"), (QStringList{"1", "2", "3"}));
    // Only the second-generation window is tried with the free filter.
    if (!list2)
        return;
    // After a free filter, which wraps the statement, titles still sort.
    list2->AplicaFiltro("\"id\" <> 2");
    QCOMPARE(column(*q, "id"), (QStringList{"1", "3"}));
    QCOMPARE(clickTitle(view, "NOME"), QString());
    QCOMPARE(clickTitle(view, "NOME"), QString());
    QCOMPARE(column(*q, "nome"), (QStringList{"CARLA", "ANA"}));
    QCOMPARE(list2->ULTIMO_ORDER_BY_Filtro, "\"nome\"");
}

void tst_C_EntryGrid::atualizaValueFields() {
    auto list = plat::makeForm<List2>(nullptr);
    list->show();
    plat::Query &q = list->records.query;
    // Row 2 is BRUNO; its name is changed behind the window's back.
    q.setRecNo(2);
    testdb::exec(m_lib->admin(), "UPDATE dorva.teste_registro SET nome = 'BRUNA' WHERE id = 2");
    // Reading the row again by its key takes in the new name in place, keeps the position, stays
    // in browse with nothing pending and leaves the update statements as they were.
    list->AtualizaValueFields("id");
    QCOMPARE(q.fieldByName("nome").asString(), "BRUNA");
    QCOMPARE(q.recNo(), 2);
    QCOMPARE(q.state(), plat::Query::State::Browse);
    QVERIFY(!q.updatesPending());
    QCOMPARE(list->records.update.modifySQL().first(),
             "UPDATE dorva.teste_registro SET nome = :nome, obs = :obs");

    // Deleted by someone else: the row stays as it was.
    testdb::exec(m_lib->admin(), "DELETE FROM dorva.teste_registro WHERE id = 2");
    // Once the row has been deleted elsewhere, the reread finds nothing and the row keeps its last
    // values.
    list->AtualizaValueFields("id");
    QCOMPARE(q.fieldByName("nome").asString(), "BRUNA");
    QCOMPARE(q.recordCount(), 3);
}

void tst_C_EntryGrid::filterDialogHandOff() {
    auto list = plat::makeForm<List2>(nullptr);
    list->show();
    plat::Query &q = list->records.query;
    const QString initial = q.sqlText();

    // Cancel: nothing changes.
    ModalAnswerer cancel([](QWidget *modal) {
        modal->findChild<QPlainTextEdit *>("MemoWhere")->setPlainText("\"id\" = 1");
        modal->findChild<plat::Button *>("B_Cancela")->click();
    });
    list->B_Filtro->click();
    QVERIFY(cancel.waitDone());
    QCOMPARE(q.sqlText(), initial);
    QCOMPARE(list->ULTIMO_CRITERIO_Filtro, QString());

    ModalAnswerer ok([](QWidget *modal) {
        // The dialog opens empty again, since the cancelled criterion was not kept.
        QCOMPARE(modal->findChild<QPlainTextEdit *>("MemoWhere")->toPlainText(), QString());
        modal->findChild<QPlainTextEdit *>("MemoWhere")->setPlainText("\"id\" >= 2");
        modal->findChild<plat::Button *>("B_OK")->click();
    });
    list->B_Filtro->click();
    QVERIFY(ok.waitDone());
    QCOMPARE(list->GetCriterioFiltro(), "\"id\" >= 2");
    QCOMPARE(column(q, "id"), (QStringList{"2", "3"}));
    // The global dialog pointer is cleared once the dialog has closed.
    QVERIFY(F_FiltroGlobal == nullptr);

    // The remembered criterion again, silently, with an extra condition.
    list->AplicaFiltro("\"nome\" <> 'CARLA'");
    QCOMPARE(column(q, "id"), QStringList{"2"});
    QCOMPARE(list->ULTIMA_CONDICAO_EXTRA, "\"nome\" <> 'CARLA'");
    QCOMPARE(list->GetSQLPrincipal(), initial);
}

void tst_C_EntryGrid::criteriaKeptWhileOpen() {
    auto list = plat::makeForm<List5>(nullptr);
    list->show();
    ModalAnswerer answer([](QWidget *modal) {
        // The fifth-generation dialog keeps its criteria as rows of a query; one row asking for
        // nome equal to BRUNO is posted before OK.
        auto *dialog = static_cast<TF_FiltroGlobal2 *>(modal);
        plat::Query *q = dialog->Q_Criterio;
        q->append();
        q->fieldByName("CONECTOR").setAsString("E");
        q->fieldByName("CAMPO").setAsString("nome");
        q->fieldByName("OPERADOR").setAsString("IGUAL");
        q->fieldByName("VALOR1").setAsString("BRUNO");
        q->post();
        dialog->B_OK->click();
    });
    list->B_Filtro->click();
    QVERIFY(answer.waitDone());
    QCOMPARE(column(*list->MainTable, "id"), QStringList{"2"});
    // After OK the criteria rows are kept in the list's own query.
    QCOMPARE(list->Q_Criterio_Filtro2->recordCount(), 1);

    // The next filter starts with the kept row; cancelling keeps it.
    int rowsSeen = -1;
    // The next dialog opens with the kept row; the row added there is thrown away on cancel.
    ModalAnswerer again([&](QWidget *modal) {
        auto *dialog = static_cast<TF_FiltroGlobal2 *>(modal);
        rowsSeen = dialog->Q_Criterio->recordCount();
        dialog->Q_Criterio->append();
        dialog->Q_Criterio->post();
        dialog->findChild<plat::Button *>("B_Cancela")->click();
    });
    list->B_Filtro->click();
    QVERIFY(again.waitDone());
    QCOMPARE(rowsSeen, 1);
    QCOMPARE(list->Q_Criterio_Filtro2->recordCount(), 1);
    QCOMPARE(column(*list->Q_Criterio_Filtro2, "VALOR1"), QStringList{"BRUNO"});

    // Closing forgets them.
    list->close();
    // Closing the list closes the kept criteria.
    QVERIFY(!list->Q_Criterio_Filtro2->isActive());
}

void tst_C_EntryGrid::printButton() {
    auto list = plat::makeForm<List5>(nullptr);
    list->show();
    // No grid has been given to the print button yet, so clicking it opens no window.
    list->B_Print->click(); // no grid set: nothing
    QVERIFY(!QApplication::activeModalWidget());

    list->cxGridTV = list->view;
    QString title;
    ModalAnswerer answer([&](QWidget *modal) {
        title = F_Listagem5 ? F_Listagem5->QRLabel1->text : QString();
        modal->close();
    });
    list->B_Print->click();
    QVERIFY(answer.waitDone());
    // The listing's title is "Listagem " followed by the list window's title.
    QCOMPARE(title, "Listagem Registros");
    // The listing's global pointer is cleared once it has closed.
    QVERIFY(F_Listagem5 == nullptr);
}

QTEST_MAIN(tst_C_EntryGrid)
#include "tst_C_EntryGrid.moc"
