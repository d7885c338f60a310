#pragma once

// What the quotation sheet's tests share: the suite's library and process
// list, a priced process ready for its winners, the sheet opened from the
// process list, and boxes answered with their text kept.

#include "Library.h"
#include "LibrarySuite.h"
#include "ModalAnswerer.h"
#include "TestDb.h"
#include "U_CotacaoCompra.h"
#include "U_CotacaoCompraDetalhe.h"
#include "U_Datamodule_Library.h"
#include "U_Erro.h"
#include "app/Application.h"
#include "data/Query.h"
#include "data/Trace.h"
#include "grids/DBGrid.h"
#include "lang/LangDispatcher.h"
#include "windows/ToolButton.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace closingsheet {

// The texts a grid shows in a column, top to bottom.
inline QStringList columnTexts(plat::GridTableView *grid, const char *field) {
    const int column = grid->indexOf(grid->columnByField(QLatin1String(field)));
    QStringList texts;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        texts << grid->model()->index(row, column).data().toString();
    return texts;
}

// A box or the error window: its text kept, then closed (No where asked).
inline ModalAnswerer::Action noteText(QString &text) {
    return [&text](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            text = box->text();
        else if (auto *memo = modal->findChild<QPlainTextEdit *>(QStringLiteral("Memo1")))
            text = memo->toPlainText();
        if (auto *no = modal->findChild<QAbstractButton *>(QStringLiteral("No")))
            no->click();
        else
            modal->close();
    };
}

// Counts the error windows and boxes that come up, closing each as the
// user would.
class Told {
public:
    Told() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() ||
                (modal != F_Erro && !qobject_cast<QMessageBox *>(modal)))
                return;
            QString text;
            noteText(text)(modal);
            m_texts << text;
        });
        m_timer.start(20);
    }
    // What was told while events ran for a moment after the action.
    QStringList after(const std::function<void()> &action) {
        m_texts.clear();
        action();
        QTest::qWait(600);
        return m_texts;
    }

private:
    QTimer m_timer;
    QStringList m_texts;
};

// A second buyer at the same process: a session of its own, as the demo
// buyer on another workstation, whose open transaction keeps what it
// locked until it commits.
class SecondBuyer {
public:
    explicit SecondBuyer(const QString &database)
        : m_database(database), m_session(testdb::connect(database)),
          m_pid(testdb::scalar(m_session.get(), "SELECT pg_backend_pid()")) {}
    ~SecondBuyer() {
        if (m_watch.joinable())
            m_watch.join();
    }
    SecondBuyer(const SecondBuyer &) = delete;
    SecondBuyer &operator=(const SecondBuyer &) = delete;

    void exec(const QString &sql, const QStringList &params = {}) {
        testdb::exec(m_session.get(), sql, params);
    }
    // Another session waits on a lock this one holds.
    bool waitedOn(PGconn *watcher) const {
        return testdb::scalar(watcher,
                              "SELECT count(*) FROM pg_stat_activity a"
                              " WHERE $1::int = ANY(pg_blocking_pids(a.pid))",
                              {m_pid}) != QLatin1String("0");
    }
    // Commits, from a watcher of its own, once another session waits on it
    // (the window's step blocked on what this buyer holds), so the caller
    // may block meanwhile; commits anyway after a long while, so nothing
    // hangs (wasWaitedOn() then tells it never came to that).
    void commitOnceWaitedOn() {
        m_watch = std::thread([this] {
            testdb::Connection watcher(testdb::connect(m_database));
            for (int i = 0; i < 1000 && !waitedOn(watcher.get()); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            m_waited = waitedOn(watcher.get());
            testdb::exec(m_session.get(), "COMMIT");
        });
    }
    // After commitOnceWaitedOn: the commit came while another session waited.
    bool wasWaitedOn() {
        if (m_watch.joinable())
            m_watch.join();
        return m_waited;
    }

private:
    QString m_database;
    testdb::Connection m_session;
    QString m_pid;
    std::thread m_watch;
    std::atomic<bool> m_waited{false};
};

// Process 2026/number of company 1, opened today by the buyer, with its
// quotation (numbered as the process) and nothing else yet.
inline void insertProcess(PGconn *admin, int number) {
    const QString n = QString::number(number);
    testdb::exec(
        admin,
        "INSERT INTO dorva_mat.processo_compra (ano_processo, numero_processo, data_abertura,"
        " descricao, situacao, codigo_usuario, codigo_empresa, sequencial_local_entrega, "
        "redespacho)"
        " VALUES (2026, $1::numeric, current_date, 'TESTE ' || $1, 'D', 'COMPRADOR', 1, 1, 0)",
        {n});
    testdb::exec(
        admin,
        "INSERT INTO dorva_mat.cotacao_compra (id_cotacao_compra, ano_processo, numero_processo)"
        " VALUES ($1::numeric, 2026, $1::numeric)",
        {n});
}

// Approved requisitions of process 2026/number for the materials, numbered
// number * 100 + position: one of 10 per material, a second (of 20) for a
// material listed twice.
inline void requestMaterials(PGconn *admin, int number, const QList<int> &materials) {
    const QString n = QString::number(number);
    for (int k = 0; k < materials.size(); ++k)
        testdb::exec(
            admin,
            "INSERT INTO dorva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao,"
            " tipo, forma, codigo_empresa, data, codigo_material, quantidade,"
            " codigo_unidade_medida, aprovado, codigo_funcionario, ano_processo,"
            " numero_processo)"
            " SELECT 2026, $1::numeric * 100 + $2::numeric, 1, 1, 1, current_date,"
            " m.codigo_material, CASE WHEN $4::integer > 0 THEN 20 ELSE 10 END,"
            " m.codigo_unidade_medida, 'S', 1, 2026, $1::numeric"
            " FROM dorva_mat.material m WHERE m.codigo_material = $3::numeric",
            {n, QString::number(k + 1), QString::number(materials[k]),
             QString::number(materials.mid(0, k).count(materials[k]))});
}

// Process 2026/number with its requisitions of the first materials and
// participants whose closed quotes price each material differently.
inline void createPricedProcess(PGconn *admin, int number, int participants, int materials) {
    const QString n = QString::number(number);
    insertProcess(admin, number);
    testdb::exec(
        admin,
        "INSERT INTO dorva_mat.solicitacao_compra (ano_solicitacao, numero_solicitacao, tipo, "
        "forma, codigo_empresa, data, codigo_material, quantidade, codigo_unidade_medida,"
        " aprovado, codigo_funcionario, ano_processo, numero_processo)"
        " SELECT 2026, $1::numeric * 100 + k, 1, 1, 1, current_date, m.codigo_material, 10,"
        " m.codigo_unidade_medida, 'S', 1, 2026, $1::numeric"
        " FROM (SELECT codigo_material, codigo_unidade_medida,"
        " row_number() OVER (ORDER BY codigo_material) k FROM dorva_mat.material"
        " WHERE codigo_material BETWEEN 101 AND 108) m WHERE k <= $2::integer",
        {n, QString::number(materials)});
    testdb::exec(
        admin,
        "INSERT INTO dorva_mat.cotacao_compra_fornecedor (id_cotacao_compra_fornecedor,"
        " id_cotacao_compra, codigo_fornecedor, ordem, encerrada, codigo_moeda, tipo_frete,"
        " valor_frete, desconto, tipo_desconto, acrescimo, tipo_acrescimo, prazo_entrega,"
        " data_validade, id_condicao_pagamento_compra, formato_envio, valor_total)"
        " SELECT $1::numeric * 100 + j, $1::numeric, 1000 + j, j, 1, 1, 'C', 0, 0, 'P', 0, 'P',"
        " 5, current_date + 10, 2, 'E', 0 FROM generate_series(1, $2::integer) j",
        {n, QString::number(participants)});
    testdb::exec(
        admin,
        "INSERT INTO dorva_mat.cotacao_compra_material (id_cotacao_compra_fornecedor,"
        " codigo_material, codigo_unidade_medida, quantidade, quantidade_compra, valor_unitario,"
        " tipo_imposto, valor_total)"
        " SELECT cf.id_cotacao_compra_fornecedor, s.codigo_material, s.codigo_unidade_medida,"
        " 10, 10, p.preco, 'P', 10 * p.preco"
        " FROM dorva_mat.cotacao_compra_fornecedor cf JOIN dorva_mat.solicitacao_compra s"
        " ON s.ano_processo = 2026 AND s.numero_processo = $1::numeric"
        " CROSS JOIN LATERAL (SELECT 10 * (((cf.ordem - s.numero_solicitacao % 100) % $2::integer"
        " + $2::integer) % $2::integer + 1) + s.numero_solicitacao % 100 AS preco) p"
        " WHERE cf.id_cotacao_compra = $1::numeric",
        {n, QString::number(participants)});
    testdb::exec(
        admin,
        "UPDATE dorva_mat.cotacao_compra_fornecedor cf SET valor_total = (SELECT sum(valor_total)"
        " FROM dorva_mat.cotacao_compra_material cm WHERE cm.id_cotacao_compra_fornecedor ="
        " cf.id_cotacao_compra_fornecedor) WHERE cf.id_cotacao_compra = $1::numeric",
        {n});
}

// Opens process number's sheet from the list, runs body on it and closes
// it, answering whatever the closing asks (No where asked); what it asked
// lands in askedOnClosing when given.
inline void openOnSheet(TF_CotacaoCompra *list, int number,
                        const std::function<void(TF_CotacaoCompraDetalhe &)> &body,
                        QString *askedOnClosing = nullptr) {
    list->B_Localiza->click();
    QVERIFY2(list->Q_Maintable->locate("NUMERO_PROCESSO", number),
             qPrintable(QString::number(number)));
    bool ran = false;
    ModalAnswerer answer([&](QWidget *modal) {
        auto *sheet = qobject_cast<TF_CotacaoCompraDetalhe *>(modal);
        QVERIFY(sheet);
        ran = true;
        body(*sheet);
        QString asked;
        ModalAnswerer close(noteText(asked), 3000);
        sheet->close();
        QTRY_VERIFY(!sheet->isVisible());
        close.takeError();
        if (askedOnClosing)
            *askedOnClosing = asked;
    });
    list->B_Altera->click();
    QVERIFY(answer.waitDone());
    QVERIFY(ran);
}

// What a suite of the sheet readies besides the library and the list.
struct SuiteSetup {
    // The list's period shows only the processes the suite makes: the
    // demo processes are moved out of it.
    bool ownProcessesOnly = false;
    // The statements are traced for the whole suite.
    bool traced = false;
    // Each test starts with one winner per material and without the
    // Brazilian rule, whatever the test before set.
    bool oneWinnerPerMaterial = false;
    // The host's login handed over too (LibrarySuite).
    bool handOverLogin = false;
};

// A suite of the sheet: the library loaded once for the run, the process
// list of company 1 shown for each test, the test database through the
// administrator's connection.
class SheetSuite : public LibrarySuite {
protected:
    explicit SheetSuite(SuiteSetup setup = {})
        : LibrarySuite(setup.handOverLogin), m_setup(setup) {}

    TF_CotacaoCompra *m_list = nullptr;

    void prepareSuite() override {
        if (m_setup.ownProcessesOnly)
            exec("UPDATE dorva_mat.processo_compra SET data_abertura = DATE '2020-01-01'");
        if (m_setup.traced)
            plat::Trace::setEnabled(true);
    }
    void startTest() override {
        if (m_setup.oneWinnerPerMaterial)
            exec("UPDATE dorva_mat.parametro_materiais SET permite_varios_vencedores = 0,"
                 " utiliza_normativa_brc = 0 WHERE codigo_empresa = 1");
        showList();
    }
    void endTest() override { freeList(); }
    void finishSuite() override {
        if (m_setup.traced)
            plat::Trace::setEnabled(false);
    }

    QString scalar(const QString &text, const QStringList &params = {}) {
        return testdb::scalar(admin(), text, params);
    }
    void exec(const QString &text, const QStringList &params = {}) {
        testdb::exec(admin(), text, params);
    }
    // The text of the form's newest audit entry.
    QString lastLog(const QString &form) {
        return scalar("SELECT observacao FROM dorva.log_dorva WHERE form = $1"
                      " ORDER BY data DESC, ctid DESC LIMIT 1",
                      {form});
    }
    // Clicks the button and answers the windows it opens with the steps.
    static void clickAnswering(QAbstractButton *button, const QList<ModalAnswerer::Action> &steps) {
        ModalAnswerer answer(steps.first());
        for (qsizetype i = 1; i < steps.size(); ++i)
            answer.then(steps[i]);
        button->click();
        QVERIFY2(answer.waitDone(), qPrintable(answer.error()));
    }
    // A process of company 1 opened today with `participants` suppliers
    // (1001 on, quotes closed) quoting `materials` materials (101 on), each
    // requested 10 times; material k is cheapest at participant
    // (k - 1) % participants + 1.
    void createProcess(int number, int participants, int materials) {
        createPricedProcess(admin(), number, participants, materials);
    }
    // The winners of the process as "material:supplier" in order.
    QString storedWinners(int number) {
        return scalar("SELECT string_agg(cm.codigo_material || ':' || cf.codigo_fornecedor, ' '"
                      " ORDER BY cm.codigo_material, cf.ordem)"
                      " FROM dorva_mat.cotacao_compra_material cm"
                      " JOIN dorva_mat.cotacao_compra_fornecedor cf"
                      " ON cf.id_cotacao_compra_fornecedor = cm.id_cotacao_compra_fornecedor"
                      " WHERE cf.id_cotacao_compra = $1::numeric AND cm.vencedor = 1",
                      {QString::number(number)});
    }
    // A column of participant order's quote of process number, as stored.
    QString storedQuote(int number, int order, const char *column) {
        return scalar(
            QStringLiteral("SELECT %1 FROM dorva_mat.cotacao_compra_fornecedor"
                           " WHERE id_cotacao_compra = $1::numeric AND ordem = $2::numeric")
                .arg(QLatin1String(column)),
            {QString::number(number), QString::number(order)});
    }
    // Runs body with the list shown on a library session of its own, handed
    // over as the host does, which body may end (the server's process id
    // of it is given); the suite's own session is handed back afterwards.
    void onOwnSession(const std::function<void(const QString &pid)> &body) {
        testdb::Connection session(testdb::connect(m_lib->database()));
        const auto handOver = [this](PGconn *connection) {
            int order = 0;
            for (const auto &row : handOverRows(m_setup.handOverLogin))
                testdb::exec(connection,
                             "INSERT INTO dorva.dorva_session (name, c_value, n_value)"
                             " VALUES ($1, $2, $3)",
                             {row.first, row.second, QString::number(++order)});
            cotaplug::DBSync(connection);
        };
        freeList();
        handOver(session.get());
        const auto handBack = qScopeGuard([&] {
            freeList();
            handOver(m_lib->hostConnection());
            showList();
        });
        showList();
        body(testdb::scalar(session.get(), "SELECT pg_backend_pid()"));
    }
    // Process number's sheet opened from the list around body.
    void onScreen(int number, const std::function<void(TF_CotacaoCompraDetalhe &)> &body) {
        openOnSheet(m_list, number, body);
    }

    void showList() {
        testdb::exec(m_lib->hostConnection(), "SELECT pkg_dorva.set_empresa(1)");
        m_list = plat::createForm<TF_CotacaoCompra>(&plat::Application::instance());
        m_list->show();
        QVERIFY(m_list->Q_Maintable->isActive());
    }
    // Frees the list and turns the language back to Portuguese.
    void freeList() {
        if (m_list)
            m_list->free();
        m_list = nullptr;
        DataModule_Library->siLangDispatcher_Main->setActiveLanguage(1);
    }

private:
    SuiteSetup m_setup;
};

} // namespace closingsheet
