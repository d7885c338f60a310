// The purchase-process list on a loaded library: the status each process's
// orders give it, the status filter, the quotation count's colour, new and
// deleted processes, the web link, the row-dependent buttons and the
// company box, against the real test database.

#include "C_FiltroGlobal.h"
#include "LayoutCheck.h"
#include "LibrarySuite.h"
#include "LoopbackHttpServer.h"
#include "ModalAnswerer.h"
#include "RecordSaving.h"
#include "TestDb.h"
#include "TitleClick.h"
#include "U_CotacaoCompra.h"
#include "U_CotacaoCompraDetalhe.h"
#include "U_CotacaoCompraHistorico.h"
#include "U_Datamodule_Library.h"
#include "app/Application.h"
#include "data/Query.h"
#include "data/Trace.h"
#include "dbcontrols/DBDateEdit.h"
#include "dbcontrols/DBLookupComboBox.h"
#include "dbcontrols/DataSource.h"
#include "grids/Grid.h"
#include "grids/GridCell.h"
#include "grids/GridColumn.h"
#include "grids/GridFooter.h"
#include "grids/GridTableView.h"
#include "lang/LangDispatcher.h"
#include "windows/Button.h"
#include "windows/MenuItem.h"
#include "windows/ToolButton.h"
#include "windows/WindowPlaces.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Today for the library's server clock: periods and delivery dates count
// from it.
const QString Today = QStringLiteral("2026-03-15");

// The list with the order-sending hook counted instead of opened.
class ListaDeTeste : public TF_CotacaoCompra {
public:
    using TF_CotacaoCompra::TF_CotacaoCompra;
    // Counts calls to the order-sending hook; buttonsPerRow expects 1 when sending is enabled and
    // 0 when it is not.
    int envios = 0;

protected:
    // Counting instead of opening keeps the sending window out of the test while still showing
    // that the hook was reached.
    void openOrderSending() override { ++envios; }
};

// One process per fixture: its SITUACAO and its orders, each order as
// "baixa,aprovado,enviada,previsão,itens,entregas": baixa "B" or "-",
// aprovado "S", "N" or "-", previsão in days from today, items as
// quantity:received ("null" for none yet) joined by "/".
struct Fixture {
    // The process number. It is also the quotation's id and the base of its order numbers.
    int numero;
    const char *situacao; // nullptr for NULL
    // Orders are separated by ';'. For example, "-,S,1,-1,10:4,1" is one order that is not written
    // off, approved, sent and due yesterday, with one item of 10 of which 4 were received, and one
    // delivery.
    const char *ordens;
    const char *expected; // "" when never listed
};

// Cases that differ by little: 109 and 110 differ only in what was received, and 111, with nothing
// recorded as received and no delivery, still expects Integral. 114 and 115 both have a NULL
// SITUACAO, but only 115 is listed. 113 and 118 both have a written-off order beside a received
// one, yet expect different texts.
const Fixture Fixtures[] = {
    {101, "D", "", "Pendente"},
    {102, "D", "-,-,0,5,10:0,0", "Pendente"},
    {103, "E", "-,-,0,5,10:0,0", "Liberado Aprovação"},
    {104, "E", "-,N,0,5,10:0,0;-,-,0,5,10:0,0", "Liberado Aprovação"},
    {105, "E", "-,S,0,5,10:0,0", "Aprovado"},
    {106, "E", "-,N,0,5,10:0,0;-,N,0,5,10:0,0", "Reprovado"},
    {107, "E", "-,S,1,0,10:0,0", "Aguardando Recebimento"},
    {108, "E", "-,S,1,-1,10:0,0", "Recebimento em Atraso"},
    {109, "E", "-,S,1,-1,10:4,1", "Recebimento Parcial"},
    {110, "E", "-,S,1,-1,10:10/5:5,1", "Recebimento Integral"},
    {111, "E", "-,S,1,5,10:null,0", "Recebimento Integral"},
    {112, "E", "B,S,1,-1,10:0,0", "Baixadas"},
    {113, "E", "B,S,1,-1,10:10,1;-,S,1,-1,3:3,1", "Recebimento Integral"},
    {114, nullptr, "-,-,0,5,10:0,0", ""},
    {115, nullptr, "-,S,1,-1,10:4,0", "Recebimento em Atraso"},
    // Several items against several deliveries of one order.
    {116, "E", "-,S,1,-1,10:4/10:0,2", "Recebimento Parcial"},
    {117, "E", "-,S,1,-1,10:10/10:10,2", "Recebimento Integral"},
    // A written-off order decides before a received one.
    {118, "E", "B,S,1,-1,10:0,0;-,S,1,5,10:10,1", "Baixadas"},
};

} // namespace

// init opens a fresh ListaDeTeste for each test and cleanup frees it. The fixtures are written
// once in initTestCase, and tests that need more processes add them under their own numbers from
// 201 up. Results are checked on the shown list or in the database through admin().
class tst_U_CotacaoCompra : public LibrarySuite {
    Q_OBJECT

    ListaDeTeste *m_form = nullptr;

    // The library's own connection: the fixed clock and the company are set on it, and its
    // transaction state is read from it, while the test's inserts go through admin().
    PGconn *host() { return m_lib->hostConnection(); }
    // The form's main query, whose rows the grid shows.
    plat::Query &shownList() { return *m_form->Q_Maintable; }

    // Inserts a process and its quotation, plus participantes suppliers of which the first
    // encerrados are closed.
    void newProcess(int numero, const char *situacao, int participantes = 0, int encerrados = 0);
    // Inserts the orders, items and deliveries, described as in Fixture::ordens.
    void ordens(int numero, const QString &descricao);
    void openList();
    void tickOnly(QCheckBox *box);
    void tickAll();
    bool locateNumber(int numero);

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void status_data();
    void status();
    void filterByStatus_data();
    void filterByStatus();
    void quotations_data();
    void quotations();
    void orderListAsTheServerGivesIt();
    void newProcessSavesOneQuotation();
    void newProcessAllOrNothing();
    void deleteTakesQuotation();
    void refusedDeleteUndoesEverything();
    void deleteReleasesRequisitions();
    void linkWeb_data();
    void linkWeb();
    void buttonsPerRow_data();
    void buttonsPerRow();
    void buttonsOnEmptyList();
    void history();
    void refreshKeepsSelection();
    void windowShowsTheList();
    void refreshInOneTrip();
    void companyOutsideThePermitted();
    void clickOnListAfterCompany();
    void listOfTheCompany();
    void languages_data();
    void languages();
    void sortsByTitle_data();
    void sortsByTitle();
    void sortsAfterTheFilter_data();
    void sortsAfterTheFilter();
    void historySortsByTitle();
    void invalidPeriod_data();
    void invalidPeriod();
    void comesBackWhereTheBuyerLeftIt();
};

// The process opens the day before Today, in company 1, by COMPRADOR; a nullptr situacao is passed
// as a null QString.
void tst_U_CotacaoCompra::newProcess(int numero, const char *situacao, int participantes,
                                     int encerrados) {
    const QString n = QString::number(numero);
    testdb::exec(admin(),
                 "INSERT INTO dorva_mat.processo_compra (ano_processo, numero_processo,"
                 " data_abertura, descricao, situacao, codigo_usuario, codigo_empresa,"
                 " sequencial_local_entrega, redespacho)"
                 " VALUES (2026, $1::numeric, DATE '" +
                     Today + "' - 1, 'TESTE ' || $1::numeric, $2, 'COMPRADOR', 1, 1, 0)",
                 {n, situacao ? QString::fromLatin1(situacao) : QString()});
    // The quotation takes the process number as its id, so the history and supplier rows keyed by
    // id_cotacao_compra use that number too, as 301 does below.
    testdb::exec(admin(),
                 "INSERT INTO dorva_mat.cotacao_compra (id_cotacao_compra, ano_processo,"
                 " numero_processo) VALUES ($1, 2026, $1)",
                 {n});
    // For example, newProcess(203, "D", 3, 2) adds suppliers 1001 to 1003 with ids 2031 to 2033,
    // the first two closed, which the list shows as "2/3".
    for (int i = 1; i <= participantes; ++i)
        testdb::exec(admin(),
                     "INSERT INTO dorva_mat.cotacao_compra_fornecedor"
                     " (id_cotacao_compra_fornecedor, id_cotacao_compra, codigo_fornecedor, ordem,"
                     " encerrada) VALUES ($1::numeric * 10 + $2::numeric, $1::numeric, 1000 + "
                     "$2::numeric, $2::numeric, $3::numeric)",
                     {n, QString::number(i), i <= encerrados ? "1" : "0"});
}

// Orders are numbered process * 10 + position, so process 113's two orders are 1131 and 1132.
void tst_U_CotacaoCompra::ordens(int numero, const QString &descricao) {
    int ordem = 0;
    for (const QString &o : descricao.split(';', Qt::SkipEmptyParts)) {
        const QStringList f = o.split(',');
        const QString orderNumber = QString::number(numero * 10 + ++ordem);
        // The forecast is Today plus f[3] days, negative for overdue. data_baixa is Today only for
        // "B", and aprovado is a null string for "-".
        testdb::exec(admin(),
                     "INSERT INTO dorva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra,"
                     " ano_processo, numero_processo, codigo_empresa, data_emissao,"
                     " previsao_entrega, data_baixa, aprovado, enviada)"
                     " VALUES (2026, $1, 2026, $2, 1, DATE '" +
                         Today +
                         "' - 1,"
                         " DATE '" +
                         Today + "' + $3::integer, $4::timestamp, $5, $6)",
                     {orderNumber, QString::number(numero), f[3], f[0] == "B" ? Today : QString(),
                      f[1] == "-" ? QString() : f[1], f[2]});
        int item = 0;
        // Items are numbered from 1 in the order given, and a received "null" becomes a null
        // QString.
        for (const QString &i : f[4].split('/')) {
            const QStringList q = i.split(':');
            testdb::exec(
                admin(),
                "INSERT INTO dorva_mat.item_compra (ano_ordem_compra, numero_ordem_compra,"
                " sequencial_item_compra, quantidade, quantidade_recebida)"
                " VALUES (2026, $1, $2, $3, $4)",
                {orderNumber, QString::number(++item), q[0], q[1] == "null" ? QString() : q[1]});
        }
        // Adds f[5] deliveries, numbered from 1 and all dated Today; "0" adds none.
        for (int e = 1; e <= f[5].toInt(); ++e)
            testdb::exec(admin(),
                         "INSERT INTO dorva_mat.ordem_compra_entregue (ano_ordem_compra,"
                         " numero_ordem_compra, sequencial_entrega, data_entrada)"
                         " VALUES (2026, $1, $2, DATE '" +
                             Today + "')",
                         {orderNumber, QString::number(e)});
    }
}

void tst_U_CotacaoCompra::initTestCase() {
    LibrarySuite::initTestCase();
    // With the server's clock fixed, the server's today is Today, so a forecast of -1 days is a
    // day late and one of 0 is due today.
    testdb::exec(host(), "SET dorva.fixed_clock = '" + Today + " 10:00:00'");
    // Only this test's processes in the period.
    testdb::exec(admin(), "UPDATE dorva_mat.processo_compra SET data_abertura = DATE '2020-01-01'");
    // The fixtures go in once for the whole case, before any list is opened.
    for (const Fixture &f : Fixtures) {
        newProcess(f.numero, f.situacao);
        ordens(f.numero, QString::fromLatin1(f.ordens));
    }
}

void tst_U_CotacaoCompra::init() {
    // Every test starts on company 1 with a list opened fresh.
    testdb::exec(host(), "SELECT pkg_dorva.set_empresa(1)");
    openList();
}

// Going back to language 1 keeps a languages row from carrying its language into the next test.
void tst_U_CotacaoCompra::cleanup() {
    if (m_form)
        m_form->free();
    m_form = nullptr;
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(1);
}

void tst_U_CotacaoCompra::openList() {
    // Freeing the previous form first means each call gives a list opened from scratch, which
    // later tests rely on to reread places and rights.
    if (m_form)
        m_form->free();
    m_form = plat::createForm<ListaDeTeste>(&plat::Application::instance());
    // Opening shows no box; one that appears anyway fails the test, not hang it.
    // The watchdog lives only while the window opens, so it never closes a
    // window of a later step.
    QString inesperada;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // If a modal box is up when the timer fires, its object name and the text of its labels and
    // plain-text children become the failure message, and the box is closed so show() can return.
    connect(&watchdog, &QTimer::timeout, this, [&inesperada] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            inesperada = modal->objectName();
            for (QObject *o : modal->findChildren<QObject *>())
                if (o->property("plainText").isValid() || o->inherits("QLabel"))
                    inesperada +=
                        " | " +
                        o->property(o->inherits("QLabel") ? "text" : "plainText").toString();
            modal->close();
        }
    });
    // Three seconds is the longest the opening may wait on an unexpected box.
    watchdog.start(3000);
    m_form->show();
    watchdog.stop();
    // A nonempty message fails with the unexpected box's content; the list must also be active
    // after opening.
    QVERIFY2(inesperada.isEmpty(), qPrintable(inesperada));
    QVERIFY(shownList().isActive());
}

// Clears every status box, then either clicks one, whose click refreshes the list, or, for
// nullptr, refreshes with none ticked.
void tst_U_CotacaoCompra::tickOnly(QCheckBox *box) {
    for (QCheckBox *b : m_form->findChildren<QCheckBox *>())
        b->setChecked(false);
    if (box)
        box->click(); // ticks it and refreshes
    else
        m_form->B_Localiza->click();
}

// The boxes are ticked with setChecked rather than click, and the list is refreshed once at the
// end.
void tst_U_CotacaoCompra::tickAll() {
    for (QCheckBox *b : m_form->findChildren<QCheckBox *>())
        b->setChecked(true);
    m_form->B_Localiza->click();
}

// Locating moves the current row; false means the process is not in the list.
bool tst_U_CotacaoCompra::locateNumber(int numero) {
    return shownList().locate("NUMERO_PROCESSO", numero);
}

void tst_U_CotacaoCompra::status_data() {
    // One row per fixture, named by number, orders and SITUACAO, such as "109 -,S,1,-1,10:4,1 E".
    QTest::addColumn<int>("numero");
    QTest::addColumn<QString>("expected");
    for (const Fixture &f : Fixtures)
        QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3")
                                     .arg(f.numero)
                                     .arg(QString::fromLatin1(f.ordens))
                                     .arg(f.situacao ? f.situacao : "null")))
            << f.numero << QString::fromUtf8(f.expected);
}

void tst_U_CotacaoCompra::status() {
    QFETCH(int, numero);
    QFETCH(QString, expected);
    tickAll();
    // An empty expected text means the process must be absent even with every status ticked, as
    // for 114.
    if (expected.isEmpty()) {
        QVERIFY(!locateNumber(numero));
        return;
    }
    QVERIFY(locateNumber(numero));
    QCOMPARE(shownList().fieldByName("SITUACAO_COMPRA").asString(), expected);
    // PROCESSO_COMPRA shows year and number, for example "2026/109".
    QCOMPARE(shownList().fieldByName("PROCESSO_COMPRA").asString(), QString("2026/%1").arg(numero));
}

void tst_U_CotacaoCompra::filterByStatus_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QList<int>>("codes");
    // Each box stands for its status code; Recebidas alone covers three codes, and no box ticked
    // gives an empty list.
    QTest::newRow("Pendente") << "ckbPendente" << QList<int>{1};
    QTest::newRow("Liberado Aprovação") << "ckbLiberadoAprovacao" << QList<int>{2};
    QTest::newRow("Aprovado") << "ckbAprovado" << QList<int>{3};
    QTest::newRow("Reprovado") << "ckbReprovado" << QList<int>{4};
    QTest::newRow("Aguardando Recebimento") << "ckbAguardandoRecebimento" << QList<int>{5};
    QTest::newRow("Recebidas") << "ckbRecebidas" << QList<int>{6, 7, 8};
    QTest::newRow("Baixadas") << "ckbBaixadas" << QList<int>{9};
    QTest::newRow("none") << "" << QList<int>{};
}

void tst_U_CotacaoCompra::filterByStatus() {
    QFETCH(QString, box);
    QFETCH(QList<int>, codes);
    tickOnly(box.isEmpty() ? nullptr : m_form->findChild<QCheckBox *>(box));
    // tickedStatuses must report exactly the codes of the ticked box.
    QCOMPARE(m_form->tickedStatuses(), codes);

    QSet<int> listados;
    // The set of codes shown must equal the ticked codes, so each box must also match at least one
    // listed process.
    for (shownList().first(); !shownList().eof(); shownList().next())
        listados.insert(shownList().fieldByName("CODIGO_SITUACAO_COMPRA").asInteger());
    QCOMPARE(listados, QSet<int>(codes.cbegin(), codes.cend()));
    plat::GridTableView *view = m_form->DTVMaintable;
    // The footer under Situação counts the listed rows, for example "Total: 3".
    QCOMPARE(view->footerText(view->columnByField("SITUACAO_COMPRA")),
             QString("Total: %1").arg(shownList().recordCount()));
    // Key 99 holds exactly the codes of the ticked boxes.
    QCOMPARE(testdb::scalar(host(), "SELECT count(*) FROM dorva.clausula_in WHERE chave = 99"),
             QString::number(codes.size()));
}

// The count reads closed/participants. None closed is red, 0/0 included; some closed is dark
// yellow; all closed is dark green.
void tst_U_CotacaoCompra::quotations_data() {
    QTest::addColumn<int>("numero");
    QTest::addColumn<int>("participantes");
    QTest::addColumn<int>("encerrados");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("0/0") << 201 << 0 << 0 << "0/0" << QColor(Qt::red);
    QTest::newRow("0/2") << 202 << 2 << 0 << "0/2" << QColor(Qt::red);
    QTest::newRow("2/3") << 203 << 3 << 2 << "2/3" << QColor(Qt::darkYellow);
    QTest::newRow("3/3") << 204 << 3 << 3 << "3/3" << QColor(Qt::darkGreen);
}

void tst_U_CotacaoCompra::quotations() {
    QFETCH(int, numero);
    QFETCH(int, participantes);
    QFETCH(int, encerrados);
    QFETCH(QString, texto);
    QFETCH(QColor, colour);
    // Each row adds a process of its own, so the counts are not mixed with the fixtures'.
    newProcess(numero, "D", participantes, encerrados);
    m_form->B_Localiza->click();
    QVERIFY(locateNumber(numero));
    QCOMPARE(shownList().fieldByName("QTDE_GRID").asString(), texto);

    plat::GridTableView *view = m_form->DTVMaintable;
    // The style is asked for the QTDE_GRID cell of the current row through the grid's own handler.
    const plat::GridCell cell{view, shownList().currentIndex(), view->columnByField("QTDE_GRID")};
    plat::CellStyle style;
    view->OnCellStyle(cell, style);
    QCOMPARE(style.textColor, colour);
    // Other cells keep the grid's colours.
    plat::CellStyle other;
    view->OnCellStyle({view, cell.row, view->columnByField("DESCRICAO")}, other);
    // An invalid colour means the handler leaves that cell's colour to the grid.
    QVERIFY(!other.textColor.isValid());
}

void tst_U_CotacaoCompra::orderListAsTheServerGivesIt() {
    // Orders of two years, numbers of one to four digits, longer together
    // than the column keeps.
    newProcess(601, "E");
    // Eleven orders over two years are inserted out of order. They are listed by year, then by
    // number taken as a number, so 2027/2 comes before 2027/11 and 2027/100.
    for (const char *order : {"2028/10", "2027/1003", "2027/100", "2027/2", "2027/1001", "2028/9",
                              "2027/1002", "2028/11", "2027/11", "2027/1004", "2027/1005"}) {
        const QStringList key = QString::fromLatin1(order).split('/');
        testdb::exec(admin(),
                     "INSERT INTO dorva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra,"
                     " ano_processo, numero_processo, codigo_empresa, data_emissao, enviada)"
                     " VALUES ($1, $2, 2026, 601, 1, DATE '" +
                         Today + "', 0)",
                     {key[0], key[1]});
    }
    tickAll();
    QVERIFY(locateNumber(601));
    // The expected text is exactly 100 characters. Ten full orders with their ", " separators take
    // 99, and the 2 of 2028/11 is the hundredth, matching the substr(..., 1, 100) asked of the
    // server below.
    QCOMPARE(shownList().fieldByName("ORDEM_COMPRA").asString(),
             QString("2027/2, 2027/11, 2027/100, 2027/1001, 2027/1002, 2027/1003, 2027/1004, "
                     "2027/1005, 2028/9, 2028/10, 2"));
    // Every process listed shows what the server's routine gives, none
    // where it gives none.
    QMap<int, QString> server;
    // The server's routine gives every 2026 process as "number=orders", joined by ';', with '-'
    // where it returns NULL. The result is split into a map keyed by process.
    const QString rows = testdb::scalar(
        admin(), "SELECT string_agg(numero_processo || '=' || coalesce(substr("
                 "pkg_cotacao_compra.concatena_ordem_compra(ano_processo, numero_processo), 1,"
                 " 100), '-'), ';') FROM dorva_mat.processo_compra WHERE ano_processo = 2026");
    for (const QString &row : rows.split(';')) {
        const qsizetype equals = row.indexOf('=');
        server.insert(row.left(equals).toInt(), row.mid(equals + 1));
    }
    int compared = 0;
    // Each listed row is compared, with NULL shown as "-"; more than ten comparisons shows that
    // the fixtures were really listed.
    for (shownList().first(); !shownList().eof(); shownList().next(), ++compared) {
        const plat::Field &field = shownList().fieldByName("ORDEM_COMPRA");
        QCOMPARE(field.isNull() ? QString("-") : field.asString(),
                 server.value(shownList().fieldByName("NUMERO_PROCESSO").asInteger()));
    }
    QVERIFY(compared > 10);
}

void tst_U_CotacaoCompra::newProcessSavesOneQuotation() {
    // The box must be the detail window; it is given a description and saved with its own button.
    ModalAnswerer answer([](QWidget *modal) {
        QCOMPARE(modal->objectName(), QString("F_CotacaoCompraDetalhe"));
        F_CotacaoCompraDetalhe->MainTable->fieldByName("DESCRICAO").setAsString("NOVO PROCESSO");
        F_CotacaoCompraDetalhe->B_Grava->click();
    });
    m_form->B_Novo->click();
    QVERIFY2(answer.error().isEmpty(), qPrintable(answer.error()));

    const QString numero = shownList().fieldByName("NUMERO_PROCESSO").asString();
    // Exactly one quotation row is written for the new process.
    QCOMPARE(testdb::scalar(admin(),
                            "SELECT count(*) FROM dorva_mat.cotacao_compra"
                            " WHERE ano_processo = 2026 AND numero_processo = $1",
                            {numero}),
             QString("1"));
    // The process row takes its defaults: situacao D, user COMPRADOR, company 1, place 1,
    // redespacho 0 and Today as the opening date. The quotation id must match the one the list
    // shows.
    QCOMPARE(
        testdb::rows(
            admin(),
            "SELECT p.descricao, p.situacao, p.codigo_usuario, p.codigo_empresa,"
            " p.sequencial_local_entrega, p.redespacho, to_char(p.data_abertura, 'YYYY-MM-DD'),"
            " c.id_cotacao_compra::text"
            " FROM dorva_mat.processo_compra p JOIN dorva_mat.cotacao_compra c"
            " USING (ano_processo, numero_processo)"
            " WHERE p.ano_processo = 2026 AND p.numero_processo = $1",
            {numero}),
        (QList<QStringList>{{"NOVO PROCESSO", "D", "COMPRADOR", "1", "1", "0", Today,
                             shownList().fieldByName("ID_COTACAO_COMPRA").asString()}}));
    // Nothing is left pending on the list's data set after saving.
    QVERIFY(!shownList().updatesPending());

    // Listed after a refresh, as a pending process of today.
    m_form->B_Localiza->click();
    QVERIFY(shownList().locate("NUMERO_PROCESSO", numero));
    QCOMPARE(shownList().fieldByName("SITUACAO_COMPRA").asString(), QString("Pendente"));
}

void tst_U_CotacaoCompra::newProcessAllOrNothing() {
    // The quotation's row is refused: the process's row must not stay.
    testdb::exec(admin(), "CREATE FUNCTION public.recusa() RETURNS trigger LANGUAGE plpgsql"
                          " AS $$ BEGIN RAISE EXCEPTION 'cotação recusada'; END $$");
    // The trigger makes every quotation insert fail with 'cotação recusada', the text the catch
    // below looks for.
    testdb::exec(admin(), "CREATE TRIGGER recusa BEFORE INSERT ON dorva_mat.cotacao_compra"
                          " FOR EACH ROW EXECUTE FUNCTION public.recusa()");
    // The number of processes before the attempt, compared with the number after it.
    const QString antes = testdb::scalar(admin(), "SELECT count(*) FROM dorva_mat.processo_compra");

    shownList().append();
    bool failed = false;
    try {
        // The save runs on the list's query with an appended row, with no window involved.
        RecordSaving::save(
            shownList(), [](bool) {}, [this] { shownList().edit(); });
    } catch (const std::exception &e) {
        failed = QString::fromUtf8(e.what()).contains("cotação recusada");
    }
    // The trigger and function are dropped before any check, so a failing check cannot leave them
    // in place for later tests.
    testdb::exec(admin(), "DROP TRIGGER recusa ON dorva_mat.cotacao_compra");
    testdb::exec(admin(), "DROP FUNCTION public.recusa()");
    QVERIFY(failed);
    // The same count means the process row did not stay. The row also has no quotation id, and the
    // library's connection is idle with no transaction left open.
    QCOMPARE(testdb::scalar(admin(), "SELECT count(*) FROM dorva_mat.processo_compra"), antes);
    QVERIFY(shownList().fieldByName("ID_COTACAO_COMPRA").isNull());
    QCOMPARE(PQtransactionStatus(host()), PQTRANS_IDLE);
    // cancel and cancelUpdates drop the appended row from the list.
    shownList().cancel();
    shownList().cancelUpdates();
}

void tst_U_CotacaoCompra::deleteTakesQuotation() {
    // Process 301 has two suppliers, one of them closed, plus a history row under quotation id
    // 301.
    newProcess(301, "D", 2, 1);
    testdb::exec(admin(), "INSERT INTO dorva_mat.hist_alt_cotacao_compra (id_cotacao_compra,"
                          " data_alteracao, usuario, nome_campo, valor_anterior, valor_atual)"
                          " VALUES (301, now(), 'COMPRADOR', 'PRAZO', '1', '2')");
    m_form->B_Localiza->click();
    QVERIFY(locateNumber(301));

    // "&Sim" confirms the delete box, whose text is checked right after.
    ModalAnswerer answer("&Sim");
    m_form->B_Exclui->click();
    QCOMPARE(answer.text(), QString("Deseja excluir registro?"));
    QVERIFY(!locateNumber(301));
    // The quotation's history, its suppliers, the quotation and the process all go, so all four
    // counts are zero.
    QCOMPARE(testdb::rows(
                 admin(),
                 "SELECT (SELECT count(*) FROM dorva_mat.hist_alt_cotacao_compra"
                 "         WHERE id_cotacao_compra = 301),"
                 " (SELECT count(*) FROM dorva_mat.cotacao_compra_fornecedor"
                 "   WHERE id_cotacao_compra = 301),"
                 " (SELECT count(*) FROM dorva_mat.cotacao_compra WHERE numero_processo = 301),"
                 " (SELECT count(*) FROM dorva_mat.processo_compra WHERE numero_processo = 301)"),
             (QList<QStringList>{{"0", "0", "0", "0"}}));
}

void tst_U_CotacaoCompra::refusedDeleteUndoesEverything() {
    // A process with orders cannot go: nothing of it goes.
    newProcess(302, "E", 2, 2);
    // An approved order under 302 is what makes the delete be refused.
    ordens(302, "-,S,0,5,10:0,0");
    tickAll();
    QVERIFY(locateNumber(302));

    ModalAnswerer answer("&Sim");
    // The second box is the error window; it is closed so the test can go on.
    answer.then([](QWidget *modal) { modal->close(); }); // the error window
    m_form->B_Exclui->click();
    QVERIFY(answer.waitDone());
    QCOMPARE(answer.names().value(1), QString("F_Erro"));
    QVERIFY(locateNumber(302));
    // Nothing was removed: 2 suppliers, 1 quotation and 1 process remain.
    QCOMPARE(testdb::rows(
                 admin(),
                 "SELECT (SELECT count(*) FROM dorva_mat.cotacao_compra_fornecedor"
                 "   WHERE id_cotacao_compra = 302),"
                 " (SELECT count(*) FROM dorva_mat.cotacao_compra WHERE numero_processo = 302),"
                 " (SELECT count(*) FROM dorva_mat.processo_compra WHERE numero_processo = 302)"),
             (QList<QStringList>{{"2", "1", "1"}}));
}

// A process whose requisitions are linked goes with its quotation and
// gives them back to the pending ones, in the same transaction; a process
// with orders stays refused and keeps them.
void tst_U_CotacaoCompra::deleteReleasesRequisitions() {
    newProcess(303, "D", 1, 0);
    newProcess(304, "E", 1, 1);
    ordens(304, "-,S,0,5,10:0,0");
    // Requisitions 1203 and 1204, numbered 900 plus the process number, are linked to processes
    // 303 and 304.
    testdb::exec(admin(),
                 "INSERT INTO dorva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao,"
                 " tipo, forma, codigo_empresa, data, codigo_material, quantidade, aprovado,"
                 " ano_processo, numero_processo)"
                 " SELECT 2025, 900 + p, 1, 1, 1, current_date, 101, 5, 'S', 2026, p"
                 " FROM (VALUES (303), (304)) v (p)");
    // Lists each requisition with its process, or '-' once released, for example
    // "1203:-,1204:304".
    const auto linked = [this] {
        return testdb::scalar(admin(), "SELECT string_agg(numero_solicitacao || ':' ||"
                                       " coalesce(numero_processo::text, '-'), ','"
                                       " ORDER BY numero_solicitacao)"
                                       " FROM dorva_mat.solicitacao_compra"
                                       " WHERE ano_solicitacao = 2025 AND numero_solicitacao"
                                       " IN (1203, 1204)");
    };
    tickAll();
    QVERIFY(locateNumber(303));
    {
        ModalAnswerer answer("&Sim");
        m_form->B_Exclui->click();
        QVERIFY(answer.waitDone());
    }
    QVERIFY(!locateNumber(303));
    // 303 went and released 1203, while 1204 is still linked to 304.
    QCOMPARE(linked(), QString("1203:-,1204:304"));

    QVERIFY(locateNumber(304));
    ModalAnswerer answer("&Sim");
    answer.then([](QWidget *modal) { modal->close(); }); // the error window
    m_form->B_Exclui->click();
    QVERIFY(answer.waitDone());
    QCOMPARE(answer.names().value(1), QString("F_Erro"));
    QVERIFY(locateNumber(304));
    // After the refused delete of 304 the links are unchanged.
    QCOMPARE(linked(), QString("1203:-,1204:304"));
}

void tst_U_CotacaoCompra::linkWeb_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("resposta");
    QTest::addColumn<QString>("failure"); // "", "refused", "silent", "no address"
    QTest::addColumn<QString>("link");
    const QString base = "https://web.example/p?c=";
    // The link is the base followed by the reply without its first and last characters. "abc"
    // gives "b", the quoted X9-k loses its quotes, and one or two characters leave nothing after
    // the base.
    QTest::newRow("abc") << 200 << QByteArray("abc") << "" << base + "b";
    QTest::newRow("delimited") << 200 << QByteArray("\"X9-k\"") << "" << base + "X9-k";
    QTest::newRow("one character") << 200 << QByteArray("a") << "" << base;
    QTest::newRow("two characters") << 200 << QByteArray("ab") << "" << base;
    // An HTTP 500 counts as a failure, as does no reply at all.
    QTest::newRow("HTTP 500") << 500 << QByteArray("abc") << "" << QString();
    QTest::newRow("refused") << 200 << QByteArray("abc") << "refused" << QString();
    QTest::newRow("no answer") << 200 << QByteArray("abc") << "silent" << QString();
    QTest::newRow("no address") << 200 << QByteArray("abc") << "no address" << QString();
}

void tst_U_CotacaoCompra::linkWeb() {
    QFETCH(int, status);
    QFETCH(QByteArray, resposta);
    QFETCH(QString, failure);
    QFETCH(QString, link);

    // The loopback server answers with the given status and body, or never when silent; for
    // "refused" the URL is pointed at a closed port instead.
    LoopbackHttpServer server;
    server.status = status;
    server.body = resposta;
    server.silent = failure == "silent";
    QUrl url = server.url("/cripto?id=");
    if (failure == "refused")
        url.setPort(LoopbackHttpServer::closedPort());
    // url_processo_web is the link's base; url_criptografia_cotacao, the loopback address, is a
    // null string for "no address".
    testdb::exec(
        admin(),
        "UPDATE dorva_mat.parametro_materiais SET url_processo_web = $1,"
        " url_criptografia_cotacao = $2 WHERE codigo_empresa = 1",
        {"https://web.example/p?c=", failure == "no address" ? QString() : url.toString()});
    // The user and password come from the environment and must come back as HTTP Basic
    // authorisation.
    qputenv("DORVA_PROCESSO_WEB_USUARIO", "cotacao");
    qputenv("DORVA_PROCESSO_WEB_SENHA", "Segredo12345");
    // Short only where no answer comes, so a slow machine cannot turn a
    // reply into a timeout.
    qputenv("DORVA_PROCESSO_WEB_TIMEOUT", server.silent ? "300" : "10000");
    // An earlier link is set so that every failure must visibly clear it.
    m_form->URLcriptografado = "antigo";
    tickAll();
    QVERIFY(locateNumber(105));

    QString error;
    try {
        // "77" reaches the server as id=77 at the end of the configured path.
        m_form->LinkCotacaoWebFornecedor("77");
    } catch (const plat::Error &e) {
        error = e.message();
    }
    if (link.isEmpty()) {
        // Every failing case gives the same message and leaves an empty link.
        QCOMPARE(error, QString("Erro ao comunicar com o servidor referente ao Processo WEB!"));
        QCOMPARE(m_form->URLcriptografado, QString());
    } else {
        QCOMPARE(error, QString());
        QCOMPARE(m_form->URLcriptografado, link);
        // Exactly one request is expected, a GET on the configured path.
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(server.requests[0].line, QByteArray("GET /cripto?id=77 HTTP/1.1"));
        QCOMPARE(server.requests[0].header("Authorization"),
                 "Basic " + QByteArray("cotacao:Segredo12345").toBase64());
    }
}

void tst_U_CotacaoCompra::buttonsPerRow_data() {
    QTest::addColumn<int>("numero");
    QTest::addColumn<bool>("send");
    // Sending is enabled for Aprovado and Recebimento Parcial and disabled for the statuses before
    // approval.
    QTest::newRow("Pendente") << 101 << false;
    QTest::newRow("Liberado Aprovação") << 103 << false;
    QTest::newRow("Reprovado") << 106 << false;
    QTest::newRow("Aprovado") << 105 << true;
    QTest::newRow("Recebimento Parcial") << 109 << true;
}

void tst_U_CotacaoCompra::buttonsPerRow() {
    QFETCH(int, numero);
    QFETCH(bool, send);
    tickAll();
    QVERIFY(locateNumber(numero));
    QCOMPARE(m_form->b_EnviarOrdemCompra->isEnabled(), send);
    QCOMPARE(m_form->EnviarOC1->isEnabled(), send);
    // Neither the button nor Ctrl+O opens the sending when disabled.
    m_form->EnviarOC1->OnClick(m_form->EnviarOC1);
    QCOMPARE(m_form->envios, send ? 1 : 0);
    // Sending refreshes the list and keeps the process current.
    QCOMPARE(shownList().fieldByName("NUMERO_PROCESSO").asInteger(), numero);
}

void tst_U_CotacaoCompra::buttonsOnEmptyList() {
    // With no box ticked the list is empty, and every row-dependent button and menu item must be
    // off.
    tickOnly(nullptr);
    QVERIFY(shownList().isEmpty());
    QVERIFY(!m_form->b_EnviarOrdemCompra->isEnabled());
    QVERIFY(!m_form->EnviarOC1->isEnabled());
    QVERIFY(!m_form->b_HistoricoProrrogacao->isEnabled());
    QVERIFY(!m_form->HistricoProrrogao1->isEnabled());
}

void tst_U_CotacaoCompra::history() {
    // Process 401 gets three history rows. 101 has none, and its history button must be off.
    newProcess(401, "D");
    testdb::exec(admin(), "INSERT INTO dorva_mat.hist_alt_cotacao_compra (id_cotacao_compra,"
                          " data_alteracao, usuario, nome_campo, valor_anterior, valor_atual)"
                          " VALUES (401, '2026-03-01 08:00', 'COMPRADOR', 'PRAZO', ' 10 ', NULL),"
                          " (401, '2026-03-02 08:00', 'GERENTE', 'VALOR', '1.5', '2.25'),"
                          " (401, '2026-02-28 08:00', 'DORVA', 'OBS', '   ', '')");
    m_form->B_Localiza->click();
    QVERIFY(locateNumber(101));
    QVERIFY(!m_form->b_HistoricoProrrogacao->isEnabled());
    QVERIFY(locateNumber(401));
    QVERIFY(m_form->b_HistoricoProrrogacao->isEnabled());

    QList<QStringList> lines;
    QList<QStringList> cells;
    ModalAnswerer answer([&lines, &cells](QWidget *modal) {
        auto *form = qobject_cast<TF_CotacaoCompraHistorico *>(modal);
        QVERIFY(form);
        // The history window is shown and settled before the layout check looks at it.
        layoutcheck::showAndSettle(form);
        LAYOUT_CHECK(form);
        plat::Query &q = *form->Q_Historico;
        for (q.first(); !q.eof(); q.next())
            lines << QStringList{q.fieldByName("USUARIO").asString(),
                                 q.fieldByName("VALOR_ANTERIOR").asString(),
                                 q.fieldByName("VALOR_ATUAL").asString()};
        // What the grid shows: the values with the decimal comma.
        const QAbstractItemModel *model = form->cxGrid1DBTableView1->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList setCell;
            for (int column = 0; column < model->columnCount(); ++column)
                setCell << model->index(row, column).data().toString();
            // The grid's first column is dropped, which leaves user, field and the two values.
            cells << setCell.mid(1);
        }
        modal->close();
    });
    m_form->HistricoProrrogao1->OnClick(m_form->HistricoProrrogao1);
    QVERIFY2(answer.error().isEmpty(), qPrintable(answer.error()));
    QCOMPARE(answer.text(), QString("Histórico de Alterações Efetuadas"));
    // A blank value is null, as in the product's database: 0 too.
    QCOMPARE(lines,
             (QList<QStringList>{
                 {"GERENTE", "1.5", "2.25"}, {"COMPRADOR", "10", "0"}, {"DORVA", "0", "0"}}));
    // Newest change first: the rows dated 03-02, then 03-01, then 02-28. The value ' 10 ' appears
    // trimmed as 10.
    QCOMPARE(cells, (QList<QStringList>{{"GERENTE", "VALOR", "1,5", "2,25"},
                                        {"COMPRADOR", "PRAZO", "10", "0"},
                                        {"DORVA", "OBS", "0", "0"}}));
}

void tst_U_CotacaoCompra::windowShowsTheList() {
    // A description of three times a long phrase is longer than any column should grow for it.
    const QString longText =
        QStringLiteral("ROLAMENTOS, RETENTORES E CORREIAS DA LINHA 3 ").repeated(3);
    testdb::exec(admin(),
                 "UPDATE dorva_mat.processo_compra SET descricao = $1 WHERE numero_processo = 102",
                 {longText});
    openList();
    tickAll();
    LAYOUT_CHECK(m_form);

    // Larger than the base's 400x212, on the desktop, and resizable.
    QCOMPARE(m_form->borderStyle(), plat::BorderStyle::Sizeable);
    QVERIFY(m_form->minimumSize() != m_form->maximumSize());
    // The base form is 400x212; the list must open larger than that and inside the available
    // desktop.
    QVERIFY(m_form->width() > 400 && m_form->height() > 212);
    const QRect desktop = m_form->screen()->availableGeometry();
    QVERIFY(desktop.contains(m_form->frameGeometry()));
    const QFontMetrics metrics = m_form->cxDateEdit1->fontMetrics();
    // The date edit must be wide enough to show a full date.
    QVERIFY(m_form->cxDateEdit1->width() > metrics.horizontalAdvance("00/00/0000"));

    // Columns as wide as their values, the long description cut at the
    // maximum; one line per row.
    plat::GridTableView *view = m_form->DTVMaintable;
    const plat::GridColumn *usuario = view->columnByField("NOME_USUARIO");
    QVERIFY(usuario->width() > view->fontMetrics().horizontalAdvance("COMPRADOR"));
    // The description column stops at FittedMaxChars average characters, and rows keep a single
    // line.
    QCOMPARE(view->columnByField("DESCRICAO")->width(),
             view->fontMetrics().averageCharWidth() * plat::GridTableView::FittedMaxChars);
    QCOMPARE(view->rowHeight(0), view->rowHeight());
    QVERIFY(!view->wordWrap());

    // "Total: n" under "Situação".
    const plat::GridColumn *situacao = view->columnByField("SITUACAO_COMPRA");
    const int index = view->indexOf(situacao);
    const auto [left, right] = layoutcheck::drawnColumns(view->footer());
    // start is the column's left edge in the footer's coordinates: the viewport's offset from the
    // footer plus the section's position. The drawn footer text must lie inside that column.
    const int start = view->viewport()->mapTo(m_form, QPoint()).x() -
                      view->footer()->mapTo(m_form, QPoint()).x() +
                      view->horizontalHeader()->sectionViewportPosition(index);
    QVERIFY2(left >= start && right < start + view->horizontalHeader()->sectionSize(index),
             qPrintable(QString("footer %1-%2, column from %3").arg(left).arg(right).arg(start)));

    // Enlarged, the grid takes the room; the filter keeps its height.
    const QSize gridText = m_form->cxGrid3->size();
    // Growing the window by 100 x 120 must grow the grid by exactly that much, so no other widget
    // takes any of the room.
    m_form->resize(m_form->size() + QSize(100, 120));
    QCoreApplication::processEvents();
    QCOMPARE(m_form->cxGrid3->size(), gridText + QSize(100, 120));
}

// A refresh with every status ticked: the IN-list's delete, its nine
// inserts and the list's query, the same statements as one by one, travel
// to the server together.
void tst_U_CotacaoCompra::refreshInOneTrip() {
    // The boxes are ticked without refreshing, so the trace holds the one refresh alone.
    for (QCheckBox *b : m_form->findChildren<QCheckBox *>())
        b->setChecked(true);
    plat::Trace::setEnabled(true);
    plat::Trace::clear();
    m_form->B_Localiza->click();
    const QList<plat::TraceEntry> entries = plat::Trace::entries();
    const int idas = plat::Trace::roundTrips();
    plat::Trace::setEnabled(false);
    plat::Trace::clear();

    // 11 statements in all: the delete, nine inserts carrying '1' to '9', and the list's query.
    QCOMPARE(entries.size(), 11);
    QCOMPARE(entries.first().statement,
             QString("DELETE FROM DORVA.CLAUSULA_IN WHERE CHAVE = :Chave"));
    QCOMPARE(entries.first().paramValue("Chave"), QString("99"));
    for (int i = 1; i <= 9; ++i) {
        QVERIFY(entries[i].statement.startsWith("INSERT INTO DORVA.CLAUSULA_IN"));
        QCOMPARE(entries[i].paramValue("DADOS"), QString("'%1'").arg(i));
    }
    QCOMPARE(entries.last().statement, TF_CotacaoCompra::mainTableText().join('\n'));
    for (const plat::TraceEntry &e : entries)
        QVERIFY2(e.ok, qPrintable(e.toString()));
    // The eleven statements may take at most three round trips.
    QVERIFY2(idas <= 3, qPrintable(QString("%1 round trips").arg(idas)));
    // Every fixture with a status is listed.
    for (const Fixture &f : Fixtures)
        QCOMPARE(locateNumber(f.numero), *f.expected != '\0');
}

void tst_U_CotacaoCompra::refreshKeepsSelection() {
    tickAll();
    QVERIFY(locateNumber(108));
    // A recNo above 1 makes sure the kept row is not the first one by chance.
    const int antes = shownList().recNo();
    QVERIFY(antes > 1);
    m_form->B_Localiza->click();
    QCOMPARE(shownList().fieldByName("NUMERO_PROCESSO").asInteger(), 108);
    // A process no longer listed leaves the first row current.
    tickOnly(m_form->ckbBaixadas);
    // Only Baixadas leaves 108 out of the list, so the first row becomes current.
    QCOMPARE(shownList().recNo(), 1);
}

void tst_U_CotacaoCompra::companyOutsideThePermitted() {
    // Company 7 is not among the user's permitted companies.
    testdb::exec(host(), "SELECT pkg_dorva.set_empresa(7)");
    openList();
    // The box offers the two permitted companies and shows none of them, while the list stays on
    // company 1.
    QCOMPARE(m_form->Q_Empresa->recordCount(), 2);
    QCOMPARE(m_form->DBLookupComboBox1->text(), QString());
    QCOMPARE(shownList().paramByName("codigo_empresa").value().toInt(), 1);
    // The permitted companies, labelled as the box shows them.
    m_form->Q_Empresa->first();
    QCOMPARE(m_form->Q_Empresa->fieldByName("RAZAO_SOCIAL").asString(),
             QString("( 01) Comércio de Peças Ação Ltda"));
}

// The company box as the user works it with the mouse: opening its list
// leaves the process list alone, choosing a company reopens it, and leaving
// the box for a row of the list reopens it again, with the clicked row
// current, as the mouse meant ("&Altera" and "&Exclui" act on that row).
void tst_U_CotacaoCompra::clickOnListAfterCompany() {
    // A 1200 x 700 client area leaves the fourth row visible for the click; more than four rows
    // are needed.
    m_form->setClientSize(1200, 700);
    tickAll();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    QVERIFY(shownList().recordCount() > 4);
    shownList().first();
    plat::DBLookupComboBox *company = m_form->DBLookupComboBox1;
    plat::GridTableView *view = m_form->DTVMaintable;
    int reaberturas = 0; // a reopen closes and opens: two
    QObject countOf;
    // dataChanged on the list counts the reopenings, each adding two.
    connect(&shownList(), &plat::Query::dataChanged, &countOf, [&] { ++reaberturas; });

    QElapsedTimer desdeAbertura;
    desdeAbertura.start();
    QTest::mouseClick(company, Qt::LeftButton);
    QAbstractItemView *itens = company->view();
    QTRY_VERIFY(itens->isVisible());
    QCOMPARE(reaberturas, 0);
    // A release right after the opening click is no choice: the list takes
    // one only once a timer of the double-click interval, started by that
    // click, has run out. Wait for the time to pass, then deliver the
    // timer's event (a wait under load may end before its last round of
    // events comes after the timer's due time; coarse timers may run up to
    // 5% late).
    const qint64 intervalo = QApplication::doubleClickInterval() * 105 / 100 + 10;
    QTest::qWait(int(std::max<qint64>(0, intervalo - desdeAbertura.elapsed())));
    QCoreApplication::processEvents();
    // Clicking the first company is a choice: the list closes and the process list reopens once
    // (two counts), and the box keeps the focus.
    QTest::mouseClick(itens->viewport(), Qt::LeftButton, {},
                      itens->visualRect(itens->model()->index(0, 0)).center());
    QVERIFY(!itens->isVisible());
    QCOMPARE(reaberturas, 2);
    QVERIFY(company->hasFocus());

    // The fourth row's process is read before the click, so that the clicked row can be checked as
    // current after the reopen.
    const QModelIndex quarta =
        view->model()->index(3, view->indexOf(view->columnByField("DESCRICAO")));
    const QString processo =
        quarta.siblingAtColumn(view->indexOf(view->columnByField("PROCESSO_COMPRA")))
            .data()
            .toString();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(quarta).center());
    QApplication::processEvents();
    // Leaving the box for the grid reopens again, making four counts. View row 3 is recNo 4, since
    // recNo counts from 1.
    QCOMPARE(reaberturas, 4);
    QVERIFY(view->hasFocus());
    QCOMPARE(view->currentIndex().row(), 3);
    QCOMPARE(shownList().recNo(), 4);
    QCOMPARE(shownList().fieldByName("PROCESSO_COMPRA").asString(), processo);
}

// Closing the list without a choice (Esc) reopens the process list once,
// and the box keeps the focus.
void tst_U_CotacaoCompra::listOfTheCompany() {
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    plat::DBLookupComboBox *company = m_form->DBLookupComboBox1;
    company->setFocus(Qt::TabFocusReason);
    int reaberturas = 0;
    QObject countOf;
    connect(&shownList(), &plat::Query::dataChanged, &countOf, [&] { ++reaberturas; });
    // Opening the company list alone reopens nothing.
    QTest::mouseClick(company, Qt::LeftButton);
    QTRY_VERIFY(company->view()->isVisible());
    QApplication::processEvents();
    QCOMPARE(reaberturas, 0);
    QTest::keyClick(company->view(), Qt::Key_Escape);
    QTRY_VERIFY(!company->view()->isVisible());
    // Esc reopens the list once (two counts), and later events add none.
    QTRY_COMPARE(reaberturas, 2);
    QApplication::processEvents();
    QCOMPARE(reaberturas, 2);
    QVERIFY(company->hasFocus());
}

void tst_U_CotacaoCompra::languages_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("recebidas");
    QTest::addColumn<QString>("localiza");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QStringList>("columns");
    QTest::newRow("pt") << 1 << "Compra de Suprimentos"
                        << "Recebidas"
                        << "&Localiza"
                        << "&Altera"
                        << "Altera o registro corrente"
                        << QStringList{"Ano", "Situação", "Orden(s) Compra"};
    QTest::newRow("es") << 2 << "Compra de Suministros"
                        << "Recibidas"
                        << "En&contra"
                        << "&Edita"
                        << "Edita el registro actual"
                        << QStringList{"Año", "Situación", "Orden(es) Compra"};
    QTest::newRow("en") << 3 << "Supplies Purchasing"
                        << "Received"
                        << "&Find"
                        << "&Edit"
                        << "Edits the current record"
                        << QStringList{"Year", "Status", "Purchase Order(s)"};
}

void tst_U_CotacaoCompra::languages() {
    QFETCH(int, language);
    QFETCH(QString, title);
    QFETCH(QString, recebidas);
    QFETCH(QString, localiza);
    QFETCH(QString, change);
    // Switching the language on the open list relabels its title, boxes, buttons, menu items,
    // hints and grid headers.
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(language);
    QCOMPARE(m_form->windowTitle(), title);
    QCOMPARE(m_form->ckbRecebidas->text(), recebidas);
    QCOMPARE(m_form->B_Localiza->caption(), localiza);
    QCOMPARE(m_form->Localiza1->caption(), localiza);
    QCOMPARE(m_form->B_Altera->caption(), change);
    QCOMPARE(m_form->Altera1->caption(), change);
    QFETCH(QString, hint);
    QFETCH(QStringList, columns);
    QCOMPARE(m_form->B_Altera->hint(), hint);
    // Imprime1 reads "&Print" only in English; Portuguese and Spanish share "&Imprime".
    QCOMPARE(m_form->Imprime1->caption(), language == 3 ? "&Print" : "&Imprime");
    // The headers the grid shows.
    QStringList headers;
    plat::GridTableView *view = m_form->DTVMaintable;
    for (const char *field : {"ANO_ABERTURA", "SITUACAO_COMPRA", "ORDEM_COMPRA"})
        headers << view->model()
                       ->headerData(view->indexOf(view->columnByField(field)), Qt::Horizontal)
                       .toString();
    QCOMPARE(headers, columns);
    // Opened in the language, the change button keeps it; without the
    // update right it reads "&Visualiza", which no other language has.
    openList();
    QCOMPARE(m_form->B_Altera->caption(), change);
    // The update right is taken away only for the second reopen and given back before the check,
    // so a failed check cannot leave COMPRADOR without it.
    testdb::exec(admin(),
                 "UPDATE dorva.direito_usuario SET no_update = 1 WHERE usuario = 'COMPRADOR'");
    openList();
    testdb::exec(admin(),
                 "UPDATE dorva.direito_usuario SET no_update = 0 WHERE usuario = 'COMPRADOR'");
    QCOMPARE(m_form->B_Altera->caption(), QString("&Visualiza"));
    // Every caption fits in the language.
    LAYOUT_CHECK(m_form);
}

void tst_U_CotacaoCompra::sortsByTitle_data() {
    QTest::addColumn<QString>("campo");
    // Every column the list shows.
    auto form = plat::makeForm<TF_CotacaoCompra>(nullptr);
    for (plat::GridColumn *column : form->DTVMaintable->columns())
        if (column->isVisible())
            QTest::newRow(qPrintable(column->caption() + " " + column->fieldName()))
                << column->fieldName();
}

void tst_U_CotacaoCompra::sortsByTitle() {
    QFETCH(QString, campo);
    tickAll();
    const int lines = shownList().recordCount();
    plat::GridTableView *view = m_form->DTVMaintable;
    QString values;
    // Three clicks on the title give ascending, descending, then ascending again. Each keeps the
    // row count and ends the SQL with the matching order marker.
    for (bool ascending : {true, false, true}) {
        QCOMPARE(clickTitle(view, campo), QString());
        QCOMPARE(shownList().recordCount(), lines);
        QVERIFY2(inSortedOrder(shownList(), campo, ascending, &values), qPrintable(values));
        QVERIFY(shownList().sql().last().endsWith(ascending ? " ASC /* ORDER ASC */"
                                                            : " DESC /* ORDER DESC */"));
    }
    // The list still refreshes with its status filter.
    m_form->B_Localiza->click();
    QCOMPARE(shownList().recordCount(), lines);
}

void tst_U_CotacaoCompra::sortsAfterTheFilter_data() {
    QTest::addColumn<QString>("ordem"); // the filter's own order, or none
    QTest::newRow("filter without an order") << "";
    QTest::newRow("filter with an order") << "descricao desc";
}

void tst_U_CotacaoCompra::sortsAfterTheFilter() {
    QFETCH(QString, ordem);
    tickAll();
    ModalAnswerer filter([&](QWidget *modal) {
        // The filter keeps the processes below 110 and, in one row, adds an order of its own.
        modal->findChild<QPlainTextEdit *>("MemoWhere")->setPlainText("\"numero_processo\" < 110");
        auto *dialog = static_cast<TF_FiltroGlobal *>(modal);
        if (!ordem.isEmpty())
            dialog->ListFieldOrderSelect->addItem(ordem);
        modal->findChild<plat::Button *>("B_OK")->click();
    });
    m_form->B_Filtro->click();
    QVERIFY(filter.waitDone());
    const int lines = shownList().recordCount();
    // At least five listed processes lie below 110.
    QVERIFY(lines >= 5);
    plat::GridTableView *view = m_form->DTVMaintable;
    QString values;
    for (bool ascending : {true, false}) {
        QCOMPARE(clickTitle(view, "PROCESSO_COMPRA"), QString());
        QCOMPARE(shownList().recordCount(), lines);
        QVERIFY2(inSortedOrder(shownList(), "PROCESSO_COMPRA", ascending, &values),
                 qPrintable(values));
    }
    // The title's sort keeps the filter: every row is still below 110.
    for (shownList().first(); !shownList().eof(); shownList().next())
        QVERIFY(shownList().fieldByName("NUMERO_PROCESSO").asInteger() < 110);
    // The next filter starts from the order the title gave.
    QCOMPARE(m_form->ULTIMO_ORDER_BY_Filtro, "\"processo_compra\"");
}

void tst_U_CotacaoCompra::historySortsByTitle() {
    // Three history rows whose users are out of order by date: BETA, ALFA, GAMA.
    newProcess(402, "D");
    testdb::exec(admin(), "INSERT INTO dorva_mat.hist_alt_cotacao_compra (id_cotacao_compra,"
                          " data_alteracao, usuario, nome_campo, valor_anterior, valor_atual)"
                          " VALUES (402, '2026-03-01 08:00', 'BETA', 'PRAZO', '3', '1'),"
                          " (402, '2026-03-02 08:00', 'ALFA', 'VALOR', '1', '2'),"
                          " (402, '2026-03-03 08:00', 'GAMA', 'PRAZO', '2', '3')");
    m_form->B_Localiza->click();
    QVERIFY(locateNumber(402));

    QStringList vistas;
    ModalAnswerer answer([&vistas](QWidget *modal) {
        auto *form = qobject_cast<TF_CotacaoCompraHistorico *>(modal);
        plat::GridTableView *view = form->cxGrid1DBTableView1;
        plat::Query &q = *form->Q_Historico;
        for (const char *campo : {"USUARIO", "USUARIO", "VALOR_ANTERIOR"}) {
            // clickTitle's return, empty here, starts each line, which is why every expected line
            // begins with a space.
            const QString aberta = clickTitle(view, campo);
            QStringList line{aberta};
            for (q.first(); !q.eof(); q.next())
                line << q.fieldByName(campo).asString();
            vistas << line.join(" ");
        }
        modal->close();
    });
    m_form->b_HistoricoProrrogacao->click();
    QVERIFY2(answer.error().isEmpty(), qPrintable(answer.error()));
    // USUARIO sorted ascending, then descending on the second click, then VALOR_ANTERIOR
    // ascending.
    QCOMPARE(vistas, (QStringList{" ALFA BETA GAMA", " GAMA BETA ALFA", " 1 2 3"}));
}

void tst_U_CotacaoCompra::invalidPeriod_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("how");
    // Three routes to the refresh: the Localiza button, its F9 menu item, and closing the company
    // box.
    QTest::newRow("first date, Localiza") << "cxDateEdit1"
                                          << "button";
    QTest::newRow("last date, F9") << "cxDateEdit2"
                                   << "F9";
    QTest::newRow("first date, company box") << "cxDateEdit1"
                                             << "company";
}

void tst_U_CotacaoCompra::invalidPeriod() {
    QFETCH(QString, edit);
    QFETCH(QString, how);
    tickAll();
    const int lines = shownList().recordCount();
    QVERIFY(lines > 0);
    auto *data = m_form->findChild<plat::DBDateEdit *>(edit);
    // 31 February is not a date, so the refresh must stop on an error window.
    data->setText("31/02/2026");
    QString texto;
    ModalAnswerer error([&texto](QWidget *modal) {
        if (auto *memo = modal->findChild<QPlainTextEdit *>("Memo1"))
            texto = memo->toPlainText();
        modal->close();
    });
    if (how == "button")
        m_form->B_Localiza->click();
    else if (how == "F9")
        m_form->Localiza1->OnClick(m_form->Localiza1);
    else
        plat::guarded(m_form->DBLookupComboBox1,
                      [this] { m_form->DBLookupComboBox1->OnCloseUp(m_form->DBLookupComboBox1); });
    QVERIFY(error.waitDone());
    // The first box is F_Erro, and its Memo1 text must begin with "Data Inválida!".
    QCOMPARE(error.names().value(0), QString("F_Erro"));
    QVERIFY2(texto.startsWith("Data Inválida!"), qPrintable(texto));
    // The list stays as it was.
    QVERIFY(shownList().isActive());
    // The list stays active and keeps its rows.
    QCOMPARE(shownList().recordCount(), lines);
}

// The buyer enlarges and moves the list, or maximises it: the next time
// the list opens it is where the buyer left it, as the hand-over's user on
// this screen; another user still gets the opening size.
void tst_U_CotacaoCompra::comesBackWhereTheBuyerLeftIt() {
    QTemporaryDir folder;
    // Window places go to a temporary folder, and the guard restores the previous folder and user
    // however the test ends.
    const QString before = plat::WindowPlaces::setFolder(folder.path());
    const auto restore = qScopeGuard([&] {
        plat::WindowPlaces::setUser({});
        plat::WindowPlaces::setFolder(before);
    });
    // The hand-over names COMPRADOR as the user, which WindowPlaces takes up after sync.
    m_lib->writeHandover({{"*BDE*USER NAME", "COMPRADOR"}});
    m_lib->sync();
    QCOMPARE(plat::WindowPlaces::user(), QStringLiteral("COMPRADOR"));
    openList();
    // The opening place, compared at the end with what another user gets.
    const QRect opening = m_form->geometry();
    const QRect enlarged(12, 20, 1340, 700);
    QVERIFY(opening != enlarged);
    m_form->setGeometry(enlarged);
    openList();
    // Reopening after the move brings back the moved geometry. The maximised state is kept the
    // same way, and showNormal returns to the moved geometry.
    QCOMPARE(m_form->geometry(), enlarged);
    m_form->showMaximized();
    QTRY_VERIFY(m_form->isMaximized());
    openList();
    QTRY_VERIFY(m_form->isMaximized());
    m_form->showNormal();
    QTRY_COMPARE(m_form->geometry(), enlarged);

    // The form is freed while COMPRADOR is still the user, and nulled so openList does not free it
    // again.
    m_form->free();
    m_form = nullptr;
    m_lib->writeHandover({{"*BDE*USER NAME", "GERENTE"}});
    m_lib->sync();
    openList();
    // GERENTE has no place of its own and gets the opening geometry.
    QCOMPARE(m_form->geometry(), opening);
}

// QTEST_MAIN runs each private slot, once for each of its data rows, under the application it
// builds.
QTEST_MAIN(tst_U_CotacaoCompra)
#include "tst_U_CotacaoCompra.moc"
